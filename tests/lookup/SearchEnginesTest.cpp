/*
 * Tests the search-engine layer: building each engine's query URL from a term and language codes,
 * reading fetched result pages into a shared hit list and into the question's XML, and storing the
 * merged hits. Each case starts with a fresh question and hit list and calls
 * ParseSearchEngineResult once per page, so later pages merge into hits left by earlier ones.
 * Pages come either as raw bytes, where the parser must find the charset itself, or as already
 * decoded text. StoreSearchHits is checked on its own, with hand-built hits. SetUp fills the
 * language table before any test runs, since the code pages come from it.
 */
#include "lookup/SearchEngines.h"

#include "common/Language.h"

#include "tests/lookup/LookupFixtures.h"
#include "tests/support/TrevaTest.h"

#include <QHash>

namespace {

using LookupFixtures::Question;
using namespace SearchEngines;

class SearchEnginesTest : public TrevaTest {
protected:
    // The base SetUp runs first, and then the language table is filled.
    void SetUp() override {
        TrevaTest::SetUp();
        // The start-up builds the language table, which gives the code pages.
        Language::FillLanguageTable(0, 0, false);
    }
};

// KnownEngineKeys must return exactly these ten keys in this order, because QStringList equality
// compares element by element.
const QStringList EngineKeys = {"alltheweb", "altavista", "aol",   "google",      "lycos",
                                "msn",       "teoma",     "yahoo", "metacrawler", "vivisimo"};

// Raw bytes, so the parser has to work out the page's charset itself rather than receiving decoded
// text.
FetchedPage fixture(const char* name) {
    return FetchedPage::FromBytes(LookupFixtures::Page(name));
}

// Collects the links in list order, which is the order in which each hit was first added.
QStringList linksOf(const SearchHits& hits) {
    QStringList links;
    for (const SearchHit& hit : hits)
        links << hit.link;
    return links;
}

// An unknown engine makes both functions return the string "0". Parsing then adds no
// search_results element and no hits. The page is a valid Google page, so the rejection comes from
// the name alone.
TEST_F(SearchEnginesTest, UnknownNamesAnswerZeroAndWriteNothing) {
    Question q;
    SearchHits hits;
    EXPECT_EQ(BuildSearchEngineURL("excite", "Haus", "deu", ""), "0");
    EXPECT_EQ(ParseSearchEngineResult(q.doc, q.node, hits, "excite", "u", fixture("search-google.html"),
                                      "deu", "", 20),
              "0");
    EXPECT_TRUE(q.element("search_results").isNull());
    EXPECT_TRUE(hits.isEmpty());
}

// Every key builds a URL other than "0", even with an empty term and empty languages. An
// upper-case key builds exactly the same URL as its lower-case form.
TEST_F(SearchEnginesTest, EveryKeyIsKnownInAnyLetterCase) {
    EXPECT_EQ(KnownEngineKeys(), EngineKeys);
    for (const QString& key : EngineKeys) {
        EXPECT_NE(BuildSearchEngineURL(key, "", "", ""), "0") << key.toStdString();
        EXPECT_EQ(BuildSearchEngineURL(key.toUpper(), "x", "deu", ""),
                  BuildSearchEngineURL(key, "x", "deu", ""));
    }
}

// Each case gives an engine, a term and a source-language code, and expects an exact URL; the
// target language is "eng" throughout. Engines add a language parameter only for codes they map.
// Altavista with "afr" switches to another path without kl, and Google with "afr" or "" drops lr
// and moves ie after hl. Google, like the other UTF-8 cases, escapes "Straße" as UTF-8 bytes,
// while aol and teoma use the source language's code page, one byte per letter.
TEST_F(SearchEnginesTest, QueryUrls) {
    const QString strasse = QString::fromUtf8("Straße");
    struct Case {
        const char* engine;
        QString term, source;
        QString expected;
    } cases[] = {
        {"alltheweb", "Haus", "deu", "http://www.alltheweb.com/search?q=Haus&cat=web&cs=utf-8&_sb_lang=de"},
        {"alltheweb", "Haus", "chi", "http://www.alltheweb.com/search?q=Haus&cat=web&cs=utf-8&_sb_lang=szh"},
        {"alltheweb", "Haus", "", "http://www.alltheweb.com/search?q=Haus&cat=web&cs=utf-8&_sb_lang=any"},
        {"altavista", "Haus", "deu", "http://www.altavista.com/search?q=Haus%2Cen&kl=de"},
        {"altavista", "Haus", "chi", "http://www.altavista.com/search?q=Haus%2Cen&kl=zh"},
        {"altavista", "Haus", "heb", "http://www.altavista.com/search?q=Haus%2Cen&kl=iw"},
        {"altavista", "Haus", "afr", "http://www.altavista.com/web/results?q=Haus"},
        // The source language's ANSI code page, and no language in the query.
        {"aol", strasse, "deu", "http://search.aol.com/aolcom/search?query=Stra%DFe"},
        {"aol", "Haus", "fra", "http://search.aol.com/aolcom/search?query=Haus"},
        {"aol", QString::fromUtf8("Дом"), "rus", "http://search.aol.com/aolcom/search?query=%C4%EE%EC"},
        {"google", "Haus", "deu", "http://www.google.com/search?q=Haus&num=20&ie=UTF-8&hl=en&lr=lang_de"},
        {"google", "Haus", "afr", "http://www.google.com/search?q=Haus&num=20&hl=en&ie=UTF-8"},
        {"google", "Haus", "", "http://www.google.com/search?q=Haus&num=20&hl=en&ie=UTF-8"},
        {"google", strasse, "deu",
         "http://www.google.com/search?q=Stra%C3%9Fe&num=20&ie=UTF-8&hl=en&lr=lang_de"},
        {"google", "a&b#c+d", "eng",
         "http://www.google.com/search?q=a%26b%23c%2Bd&num=20&ie=UTF-8&hl=en&lr=lang_en"},
        {"google", "Haus", "chi", "http://www.google.com/search?q=Haus&num=20&ie=UTF-8&hl=en&lr=lang_zh-CN"},
        {"google", "Haus", "heb", "http://www.google.com/search?q=Haus&num=20&ie=UTF-8&hl=en&lr=lang_iw"},
        {"lycos", "Haus", "deu",
         "http://search.lycos.com/default.asp?query=Haus&lpv=1&loc=searchhp&tab=web&lang=de"},
        {"lycos", "Haus", "glg",
         "http://search.lycos.com/default.asp?query=Haus&lpv=1&loc=searchhp&tab=web&lang=gl"},
        {"lycos", "Haus", "heb",
         "http://search.lycos.com/default.asp?query=Haus&lpv=1&loc=searchhp&tab=web&lang=he"},
        {"lycos", "Haus", "lat", "http://search.lycos.com/default.asp?query=Haus&lpv=1&loc=searchhp&tab=web"},
        {"msn", "Haus", "chi", "http://search.msn.com/results.asp?q=Haus&RS=CHECKED&FORM=MSNH&v=1&lng=zh-cn"},
        {"msn", "Haus", "ces", "http://search.msn.com/results.asp?q=Haus&RS=CHECKED&FORM=MSNH&v=1"},
        {"teoma", strasse, "deu", "http://s.teoma.com/search?q=Stra%DFe+lang%3aDE"},
        {"teoma", "Haus", "chi", "http://s.teoma.com/search?q=Haus"},
        {"yahoo", "Haus", "deu", "http://search.yahoo.com/bin/search?va=Haus&vl=lang_de"},
        {"yahoo", "Haus", "chi", "http://search.yahoo.com/bin/search?va=Haus&vl=lang_zh-CN"},
        {"yahoo", "Haus", ".cr", "http://search.yahoo.com/bin/search?va=Haus&vl=lang_hr"},
        {"yahoo", "Haus", "...", "http://search.yahoo.com/bin/search?va=Haus&vl=lang_sr"},
        {"yahoo", "Haus", "lat", "http://search.yahoo.com/bin/search?va=Haus"},
        {"metacrawler", "Haus", "deu", "http://www.metacrawler.com/texis/search?q=Haus"},
        {"metacrawler", "Haus", "", "http://www.metacrawler.com/texis/search?q=Haus"},
        {"vivisimo", "Haus", ".fs",
         "http://vivisimo.com/"
         "search?query=Haus&v%3Asources=AltaVista%2CMSN%2CNetscape%2CLycos%2CLooksmart%2CFindWhat&"
         "x=35&y=12&language=farsi"},
        {"vivisimo", "Haus", "chi",
         "http://vivisimo.com/"
         "search?query=Haus&v%3Asources=AltaVista%2CMSN%2CNetscape%2CLycos%2CLooksmart%2CFindWhat&"
         "x=35&y=12&language=chinese"},
        {"vivisimo", "Haus", "...",
         "http://vivisimo.com/"
         "search?query=Haus&v%3Asources=AltaVista%2CMSN%2CNetscape%2CLycos%2CLooksmart%2CFindWhat&"
         "x=35&y=12"},
    };
    // The failure message names the engine and the source code, so a single failing row can be
    // found among the many cases.
    for (const Case& c : cases)
        EXPECT_EQ(BuildSearchEngineURL(c.engine, c.term, c.source, "eng"), c.expected)
            << c.engine << " " << c.source.toStdString();
}

// Each fixture page must give its links and titles in page order. The answer is "1" when there are
// links and "" when there are none. The engine element's "no" attribute counts every link on the
// page, repeats included, while the hit list keeps each link once. For example, Google's page has
// three links with haus twice, so "no" is 3 and there are two hits.
TEST_F(SearchEnginesTest, FixturePagesGiveTheirLinks) {
    // bytes leaves charset detection to the parser; text hands it a page already decoded, as the
    // "from the browser" case does.
    const auto bytes = [](const char* name) { return FetchedPage::FromBytes(LookupFixtures::Page(name)); };
    const auto text = [](const char* name) {
        return FetchedPage::FromText(QString::fromUtf8(LookupFixtures::Page(name)));
    };
    // Cutting "Meta-" out of the heading means the metacrawler heading is not found, so that case
    // must yield no links at all.
    QString withoutPhrase = QString::fromUtf8(LookupFixtures::Page("search-metacrawler.html"));
    withoutPhrase.replace("Meta-Search results for", "Results for");
    // A metacrawler page that names no charset, in the code page of the source language.
    QByteArray metacrawlerAnsi = LookupFixtures::Page("search-metacrawler.html");
    // The new title holds a single byte that is not valid UTF-8. The expected title "Häuser am
    // See" shows it read in the code page of the source language "deu".
    metacrawlerAnsi.replace("Haus am See", "H\xE4user am See");
    const QString haus = "http://www.haus.example/";
    const QString hof = "http://www.hof.example/";
    struct Case {
        const char* name;
        const char* engine;
        FetchedPage page;
        QStringList links;
        QStringList titles;
    } cases[] = {
        {"alltheweb",
         "alltheweb",
         bytes("search-alltheweb.html"),
         {haus, "http://www.hof.example/seite"},
         {"Das Haus", "Hof & Haus"}},
        {"altavista from the browser",
         "altavista",
         text("search-altavista.html"),
         {haus, hof},
         {"Haus", "Hof"}},
        {"aol", "aol", bytes("search-aol.html"), {haus, hof}, {"Haus am See", "Hof"}},
        {"google",
         "google",
         bytes("search-google.html"),
         {haus, QString::fromUtf8("http://www.häuser.example/liste?a=1&b=2"), haus},
         {"Das Haus am See", QString::fromUtf8("Häuser & Wohnungen"), "Das Haus am See"}},
        {"lycos", "lycos", bytes("search-lycos.html"), {haus, hof}, {"Haus", "Hof"}},
        {"msn", "msn", bytes("search-msn.html"), {haus, hof}, {"Haus am See", "Hof"}},
        // No META charset: read in the code page of the source language, not as UTF-8.
        {"teoma",
         "teoma",
         bytes("search-teoma.html"),
         {QString::fromUtf8("http://www.häuser.example/")},
         {QString::fromUtf8("Häuser am See")}},
        {"yahoo",
         "yahoo",
         bytes("search-yahoo.html"),
         {"http://www.house.example/", haus},
         {"House", "Das Haus am See"}},
        // Only the redirector anchors after the results heading count.
        {"metacrawler", "metacrawler", bytes("search-metacrawler.html"), {haus, hof}, {"Haus am See", "Hof"}},
        {"metacrawler without the heading", "metacrawler", FetchedPage::FromText(withoutPhrase), {}, {}},
        {"metacrawler without a charset",
         "metacrawler",
         FetchedPage::FromBytes(metacrawlerAnsi),
         {haus, hof},
         {QString::fromUtf8("Häuser am See"), "Hof"}},
        {"vivisimo", "vivisimo", bytes("search-vivisimo.html"), {haus, hof}, {"Haus am See", "Hof"}},
        // Links to the pages themselves reach the browser as the page wrote them, escapes and all.
        {"google with escaped links",
         "google",
         bytes("search-google-escapes.html"),
         {"http://de.wikipedia.org/wiki/Gew%C3%A4hrleistung",
          "http://www.recht.example/suche?q=Gew%C3%A4hrleistung%26Garantie&s=2#treffer",
          "http://www.recht.example/fragen%23kauf"},
         {QString::fromUtf8("Gewährleistung – Wikipedia"), QString::fromUtf8("Gewährleistung & Garantie"),
          "Fragen zum Kauf"}},
        // A redirect's target parameter is decoded once, in UTF-8: the target's own escapes stay,
        // and the redirect's own parameters are told from the target's.
        {"lycos with escaped targets",
         "lycos",
         bytes("search-lycos-escapes.html"),
         {QString::fromUtf8("http://de.wikipedia.org/wiki/Gewährleistung"),
          "http://www.recht.example/suche?q=Gew%C3%A4hrleistung%26Garantie&id=5#treffer"},
         {QString::fromUtf8("Gewährleistung"), "Garantie"}},
    };
    for (const Case& c : cases) {
        Question q;
        SearchHits hits;
        // Source "deu", target "eng" and a maximum of 20 are the same for every case, so only the
        // engine and the page vary.
        const QString answer =
            ParseSearchEngineResult(q.doc, q.node, hits, c.engine, "u", c.page, "deu", "eng", 20);
        EXPECT_EQ(answer, c.links.isEmpty() ? "" : "1") << c.name;
        const QDomElement engine =
            q.element(QStringLiteral("search_results/internet_search/engines/") + c.engine);
        // The count includes repeated links, so it is taken from the case's full list and not from
        // the distinct list.
        EXPECT_EQ(engine.attribute("no"), QString::number(c.links.size())) << c.name;
        QStringList links, titles;
        for (const SearchHit& hit : hits) {
            links << hit.link;
            titles << hit.title;
        }
        // A link twice on a page is one hit.
        QStringList distinctLinks, distinctTitles;
        // Builds the expected distinct links, keeping the title of a link's first occurrence,
        // since later repeats merge into the first hit.
        for (int i = 0; i < c.links.size(); ++i) {
            if (!distinctLinks.contains(c.links[i])) {
                distinctLinks << c.links[i];
                distinctTitles << c.titles[i];
            }
        }
        EXPECT_EQ(links, distinctLinks) << c.name;
        EXPECT_EQ(titles, distinctTitles) << c.name;
    }
}

// The engine is given as "Google", yet the element is the lower-case "google", and its url
// attribute is the query URL passed in. The haus link stands at positions 1 and 3, so it becomes
// one hit with two counts and a score of 20 + 18. These figures, like Yahoo's 19 for position 2
// below, fit the maximum plus one minus the position. The engine tag is the capitalised name with
// the position.
TEST_F(SearchEnginesTest, GooglePageMergesItsLinksAndRecordsTheQuery) {
    Question q;
    SearchHits hits;
    EXPECT_EQ(ParseSearchEngineResult(q.doc, q.node, hits, "Google", "http://www.google.com/search?q=Haus",
                                      fixture("search-google.html"), "deu", "eng", 20),
              "1");
    const QDomElement engine = q.element("search_results/internet_search/engines/google");
    ASSERT_FALSE(engine.isNull());
    EXPECT_EQ(engine.attribute("url"), "http://www.google.com/search?q=Haus");
    EXPECT_EQ(engine.attribute("no"), "3");
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].link, "http://www.haus.example/");
    EXPECT_EQ(hits[0].title, "Das Haus am See");
    EXPECT_EQ(hits[0].hits, 2);
    EXPECT_EQ(hits[0].score, 20 + 18);
    EXPECT_EQ(hits[0].engines, "Google,1;Google,3");
    // UTF-8 without a META charset, decoded once; the unquoted href with its entity.
    EXPECT_EQ(hits[1].link, QString::fromUtf8("http://www.häuser.example/liste?a=1&b=2"));
    EXPECT_EQ(hits[1].title, QString::fromUtf8("Häuser & Wohnungen"));
}

// Yahoo's page is parsed into the list Google already filled. Its new link, house.example, is
// appended at the end. Its haus link, at position 2, merges into hits[0], adding 19 points and
// "Yahoo,2", so hit order stays by first appearance.
TEST_F(SearchEnginesTest, YahooUnwrapsItsClickCounterAndMergesWithGoogle) {
    Question q;
    SearchHits hits;
    ParseSearchEngineResult(q.doc, q.node, hits, "google", "u1", fixture("search-google.html"), "deu", "eng",
                            20);
    EXPECT_EQ(ParseSearchEngineResult(q.doc, q.node, hits, "yahoo", "u2", fixture("search-yahoo.html"), "deu",
                                      "eng", 20),
              "1");
    EXPECT_EQ(linksOf(hits), (QStringList{"http://www.haus.example/",
                                          QString::fromUtf8("http://www.häuser.example/liste?a=1&b=2"),
                                          "http://www.house.example/"}));
    EXPECT_EQ(hits[0].engines, "Google,1;Google,3;Yahoo,2");
    EXPECT_EQ(hits[0].score, 20 + 18 + 19);
}

// The same page found by an engine that links to it and by one that sends its visitors through a
// redirect is one hit with the points of both, however each page writes the address. The hit
// opens the redirect's target as it came: a parameter decoded once, a target set into the
// redirect's path as it is kept with its own escapes, "%26", "%23" and "%2F" among them.
TEST_F(SearchEnginesTest, ThePageOfALinkAndOfARedirectIsOneHit) {
    // Wraps a body in a UTF-8 charset META, so every case is decoded the same way and only the
    // hrefs differ.
    const auto page = [](const QString& body) {
        return FetchedPage::FromBytes(
            ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>"
             "<body>" +
             body + "</body></html>")
                .toUtf8());
    };
    // Each redirecting engine's section marker, and its name in the hit's engines.
    const QHash<QString, QStringList> engines = {{"lycos", {"<!-- IS --><!-- REL 1 -->", "Lycos"}},
                                                 {"yahoo", {"<li><p>", "Yahoo"}},
                                                 {"alltheweb", {"<!--RS--><!--IS-->", "Alltheweb"}}};
    // Lycos carries the target in its target query parameter, encoded as a parameter, with its own
    // id after it.
    const QString lycos = "http://click.lycos.com/director.asp?target=";
    // Yahoo carries the target in the path after "*", without its scheme.
    const QString yahoo = "http://rds.yahoo.com/_ylt=A0x/SIG=11/*http://";
    const struct {
        const char* name;
        const char* engine;
        QString redirect; // the href of the redirecting engine's page
        QString direct;   // the href of the linking engine's page
        QString opened;   // the hit's link
        bool oneHit = true;
    } cases[] = {
        {"a parameter in UTF-8, the link escaped", "lycos",
         lycos + "http%3A%2F%2Fde.wikipedia.org%2Fwiki%2FGew%C3%A4hrleistung&amp;id=7",
         "http://de.wikipedia.org/wiki/Gew%C3%A4hrleistung",
         QString::fromUtf8("http://de.wikipedia.org/wiki/Gewährleistung")},
        {"a parameter in UTF-8, the link unescaped", "lycos",
         lycos + "http%3A%2F%2Fde.wikipedia.org%2Fwiki%2FGew%C3%A4hrleistung&amp;id=7",
         QString::fromUtf8("http://de.wikipedia.org/wiki/Gewährleistung"),
         QString::fromUtf8("http://de.wikipedia.org/wiki/Gewährleistung")},
        {"a parameter in the code page", "lycos", lycos + "http%3A%2F%2Fwww.haus.example%2Fh%E4user&amp;id=7",
         "http://www.haus.example/h%e4user", QString::fromUtf8("http://www.haus.example/häuser")},
        {"a parameter whose own escapes were escaped again", "lycos",
         lycos +
             "http%3A%2F%2Fwww.recht.example%2Fsuche%3Fq%3DGew%25C3%25A4hr%2526Garantie%26id%3D5&amp;id=8",
         QString::fromUtf8("http://www.recht.example/suche?q=Gewähr%26Garantie&amp;id=5"),
         "http://www.recht.example/suche?q=Gew%C3%A4hr%26Garantie&id=5"},
        {"a target in the path, the link unescaped", "yahoo",
         yahoo + "de.wikipedia.org/wiki/Gew%C3%A4hrleistung",
         QString::fromUtf8("http://de.wikipedia.org/wiki/Gewährleistung"),
         "http://de.wikipedia.org/wiki/Gew%C3%A4hrleistung"},
        {"a target in the path with escaped delimiters", "yahoo",
         yahoo + "www.recht.example/suche?q=Gew%C3%A4hr%26Garantie%23neu%2Falt&amp;s=2",
         "http://www.recht.example/suche?q=Gew%c3%a4hr%26Garantie%23neu%2falt&amp;s=2",
         "http://www.recht.example/suche?q=Gew%C3%A4hr%26Garantie%23neu%2Falt&s=2"},
        {"a target after /http/", "alltheweb",
         "http://www.alltheweb.com/r/http/www.recht.example/fragen%23kauf%2Fneu?a=1%26b=2",
         "http://www.recht.example/fragen%23kauf%2Fneu?a=1%26b=2",
         "http://www.recht.example/fragen%23kauf%2Fneu?a=1%26b=2"},
        {"an escaped ampersand of a target in the path is no ampersand", "yahoo",
         yahoo + "www.recht.example/suche?q=a%26b", "http://www.recht.example/suche?q=a&amp;b",
         "http://www.recht.example/suche?q=a%26b", false},
    };
    // The redirecting engine is parsed first and Google second, both at position 1. One merged hit
    // therefore has two counts and 20 + 20 = 40 points, and its link is the redirect's target as
    // opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Question q;
        SearchHits hits;
        ParseSearchEngineResult(q.doc, q.node, hits, c.engine, "u1",
                                page(engines[c.engine][0] + "<a href=\"" + c.redirect + "\">Fundstelle</a>"),
                                "deu", "eng", 20);
        ParseSearchEngineResult(q.doc, q.node, hits, "google", "u2",
                                page("<p class=g><a href=\"" + c.direct + "\">Treffer</a>"), "deu", "eng",
                                20);
        // In the last case, an escaped "%26" in a path target and a literal "&amp;" in Google's
        // href are different addresses. They stay two hits, and hits[0] is the redirect's target
        // with its escape kept.
        ASSERT_EQ(hits.size(), c.oneHit ? 1 : 2);
        EXPECT_EQ(hits[0].link, c.opened);
        // For the two-hit case, only the first hit's link is checked.
        if (!c.oneHit)
            continue;
        EXPECT_EQ(hits[0].hits, 2);
        EXPECT_EQ(hits[0].score, 40);
        EXPECT_EQ(hits[0].engines, engines[c.engine][1] + ",1;Google,1");
    }
}

// An empty fetch and a page without the engine's markers both answer "". Each still writes the
// engine element, with the query URL and "no" set to 0, and adds no hits.
TEST_F(SearchEnginesTest, PagesThatYieldNothing) {
    struct Case {
        const char* name;
        FetchedPage page;
    } cases[] = {
        {"empty page (failed fetch)", FetchedPage::FromBytes({})},
        {"no markers", fixture("no-markers.html")},
    };
    for (const Case& c : cases) {
        Question q;
        SearchHits hits;
        EXPECT_EQ(ParseSearchEngineResult(q.doc, q.node, hits, "yahoo", "u", c.page, "deu", "eng", 20), "")
            << c.name;
        const QDomElement engine = q.element("search_results/internet_search/engines/yahoo");
        EXPECT_EQ(engine.attribute("url"), "u") << c.name;
        EXPECT_EQ(engine.attribute("no"), "0") << c.name;
        EXPECT_TRUE(hits.isEmpty()) << c.name;
    }
}

// Each query adds its own element under engines. The first Google query gets "google", and every
// later one gets "google_2", including the third. Each element keeps its own url.
TEST_F(SearchEnginesTest, SecondQueryOfAnEngineGetsTheSuffixedElement) {
    Question q;
    SearchHits hits;
    for (const char* url : {"u1", "u2", "u3"})
        ParseSearchEngineResult(q.doc, q.node, hits, "google", url, fixture("search-google.html"), "deu",
                                "eng", 20);
    QStringList names;
    const QDomElement engines = q.element("search_results/internet_search/engines");
    for (QDomElement e = engines.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName() + "=" + e.attribute("url");
    EXPECT_EQ(names, (QStringList{"google=u1", "google_2=u2", "google_2=u3"}));
}

// Builds one hit per score, numbered from 1 in the given order: link h<n>, title T<n>, one count,
// the score, and "Google,<n>" as engines.
SearchHits hitsWithScores(std::initializer_list<int> scores) {
    SearchHits hits;
    int n = 0;
    for (int score : scores) {
        ++n;
        hits.append({QStringLiteral("http://h%1.example/").arg(n), QStringLiteral("T%1").arg(n), 1, score,
                     QStringLiteral("Google,%1").arg(n)});
    }
    return hits;
}

// Reads the link attribute of each stored result element in document order, which is the order
// StoreSearchHits wrote them.
QStringList storedLinks(const Question& q) {
    QStringList links;
    const QDomElement results = q.element("search_results/internet_search/results");
    for (QDomElement e = results.firstChildElement("result"); !e.isNull(); e = e.nextSiblingElement("result"))
        links << e.attribute("link");
    return links;
}

// With scores 5, 9 and 7, a single query keeps the list order. Two or more queries sort by
// descending score, giving h2, h3, h1. With restriction, the maximum caps the count, and a maximum
// of 0 still stores one hit. Without restriction, the maximum of 1 is ignored and all three are
// stored.
TEST_F(SearchEnginesTest, StoredHitsAreSortedOnlyAfterTwoOrMoreQueries) {
    struct Case {
        const char* name;
        int queries;
        bool restrict;
        int maxNo;
        QStringList expected;
    } cases[] = {
        {"one query keeps the harvest order",
         1,
         true,
         20,
         {"http://h1.example/", "http://h2.example/", "http://h3.example/"}},
        {"two queries sort by score",
         2,
         true,
         20,
         {"http://h2.example/", "http://h3.example/", "http://h1.example/"}},
        {"at most the maximum", 2, true, 2, {"http://h2.example/", "http://h3.example/"}},
        {"no restriction", 2, false, 1, {"http://h2.example/", "http://h3.example/", "http://h1.example/"}},
        {"a maximum of 0 still stores one", 2, true, 0, {"http://h2.example/"}},
    };
    for (const Case& c : cases) {
        Question q;
        SearchHits hits = hitsWithScores({5, 9, 7});
        StoreSearchHits(q.doc, q.node, hits, c.queries, c.restrict, c.maxNo);
        EXPECT_EQ(storedLinks(q), c.expected) << c.name;
    }
    // A stored result carries title, hits and engines, but the score used for sorting is not
    // written as an attribute.
    Question q;
    SearchHits hits = hitsWithScores({5});
    StoreSearchHits(q.doc, q.node, hits, 1, true, 20);
    const QDomElement result = q.element("search_results/internet_search/results/result");
    EXPECT_EQ(result.attribute("title"), "T1");
    EXPECT_EQ(result.attribute("hits"), "1");
    EXPECT_EQ(result.attribute("engines"), "Google,1");
    EXPECT_FALSE(result.hasAttribute("score"));
}

} // namespace
