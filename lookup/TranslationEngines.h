#pragma once

#include "lookup/CodeTable.h"
#include "lookup/FetchedPage.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The web dictionaries, machine-translation sites and terminology databases that a
// search consults. Each engine has a URL builder, which turns a term and a language
// pair into the address of its result page, and a scraper, which cuts the useful text
// out of that page; both live side by side in one small unit per site and are reached
// through the two dispatchers here, which choose them by the engine's key (its name in
// lower case).
namespace TranslationEngines {

// ---- Dispatchers ----

// The engine keys the dispatchers know, in the order in which they test them.
QStringList KnownEngineKeys();

// The query URL of the engine named `engineName` (compared without case) for the term
// and pair; "" when the engine does not serve the pair or a language is empty, "0"
// when the name is no engine key. With an empty term and languages the answer is ""
// for every engine: that is how callers test whether the program knows an engine.
QString BuildTranslationEngineURL(const QString& engineName, const QString& term, const QString& sourceLang,
                                  const QString& targetLang);

// Scrapes `page` with the engine's scraper and writes what it found below the
// question, at "search_results/internet/" and the engine name as given ("_2"
// appended when that element exists): the attributes "url" (as passed) and "charset"
// (that of the stored texts) and one "result/translation" per entry found; an entry of
// nothing but white space is no entry. A machine-translation site's text longer than
// MaxTranslationLength is its page, not a translation: nothing is stored of it, and the caller may
// count the query as failed and keep what it gave before. A page the scraper refused (past a bound
// of the XML reader, or too large to hold) gives nothing either. `refusal` (when given) tells why
// such a page gave nothing, in the member's language, and is "" for every other page. The element
// is written also when nothing is found. Answers "1" when results were stored, "" when not, "0"
// (writing nothing) when the name is no engine key.
QString ParseTranslationEngineResult(QDomDocument doc, const QDomElement& questionNode,
                                     const QString& engineName, const QString& url, const FetchedPage& page,
                                     const QString& sourceLang, const QString& targetLang,
                                     QString* refusal = nullptr);

// A new element "search_results/internet/" + the name (+ "_2" when an element of the
// name is there already) appended below the question.
QDomElement CreateEngineResultNode(QDomDocument doc, const QDomElement& questionNode,
                                   const QString& engineName);

// The scraped texts are stored as Unicode, whatever the page's encoding was; this is
// the "charset" that tells readers so.
inline constexpr char StoredTextCharset[] = "utf-16";

// ---- What the site units share ----

// The most characters a machine-translation site's text stored from a page may have. The site
// answers a term with a few words: a text longer than this is a page, not a translation of the
// term (some sites are taken whole as the text), and stored in the archive it would only weigh on
// every later save of it. A dictionary's result is a table of a line per meaning, kept whole.
constexpr qsizetype MaxTranslationLength = 4096;

// One entry a scraper found: the text as stored, and for dictionaries that tell it,
// the part of speech.
struct ScrapedTranslation {
    QString text;
    std::optional<QString> type;
};
// The entries a scraper found on a page; none, with the reason in `refusal`, when the page was
// refused before it could be read (the XML reader's failure, as it gives it), which the search
// tells as it tells a page that never came.
struct ScrapedTranslations : QList<ScrapedTranslation> {
    using QList<ScrapedTranslation>::QList;
    QString refusal;
};

using Builder = QString (*)(const QString& term, const QString& sourceLang, const QString& targetLang);
using Scraper = ScrapedTranslations (*)(const FetchedPage& page, const QString& sourceLang,
                                        const QString& targetLang);

// The page as Unicode: the charset it declares, else the engine's default, else the
// code page of the target and source languages.
QString OpenPage(const FetchedPage& page, CharsetDefault charsetDefault, const QString& sourceLang,
                 const QString& targetLang);

// The closing most scrapers share: one entry with the text without its leading and
// trailing blanks, or nothing when that is empty.
ScrapedTranslations SingleResult(const QString& text);

// The term as it goes into a query: converted to code page 1252, to the code page of
// the language pair, or to UTF-8, then percent-encoded.
QString EncodeCp1252(const QString& term);
QString EncodePairCodePage(const QString& term, const QString& sourceLang, const QString& targetLang);
QString EncodeUtf8(const QString& term);

using CodeTable::CodeRow;
using CodeTable::LookUp;

} // namespace TranslationEngines
