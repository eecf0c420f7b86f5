#pragma once

#include "lookup/FetchedPage.h"
#include "lookup/SearchFunctions.h"
#include "lookup/SearchHit.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// The web search engines that a search consults. Each engine has a query builder and
// a result scraper, side by side in one small unit per engine, reached through the two
// dispatchers here by the engine key (the engine's name in lower case). The scrapers
// harvest the result links of their page; the dispatcher merges them into the hit
// list that all engines of one search share.
namespace SearchEngines {

// ---- Dispatchers ----

// The engine keys the dispatchers know, in the order in which they test them.
QStringList KnownEngineKeys();

// The query URL of the named engine (compared without case) for the term, restricted
// to the source language where the engine knows it; "0" when the name is no engine
// key. The target language is used by no engine. An empty term still gives a URL.
QString BuildSearchEngineURL(const QString& engineName, const QString& term, const QString& sourceLang,
                             const QString& targetLang);

// Writes the element "search_results/internet_search/engines/" + the engine key ("_2"
// appended when that element exists) with the attributes "url" and "no" (the number
// of result links found), and merges the page's links into `hits`, the first scoring
// `maxScore`. Answers "1" when links were found, "" when not, "0" (writing nothing)
// when the name is no engine key.
QString ParseSearchEngineResult(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                                const QString& engineName, const QString& url, const FetchedPage& page,
                                const QString& sourceLang, const QString& targetLang, int maxScore);

// A new engine result element below the question.
QDomElement CreateEngineResultNode(QDomDocument doc, const QDomElement& questionNode,
                                   const QString& engineName);

// A search engine whose pages did not come this time keeps what it gave before. `failedQueries`
// names its queries that failed by their place among its queries (0 the first, 1 the second,
// the reverse direction): their entries below "search_results/internet_search/engines" of
// `earlier` (the question as it was stored) take the place of this search's entries for them
// below `questionNode`. Its links among the results of `earlier` are merged into `hits` again,
// each at the place its page gave it, the first place scoring `maxScore`; a link its answering
// query gave again is not counted twice. The stored links do not tell which query gave them: an
// engine of which one query answered keeps all its earlier links beside the new ones.
void KeepEarlierResults(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                        const QDomElement& earlier, const QString& engineName, int maxScore,
                        const QList<int>& failedQueries);

// What the search does after the last page: sorts the hits by score, largest first,
// when it made two or more search-engine queries (with one the harvest order stays),
// and writes them as "result" elements with "link", "title", "hits" and "engines"
// below "search_results/internet_search/results" of the question; with
// `restrictToMax` it stops after the hit numbered `maxNo` (counting from 1).
void StoreSearchHits(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                     int searchQueryCount, bool restrictToMax, int maxNo);

// ---- What the engine units share ----

using Builder = QString (*)(const QString& term, const QString& sourceLang);
using Scraper = QList<SearchFunctions::HarvestedLink> (*)(const FetchedPage& page, const QString& sourceLang);

// Where an engine's result links stand on its page.
struct ResultLayout {
    QString marker1;   // the text that opens each result entry
    QString marker2;   // the same as a browser writes it
    QString cutAfter;  // unwraps redirect links; may be empty
    QString cutBefore; // may be empty
    CharsetDefault charsetDefault = CharsetDefault::Utf8;
};

// The scraper frame: the page decoded once (by its META charset, else the engine's
// default, else the source language), then its result links harvested.
QList<SearchFunctions::HarvestedLink> HarvestPage(const QString& pageText, const ResultLayout& layout);
QString OpenPage(const FetchedPage& page, const ResultLayout& layout, const QString& sourceLang);

// The term as UTF-8, or in the ANSI code page of the source language, percent-encoded.
QString EncodeUtf8(const QString& term);
QString EncodeSourceAnsi(const QString& term, const QString& sourceLang);

// The engines whose language codes the shared table lists, one column each.
enum class CodeColumn { Alltheweb, Altavista, Google, Lycos, Msn, Teoma, Yahoo };
// The engine's code for the source language; "" when its column has none.
QString LanguageCode(CodeColumn column, const QString& sourceLang);

} // namespace SearchEngines
