// The road of the engines of one search, below the window: a query per engine that
// serves the pair, one request record each, one run of the real transport through
// the loopback server in the proxy role (which answers every engine's host with its
// fixture page), and every finished record scraped into the question.
#include "common/Language.h"
#include "common/Variables.h"
#include "lookup/SearchEngines.h"
#include "lookup/TranslationEngines.h"
#include "tests/lookup/LookupFixtures.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaTest.h"
#include "tests/transport/FakeMainWindow.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/EngineQuery.h"
#include "transport/Internet.h"


namespace {

using LookupFixtures::Question;

// The names as the catalogues spell them.
const QStringList TranslationNames = {
    "Freetranslation", "Ectaco", "Google", "Systran", "LOGOS",    "Intertran",    "LEO",          "Pons",
    "Wordreference",   "TIS",    "IEV",    "BMW",     "Laixicon", "Eurodicautom", "acronymfinder"};
const QStringList SearchNames = {"alltheweb", "altavista", "aol",   "google",      "lycos",
                                 "msn",       "teoma",     "yahoo", "metacrawler", "vivisimo"};

class LookupEndToEndTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The start-up builds the language table: code pages and two-letter codes.
        Language::FillLanguageTable(0, 0, false);
        ResizeConnectionRequests(0);
        ASSERT_TRUE(proxy.listen());
        proxy.setHandler([](const LoopbackHttpServer::Request& request) {
            return LookupFixtures::EnginePage(request.url().host());
        });
        LookupFixtures::UseLoopbackProxy(proxy.port());
    }

    void TearDown() override {
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // One query per engine that serves the pair, translation engines first, each
    // turned into a record of the request table.
    void addQueries(const QString& term, const QString& source, const QString& target) {
        for (const QString& name : TranslationNames) {
            const QString url = TranslationEngines::BuildTranslationEngineURL(name, term, source, target);
            if (!url.isEmpty() && Internet::AddHTTPRequest({name, url, source, target}))
                translationQueries << EngineQuery{name, url, source, target};
        }
        for (const QString& name : SearchNames) {
            const QString url = SearchEngines::BuildSearchEngineURL(name, term, source, target);
            if (!url.isEmpty() && Internet::AddHTTPRequest({name, url, source, target}))
                searchQueries << EngineQuery{name, url, source, target};
        }
    }

    // Every finished record into the question, in the order of the table.
    void scrapeAll(Question& q) {
        int record = 1;
        for (const EngineQuery& query : translationQueries) {
            const ConnectionRequest& r = ConnectionRequests()[record++];
            TranslationEngines::ParseTranslationEngineResult(
                q.doc, q.node, r.Name, r.URL, FetchedPage::FromRecord(r), query.SourceLang, query.TargetLang);
        }
        for (const EngineQuery& query : searchQueries) {
            const ConnectionRequest& r = ConnectionRequests()[record++];
            SearchEngines::ParseSearchEngineResult(q.doc, q.node, hits, r.Name, r.URL,
                                                   FetchedPage::FromRecord(r), query.SourceLang,
                                                   query.TargetLang, 20);
        }
        SearchEngines::StoreSearchHits(q.doc, q.node, hits, int(searchQueries.size()), true, 20);
    }

    LoopbackHttpServer proxy;
    FakeMainWindow mainWindow;
    QList<EngineQuery> translationQueries;
    QList<EngineQuery> searchQueries;
    SearchHits hits;
};

TEST_F(LookupEndToEndTest, EveryEngineOfThePairIsAskedThroughTheProxyAndStoresItsPage) {
    const QString term = "a&b#c+d";
    Question q(term, "deu", "eng");
    addQueries(term, "deu", "eng");
    // Every translation engine but the English acronyms serves German to English.
    ASSERT_EQ(translationQueries.size(), 14);
    ASSERT_EQ(searchQueries.size(), 10);

    Connecting::Run(&mainWindow);
    scrapeAll(q);

    // The term reached every engine percent-encoded: no "&", "#" or "+" of it in clear.
    ASSERT_EQ(proxy.requests().size(), 24);
    for (const LoopbackHttpServer::Request& request : proxy.requests()) {
        EXPECT_TRUE(request.target.contains("a%26b%23c%2Bd")) << request.target.toStdString();
        EXPECT_FALSE(request.target.contains('#')) << request.target.toStdString();
    }

    // Each translation engine's element holds what its fixture page says.
    for (const EngineQuery& query : translationQueries) {
        const QDomElement node = q.element("search_results/internet/" + query.Name);
        ASSERT_FALSE(node.isNull()) << query.Name.toStdString();
        EXPECT_EQ(node.attribute("url"), query.URL) << query.Name.toStdString();
        EXPECT_EQ(node.attribute("charset"), "utf-16") << query.Name.toStdString();
        const QString text = DOM_XML_parser::GetXMLValue(node, "result/translation");
        EXPECT_TRUE(text.contains(LookupFixtures::TranslationOnPage(query.Name)))
            << query.Name.toStdString() << ": " << text.toStdString();
    }

    // Each search engine found both links of its page; the two addresses that every
    // page names merged into two hits, sorted by score.
    for (const EngineQuery& query : searchQueries) {
        const QDomElement node = q.element("search_results/internet_search/engines/" + query.Name);
        ASSERT_FALSE(node.isNull()) << query.Name.toStdString();
        EXPECT_NE(node.attribute("no"), "0") << query.Name.toStdString();
    }
    const QDomElement first = q.element("search_results/internet_search/results/result");
    EXPECT_EQ(first.attribute("link"), "http://www.haus.example/");
    EXPECT_EQ(first.attribute("engines").count(';') + 1, first.attribute("hits").toInt());
    EXPECT_GE(first.attribute("hits").toInt(), 8);
}

TEST_F(LookupEndToEndTest, AnEngineThatAnswersGarbageLeavesTheOthersIntact) {
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        const QString host = request.url().host();
        if (host == "dict.leo.org") {
            LoopbackHttpServer::Response garbage;
            garbage.raw = "\x01\x02 not HTTP at all";
            return garbage;
        }
        return LookupFixtures::EnginePage(host);
    });
    Question q("Haus", "eng", "deu");
    for (const QString& name : {QStringLiteral("LEO"), QStringLiteral("Google")}) {
        const QString url = TranslationEngines::BuildTranslationEngineURL(name, "Haus", "eng", "deu");
        ASSERT_TRUE(Internet::AddHTTPRequest({name, url, "eng", "deu"}));
        translationQueries << EngineQuery{name, url, "eng", "deu"};
    }

    Connecting::Run(&mainWindow);
    scrapeAll(q);

    const QDomElement leo = q.element("search_results/internet/LEO");
    ASSERT_FALSE(leo.isNull());
    EXPECT_TRUE(leo.firstChildElement("result").isNull());
    EXPECT_FALSE(
        DOM_XML_parser::GetXMLValue(q.node, "search_results/internet/Google/result/translation").isEmpty());
}

} // namespace
