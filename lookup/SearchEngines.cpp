/*
 * Maps engine keys to each engine's query builder and result scraper, and records search-engine
 * results in the question's XML. ParseSearchEngineResult writes one engine entry and merges a
 * page's links into the hit list that all engines share. KeepEarlierResults puts back the entries
 * and links of failed queries from the question as it was stored earlier. StoreSearchHits sorts
 * that list by score and writes it as result elements.
 */
#include "lookup/SearchEngines.h"

#include "common/DOM_XML_parser.h"
#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "lookup/QuickSortMulti.h"
#include "lookup/SearchSites.h"

#include <QSet>

#include <algorithm>

namespace SearchEngines {

namespace {

// One table row: the lower-case key matched against the name, and the engine's two functions.
struct Engine {
    const char* key;
    Builder build;
    Scraper scrape;
};

// Keys are lower case because findEngine lower-cases the name before comparing, and the row order
// is the order that KnownEngineKeys reports.
const Engine Engines[] = {
    {"alltheweb", BuildAllthewebURL, ParseAllthewebResult},
    {"altavista", BuildAltavistaURL, ParseAltavistaResult},
    {"aol", BuildAolURL, ParseAolResult},
    {"google", BuildGoogleURL, ParseGoogleResult},
    {"lycos", BuildLycosURL, ParseLycosResult},
    {"msn", BuildMsnURL, ParseMsnResult},
    {"teoma", BuildTeomaURL, ParseTeomaResult},
    {"yahoo", BuildYahooURL, ParseYahooResult},
    {"metacrawler", BuildMetacrawlerURL, ParseMetacrawlerResult},
    {"vivisimo", BuildVivisimoURL, ParseVivisimoResult},
};

// Uses an exact match after lower-casing, so "Google" and "GOOGLE" both find the "google" row,
// while a name with extra blanks finds nothing.
const Engine* findEngine(const QString& engineName) {
    const QString key = engineName.toLower();
    for (const Engine& engine : Engines)
        if (key == QLatin1String(engine.key))
            return &engine;
    return nullptr;
}

} // namespace

QStringList KnownEngineKeys() {
    QStringList keys;
    for (const Engine& engine : Engines)
        keys << QLatin1String(engine.key);
    return keys;
}

QString BuildSearchEngineURL(const QString& engineName, const QString& term, const QString& sourceLang,
                             const QString& targetLang) {
    Q_UNUSED(targetLang);
    const Engine* engine = findEngine(engineName);
    // An unknown name gives the marker "0", not an empty URL.
    if (!engine)
        return QStringLiteral("0");
    return engine->build(term, sourceLang);
}

QString ParseSearchEngineResult(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                                const QString& engineName, const QString& url, const FetchedPage& page,
                                const QString& sourceLang, const QString& targetLang, int maxScore) {
    Q_UNUSED(targetLang);
    const Engine* engine = findEngine(engineName);
    if (!engine)
        return QStringLiteral("0");
    const QString key = QLatin1String(engine->key);
    using namespace DOM_XML_parser;
    // The entry and its "no" of 0 are written before the page is checked. An empty page therefore
    // still leaves an entry saying there are no links, and it returns an empty answer.
    const QDomElement node = CreateEngineResultNode(doc, questionNode, key);
    SetXMLValue(doc, node, QStringLiteral("url"), WriteAttribute, url);
    SetXMLValue(doc, node, QStringLiteral("no"), WriteAttribute, QStringLiteral("0"));
    if (page.isEmpty())
        return {};
    QList<SearchFunctions::HarvestedLink> links = engine->scrape(page, sourceLang);
    for (SearchFunctions::HarvestedLink& found : links)
        found.link = SearchFunctions::WithPageScheme(found.link, url);
    SearchFunctions::MergeResultLinks(hits, key, links, maxScore);
    // Replaces the 0 written above with the size of the scraped link list.
    SetXMLValue(doc, node, QStringLiteral("no"), WriteAttribute, QString::number(links.size()));
    return links.isEmpty() ? QString() : QStringLiteral("1");
}

QDomElement CreateEngineResultNode(QDomDocument doc, const QDomElement& questionNode,
                                   const QString& engineName) {
    const QString base = QStringLiteral("search_results/internet_search/engines/");
    QString name = engineName;
    // The first entry takes the bare key, and when that element already exists the new one is
    // named key + "_2".
    if (!DOM_XML_parser::GetXMLNode(questionNode, base + name).isNull())
        name += QLatin1String("_2");
    return DOM_XML_parser::CreateXMLPath(doc, questionNode, base + name, 1);
}

void KeepEarlierResults(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                        const QDomElement& earlier, const QString& engineName, int maxScore,
                        const QList<int>& failedQueries) {
    const Engine* engine = findEngine(engineName);
    // Nothing is restored for an unknown engine, a missing earlier question or an empty failure
    // list.
    if (!engine || earlier.isNull() || failedQueries.isEmpty())
        return;
    const QString key = QLatin1String(engine->key);
    // Each query's entry is named as it was created: the engine's name, "_2" for its second.
    QStringList entries;
    // Only 0 maps to the bare key and every other index maps to the "_2" entry, so [0, 1] names
    // both entries.
    for (const int query : failedQueries)
        entries << (query == 0 ? key : key + QLatin1String("_2"));
    const QString enginesPath = QStringLiteral("search_results/internet_search/engines");
    const QDomElement earlierEngines = DOM_XML_parser::GetXMLNode(earlier, enginesPath);
    if (earlierEngines.isNull())
        return;
    QDomElement engines = DOM_XML_parser::GetXMLNode(questionNode, enginesPath);
    // The next sibling is read before the removal, since the walk cannot continue from an element
    // that has been removed.
    for (QDomElement entry = engines.firstChildElement(); !entry.isNull();) {
        const QDomElement next = entry.nextSiblingElement();
        if (entries.contains(entry.tagName()))
            engines.removeChild(entry);
        entry = next;
    }
    for (QDomElement entry = earlierEngines.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        if (!entries.contains(entry.tagName()))
            continue;
        // The engines element is created only when an earlier entry is to be copied and this
        // search made none.
        if (engines.isNull())
            engines = DOM_XML_parser::CreateXMLPath(doc, questionNode, enginesPath, 1);
        // importNode deep-copies the earlier element into doc, which leaves the earlier tree
        // unchanged.
        engines.appendChild(doc.importNode(entry, true));
    }

    // Each stored result names the engines that gave it with their places: "Google,1;Yahoo,4".
    const QString name = StringsFunctions::CapitalizeFirst(key);
    const auto givenBy = [&name](const QString& engines) {
        for (const QString& pair : engines.split(QLatin1Char(';')))
            if (pair.section(QLatin1Char(','), 0, 0) == name)
                return true;
        return false;
    };
    // Links that hits already credits to this engine are gathered in comparable form and skipped
    // below, so an answering query's link is not merged twice.
    QSet<QString> givenNow;
    for (const SearchHit& hit : std::as_const(hits))
        if (givenBy(hit.engines))
            givenNow.insert(SearchFunctions::ComparableLink(hit.link));
    QList<SearchFunctions::HarvestedLink> links;
    const QDomElement results =
        DOM_XML_parser::GetXMLNode(earlier, QStringLiteral("search_results/internet_search/results"));
    for (QDomElement result = results.firstChildElement(); !result.isNull();
         result = result.nextSiblingElement()) {
        const QString link = result.attribute(QStringLiteral("link"));
        if (givenNow.contains(SearchFunctions::ComparableLink(link)))
            continue;
        for (const QString& pair : result.attribute(QStringLiteral("engines")).split(QLatin1Char(';'))) {
            bool ok = false;
            // For "Yahoo,4" the place is 4. A missing, non-numeric or non-positive place is
            // ignored, and each matching pair adds one link, so a link listed twice for the engine
            // is added twice.
            const int position = pair.section(QLatin1Char(','), 1).toInt(&ok);
            if (ok && position > 0 && pair.section(QLatin1Char(','), 0, 0) == name)
                links.append({link, result.attribute(QStringLiteral("title")), position});
        }
    }
    // The stable sort by place keeps document order among equal places, so the merge receives the
    // links ranked as their pages ranked them.
    std::stable_sort(links.begin(), links.end(),
                     [](const SearchFunctions::HarvestedLink& a, const SearchFunctions::HarvestedLink& b) {
                         return a.position < b.position;
                     });
    SearchFunctions::MergeResultLinks(hits, key, links, maxScore);
}

void StoreSearchHits(QDomDocument doc, const QDomElement& questionNode, SearchHits& hits,
                     int searchQueryCount, bool restrictToMax, int maxNo) {
    if (hits.isEmpty())
        return;
    // The records are moved into score order in place, so hits itself is left sorted for the
    // caller.
    if (searchQueryCount >= 2)
        QuickSortMulti::QuickSortMulti(hits.data(), hits.size(), QuickSortMulti::CompareHitScores);
    using namespace DOM_XML_parser;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const SearchHit& hit = hits[i];
        const QDomElement result = CreateXMLPath(
            doc, questionNode, QStringLiteral("search_results/internet_search/results/result"), 1);
        SetXMLValue(doc, result, QStringLiteral("link"), WriteAttribute, hit.link);
        SetXMLValue(doc, result, QStringLiteral("title"), WriteAttribute, hit.title);
        SetXMLValue(doc, result, QStringLiteral("hits"), WriteAttribute, QString::number(hit.hits));
        SetXMLValue(doc, result, QStringLiteral("engines"), WriteAttribute, hit.engines);
        // The check follows the write, so a maxNo of 3 writes hits 0, 1 and 2, and a maxNo of 1 or
        // less still writes one.
        if (restrictToMax && i + 1 >= maxNo)
            break;
    }
}

QString OpenPage(const FetchedPage& page, const ResultLayout& layout, const QString& sourceLang) {
    return page.opened(layout.charsetDefault, sourceLang, QString());
}

QList<SearchFunctions::HarvestedLink> HarvestPage(const QString& pageText, const ResultLayout& layout) {
    return SearchFunctions::HarvestResultLinks(pageText, layout.marker1, layout.marker2, layout.cutAfter,
                                               layout.cutBefore);
}

QString EncodeUtf8(const QString& term) {
    return SearchFunctions::URLEncode(Unicode::ToUTF8(term));
}

QString EncodeSourceAnsi(const QString& term, const QString& sourceLang) {
    // The code page is looked up for the source language alone, with an empty target.
    const int codePage = Unicode::GetCodePageForLanguagePair(sourceLang, QString());
    return SearchFunctions::URLEncode(Unicode::UnicodeToMultiByte(codePage, term));
}

} // namespace SearchEngines
