// The two costs of the web lookup that a search feels: scraping a large result page
// (each engine's fixture page grown to about 1 MB by repeating its result entries),
// set beside one bare QString::indexOf pass over the same text; and one search's
// engine records fetched in one transport run through a proxy that answers each
// after 200 ms, then scraped and merged.
#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Variables.h"
#include "lookup/SearchEngines.h"
#include "lookup/TranslationEngines.h"
#include "tests/support/LoopbackHttpServer.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/EngineQuery.h"
#include "transport/Internet.h"

namespace {

// Target size in bytes for each grown page; grown() stops adding copies as soon as the page
// reaches or passes it, so pages end up slightly above 1,000,000 bytes.
constexpr qsizetype PageSize = 1000 * 1000;
// Delay the loopback proxy waits before it answers each request, so a run of many records shows
// whether the fetches overlap or queue one after another.
constexpr int AnswerDelayMs = 200;

// Reads a page from the fixtures folder set by TREVA_LOOKUP_FIXTURES; a missing file is reported
// and yields an empty array, which grown() then reports as lacking the entry.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(TREVA_LOOKUP_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("missing fixture %s\n", name);
        return {};
    }
    return file.readAll();
}

// The fixture with copies of `entry` inserted after it until the page holds about
// PageSize bytes. Copies of a search result get a numbered host each, so that every
// copy is a hit of its own.
QByteArray grown(const QByteArray& page, const QByteArray& entry, bool numberHosts) {
    // Only the first occurrence of the entry counts; the copies go directly after it, so the
    // page's head and tail stay as they were.
    const qsizetype at = page.indexOf(entry);
    if (at < 0) {
        std::printf("entry not in the page: %s\n", entry.constData());
        return page;
    }
    QByteArray copies;
    copies.reserve(PageSize + entry.size() * 2);
    // The page size is checked before each copy, so the last copy may carry the page past
    // PageSize. For example, a 10,000-byte page with a 100-byte entry gets about 9,900 copies, a
    // few more once numbered hosts lengthen each copy.
    for (int i = 1; page.size() + copies.size() < PageSize; ++i) {
        QByteArray copy = entry;
        if (numberHosts)
            copy.replace("example", "example" + QByteArray::number(i));
        copies += copy;
    }
    // Rebuilds the page as the head up to the end of the found entry, then all the copies, then
    // the untouched rest.
    return page.left(at + entry.size()) + copies + page.mid(at + entry.size());
}

// One engine's scrape case: whether it goes through the search-engine or the translation-engine
// parser, its fixture file, the entry repeated to grow the page, and the language pair passed to
// the parser.
struct Engine {
    const char* name;
    bool search;
    const char* fixture;
    const char* entry;
    const char* source;
    const char* target;
};

// Each row is a record the benchmark scrapes and fetches; browserOnly() and queriesFor() look rows
// up by name, and "google" appears once for each of the two kinds.
const Engine Engines[] = {
    {"freetranslation", false, "translate-freetranslation.html", "the house &amp; garden ", "deu", "eng"},
    {"google", false, "translate-google.html", "the house &amp; the gar&shy;den\n", "deu", "eng"},
    {"systran", false, "translate-systran.html", "the house on the _ lake &amp; ", "eng", "deu"},
    {"intertran", false, "translate-intertran.html", "the house &amp; home ", "deu", "eng"},
    {"ectaco", false, "dictionary-ectaco.html",
     "<tr><td vAlign=top>N</td><td align=left>das Haus</td></tr>\r\n", "eng", "deu"},
    {"leo", false, "dictionary-leo.html",
     "<tr><TD WIDTH=\"4%\">\r\n</TD><td>house</td><td>das Haus</td></tr>\r\n", "eng", "deu"},
    {"wordreference", false, "dictionary-wordreference.html", "house, home&nbsp;[building]<BR>", "deu",
     "eng"},
    {"pons", false, "dictionary-pons.html", "<span class=ZIEL>house</span>\n", "deu", "eng"},
    {"logos", false, "dictionary-logos.html", "<tr><td>Haus</td></tr>\r\n", "deu", "eng"},
    {"acronymfinder", false, "dictionary-acronymfinder.html",
     "<tr><td>NATO</td>\r\n<td>    North Atlantic Treaty Organization</td></tr>\r\n", "eng", "eng"},
    {"tis", false, "terminology-tis.html", "<tr><td width=\"70\">EN</td><td>house</td></tr>\r\n", "eng",
     "fra"},
    {"iev", false, "terminology-iev.html",
     "<tr><td><a href=\"/iev/1\">151-11-01</a></td><td>electric circuit&nbsp;</td></tr>\r\n", "eng", "deu"},
    {"bmw", false, "terminology-bmw.html", "<tr><td>E &nbsp;</td><td>house</td></tr>\r\n", "deu", "eng"},
    {"laixicon", false, "terminology-laixicon.html", "<tr>\r\n<td>Haus</td>\r\n<td>house</td>\r\n</tr>\r\n",
     "deu", "eng"},
    {"eurodicautom", false, "terminology-eurodicautom.html", "<tr><td>DE Haus </td><td>EN house</td></tr>\n",
     "deu", "eng"},
    {"alltheweb", true, "search-alltheweb.html",
     "<div class=\"result\"><a href=\"/r/http/www.hof.example/seite\">Hof &amp; Haus</a></div>\n", "deu",
     "eng"},
    {"altavista", true, "search-altavista.html",
     "<div class=result><a "
     "href=\"http://rd.altavista.com/r?ck_sm=2&amp;r=http%3A%2F%2Fwww.hof.example%2F\">Hof</a>"
     "</div>\n",
     "deu", "eng"},
    {"aol", true, "search-aol.html",
     "<LI class=resultItem><A HREF=\"http://www.hof.example/\">Hof</A></LI>\n", "deu", "eng"},
    {"google", true, "search-google.html",
     "<p class=g><a href=\"http://www.haus.example/\">Das Haus am See</a>\n", "deu", "eng"},
    {"lycos", true, "search-lycos.html",
     "<!-- IS --><!-- REL 2 --><a "
     "href=\"http://click.lycos.com/director.asp?target=http%3A%2F%2Fwww.hof.example%2F&amp;"
     "id=8\">Hof</a>\n",
     "deu", "eng"},
    {"msn", true, "search-msn.html", "<SPAN class=u><A href=\"http://www.hof.example/\">Hof</A></SPAN>\n",
     "deu", "eng"},
    {"teoma", true, "search-teoma.html",
     "<div class=\"resultTxt\"><a href=\"/rd?q=haus&amp;u=http%3A%2F%2Fwww.h%E4user.example%2F\">H\xe4user "
     "am See</a>"
     "</div>\n",
     "deu", "eng"},
    {"yahoo", true, "search-yahoo.html",
     "<li><p><a class=yschttl "
     "href=\"http://rds.yahoo.com/_ylt=A0x/SIG=11/*http://www.house.example/\">House</a></p>"
     "</li>\n",
     "deu", "eng"},
    {"metacrawler", true, "search-metacrawler.html",
     "<A href=\"http://click.metacrawler.com/search?id=3&amp;rawto=http://www.hof.example/\">Hof</A>\n",
     "deu", "eng"},
    {"vivisimo", true, "search-vivisimo.html", "<P class=g><A href=\"http://www.hof.example/\">Hof</A>\n",
     "deu", "eng"},
};

// Best of a few runs, in milliseconds.
double bestMilliseconds(const std::function<void()>& work, int rounds = 5) {
    // Starts far above any real timing so the first round always replaces it; with zero rounds the
    // function returns this value unchanged.
    double best = 1e12;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Only the fastest round is kept, which screens out rounds slowed by other load on the
        // machine.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// What one scrape stored: the number of results or links.
int scrape(const Engine& engine, const FetchedPage& page) {
    // Each call builds a fresh document with an empty question, so no result from an earlier round
    // stays behind and gets counted again.
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    const QDomElement question =
        DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
    // Search engines fill a SearchHits list, and its length is returned; translation engines write
    // into the question, and the size of the value under result/translation for the engine's name
    // is returned.
    if (engine.search) {
        SearchHits hits;
        SearchEngines::ParseSearchEngineResult(doc, question, hits, engine.name, QStringLiteral("u"), page,
                                               engine.source, engine.target, 20);
        return int(hits.size());
    }
    TranslationEngines::ParseTranslationEngineResult(doc, question, engine.name, QStringLiteral("u"), page,
                                                     engine.source, engine.target);
    return DOM_XML_parser::GetXMLValue(question, QStringLiteral("search_results/internet/") + engine.name +
                                                     QStringLiteral("/result/translation"))
        .size();
}

// An empty `only` times every engine; otherwise only rows whose name matches, which covers both
// "google" rows.
void largePages(const QString& only) {
    std::printf("scraping each fixture grown to about 1 MB (best of 5)\n");
    std::printf("  %-16s %9s %12s %12s %8s %8s\n", "engine", "bytes", "scrape ms", "indexOf ms", "ratio",
                "stored");
    double worst = 0;
    for (const Engine& engine : Engines) {
        if (!only.isEmpty() && only != QLatin1String(engine.name))
            continue;
        // Search pages get numbered hosts so that the copies are not merged as one host;
        // translation entries are repeated unchanged.
        const QByteArray bytes = grown(fixture(engine.fixture), engine.entry, engine.search);
        const FetchedPage page = FetchedPage::FromBytes(bytes);
        int stored = 0;
        const double scrapeMs = bestMilliseconds([&] { stored = scrape(engine, page); });
        // The bare pass: one search through the whole text for a marker it lacks.
        const QString text = QString::fromLatin1(bytes);
        qsizetype found = 0;
        // The marker is absent from the page, so each of the 50 rounds adds -1 to `found`. A total
        // other than -50 means the marker turned up somewhere, and the row is flagged with "(?)".
        const double passMs =
            bestMilliseconds([&] { found += text.indexOf(QLatin1String("<!-- absent -->")); }, 50);
        // Scrape time as a multiple of one plain scan of the same text; `worst` keeps the largest
        // multiple over all engines timed.
        const double ratio = scrapeMs / passMs;
        worst = std::max(worst, ratio);
        std::printf("  %-16s %9lld %12.3f %12.4f %8.1f %8d%s\n", engine.name, qlonglong(bytes.size()),
                    scrapeMs, passMs, ratio, stored, found == -50 ? "" : " (?)");
    }
    std::printf("  worst ratio: %.1f\n", worst);
}

// Pairs a transport query with the parser kind its record must go through, which scrapeAll() looks
// up by position.
struct Query {
    EngineQuery query;
    bool search;
};

// Names are compared as C strings, so both "google" rows fall outside this list.
bool browserOnly(const char* name) {
    // The transport fetches these through a browser whatever the user chose.
    for (const char* only : {"tis", "bmw", "eurodicautom", "altavista", "vivisimo"})
        if (qstrcmp(name, only) == 0)
            return true;
    return false;
}

// The queries of German to English for a term, and with `reverse` those of the search
// engines that know a language once more from English.
QList<Query> queriesFor(const QString& term, bool withBrowserOnly, bool reverse) {
    // A forward query is added only when the engine builds a non-empty URL for German to English.
    QList<Query> queries;
    for (const Engine& engine : Engines) {
        if (!withBrowserOnly && browserOnly(engine.name))
            continue;
        const auto build = engine.search ? SearchEngines::BuildSearchEngineURL
                                         : TranslationEngines::BuildTranslationEngineURL;
        const QString url = build(engine.name, term, QStringLiteral("deu"), QStringLiteral("eng"));
        if (!url.isEmpty())
            queries.append({{engine.name, url, QStringLiteral("deu"), QStringLiteral("eng")}, engine.search});
        // Only search engines get the reverse direction; a reverse URL equal to the forward one
        // adds nothing, since that engine ignores the language pair.
        if (reverse && engine.search) {
            const QString back = build(engine.name, term, QStringLiteral("eng"), QStringLiteral("deu"));
            if (back != url)
                queries.append({{engine.name, back, QStringLiteral("eng"), QStringLiteral("deu")}, true});
        }
    }
    return queries;
}

// Wall time of one transport run over the queries' records.
double run(const QList<Query>& queries) {
    // Clears the records first, so each run holds exactly these queries, numbered from 1 in the
    // order they are added.
    ResizeConnectionRequests(0);
    for (const Query& query : queries)
        Internet::AddHTTPRequest(query.query);
    QElapsedTimer timer;
    timer.start();
    // The timer covers only the transport's run, not the queuing of the requests.
    Connecting::Run(nullptr);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Scrapes every record of the last run into one question and merges the hits.
double scrapeAll(const QList<Query>& queries, qsizetype& hitCount) {
    return bestMilliseconds(
        [&] {
            QDomDocument doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
            const QDomElement question =
                DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
            SearchHits hits;
            int searchQueries = 0;
            // Record i pairs with queries[i - 1]. That only holds because run() rebuilt the
            // records from this same list in this same order, so the records scraped are those of
            // the most recent run.
            for (int i = 1; i <= ConnectionRequestsUpperBound(); ++i) {
                const ConnectionRequest& r = ConnectionRequests()[i];
                const Query& query = queries[i - 1];
                const FetchedPage page = FetchedPage::FromRecord(r);
                if (query.search) {
                    ++searchQueries;
                    SearchEngines::ParseSearchEngineResult(doc, question, hits, r.Name, r.URL, page,
                                                           query.query.SourceLang, query.query.TargetLang,
                                                           20);
                } else {
                    TranslationEngines::ParseTranslationEngineResult(
                        doc, question, r.Name, r.URL, page, query.query.SourceLang, query.query.TargetLang);
                }
            }
            // Merges the hits of all search queries at once; searchQueries counts only the queries
            // parsed as searches.
            SearchEngines::StoreSearchHits(doc, question, hits, searchQueries, true, 20);
            hitCount = hits.size();
        },
        3);
}

// Three full runs, sorted; after sorting, runs[1] is the median. The counts of empty responses and
// of hits both come from the records of the third run.
void report(const char* label, const QList<Query>& queries, double single) {
    std::vector<double> runs;
    for (int round = 0; round < 3; ++round)
        runs.push_back(run(queries));
    std::sort(runs.begin(), runs.end());
    int empty = 0;
    for (int i = 1; i <= ConnectionRequestsUpperBound(); ++i)
        empty += ConnectionRequests()[i].Result.Response.isEmpty() ? 1 : 0;
    qsizetype hits = 0;
    const double scrapeMs = scrapeAll(queries, hits);
    // For three runs runs.size() / 2 is 1, the middle value.
    const double median = runs[runs.size() / 2];
    std::printf("%s: %lld engine records through the proxy, each answered after %d ms\n", label,
                qlonglong(queries.size()), AnswerDelayMs);
    std::printf("  run of all (median of 3): %8.1f ms  (ratio to one fetch %.2f; %d empty)\n", median,
                median / single, empty);
    std::printf("  scraping and merging all: %8.2f ms  (%lld hits)\n", scrapeMs, qlonglong(hits));
    BenchFigure::Print((std::string("lookup: ") + label + " / one fetch").c_str(), median, single, 0);
}

void oneSearch(quint16 proxyPort) {
    // Sends every later fetch through the loopback proxy by saving the proxy settings before any
    // run.
    BenchSettings::Save("RAS", "UseProxy", "True");
    BenchSettings::Save("RAS", "ProxyServer", "127.0.0.1");
    BenchSettings::Save("RAS", "ProxyPort", QString::number(proxyPort));

    // 30 socket records: every engine fetched over a socket, for two terms.
    QList<Query> sockets = queriesFor(QStringLiteral("Haus"), false, false);
    // If every URL builds, "Haus" gives 20 socket queries and the first 10 of "Hof" bring the list
    // to 30.
    for (const Query& query : queriesFor(QStringLiteral("Hof"), false, false))
        if (sockets.size() < 30)
            sockets.append(query);
    // This warm-up run is not timed, so the one-time loading does not land in `single`.
    run({sockets.first()}); // loads the socket libraries once
    double single = 0;
    // Takes the slowest of three single fetches, so the ratio in report() compares the full run
    // against a pessimistic single fetch; at least three socket queries are required.
    for (int i = 0; i < 3; ++i)
        single = std::max(single, run({sockets[i]}));
    std::printf("one fetch (slowest of 3):   %8.1f ms\n", single);
    report("one search over sockets", sockets, single);
    // The whole road of German to English, the five browser-only sites included: the
    // transport lets browsers settle for a fixed grace after the last page.
    report("one search, every engine of the pair", queriesFor(QStringLiteral("Haus"), true, true), single);
}

} // namespace

int main(int argc, char** argv) {
    // Line buffering prints each table row as soon as it is finished.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A platform that is already set is kept; otherwise the offscreen one lets QApplication start
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both variables point into a temporary directory that is removed when main returns.
    QTemporaryDir home;
    qputenv("TREVANET_REGISTRY", home.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", home.filePath("program").toLocal8Bit());
    QApplication app(argc, argv);
    Language::FillLanguageTable(0, 0, false);
    // Saved before any fetch, so every transport run reads this timeout.
    BenchSettings::Save("Connection", "TimeOut", "60");

    // An engine's name as argument times only its page.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The large-page table always runs; the fetch benchmark runs only when no engine name is
    // given.
    largePages(only);
    if (!only.isEmpty())
        return 0;

    // Each engine's host answers with that engine's fixture page.
    QHash<QString, QByteArray> pagesByHost;
    // The URL is built with a dummy term only to learn each engine's host, which is what the proxy
    // sees in each request.
    for (const Engine& engine : Engines) {
        const auto build = engine.search ? SearchEngines::BuildSearchEngineURL
                                         : TranslationEngines::BuildTranslationEngineURL;
        pagesByHost.insert(QUrl(build(engine.name, QStringLiteral("x"), engine.source, engine.target)).host(),
                           fixture(engine.fixture));
    }
    LoopbackHttpServer proxy;
    proxy.setHandler([&pagesByHost](const LoopbackHttpServer::Request& request) {
        // A host not in the table gets an empty array as its page, still answered after the delay.
        LoopbackHttpServer::Response page = LoopbackHttpServer::text(pagesByHost.value(request.url().host()));
        page.delayMs = AnswerDelayMs;
        return page;
    });
    // Exits with 1 if the proxy cannot listen, before any proxy setting is saved.
    if (!proxy.listen())
        return 1;
    oneSearch(proxy.port());
    return 0;
}
