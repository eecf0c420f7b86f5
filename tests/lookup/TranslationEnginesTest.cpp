#include "lookup/TranslationEngines.h"

#include "common/Unicode.h"
#include "tests/lookup/LookupFixtures.h"
#include "tests/support/TrevaTest.h"

#include <optional>

namespace {

using LookupFixtures::Question;
using namespace TranslationEngines;

class TranslationEnginesTest : public TrevaTest {};

// The keys the dispatchers know.
const QStringList EngineKeys = {"google", "leo"};

// What one scrape wrote: the element's attributes and each result's text and type.
struct Written {
    QString answer;
    QString url;
    QString charset;
    QStringList texts;
    QList<std::optional<QString>> types;
};

Written scrape(Question& q, const QString& engine, const FetchedPage& page, const QString& source = "deu",
               const QString& target = "eng", const QString& url = "http://site.example/q") {
    Written w;
    w.answer = ParseTranslationEngineResult(q.doc, q.node, engine, url, page, source, target);
    const QDomElement node = q.element("search_results/internet/" + engine);
    w.url = node.attribute("url");
    w.charset = node.attribute("charset");
    for (QDomElement result = node.firstChildElement("result"); !result.isNull();
         result = result.nextSiblingElement("result")) {
        const QDomElement translation = result.firstChildElement("translation");
        w.texts << translation.text();
        w.types << (translation.hasAttribute("type") ? std::optional<QString>(translation.attribute("type"))
                                                     : std::nullopt);
    }
    return w;
}

TEST_F(TranslationEnginesTest, UnknownNamesAnswerZeroAndWriteNothing) {
    Question q;
    EXPECT_EQ(BuildTranslationEngineURL("babelfish", "Haus", "deu", "eng"), "0");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "babelfish", "u", FetchedPage::FromBytes("x"),
                                           "deu", "eng"),
              "0");
    EXPECT_TRUE(q.element("search_results").isNull());
}

TEST_F(TranslationEnginesTest, EveryKeyIsKnownAndAnswersEmptyWithoutLanguages) {
    for (const QString& key : EngineKeys) {
        EXPECT_EQ(BuildTranslationEngineURL(key, "", "", ""), "") << key.toStdString();
        EXPECT_EQ(BuildTranslationEngineURL(key.toUpper(), "", "", ""), "") << key.toStdString();
    }
}

TEST_F(TranslationEnginesTest, QueryUrls) {
    struct Case {
        const char* engine;
        QString term, source, target;
        QString expected; // "" when the engine does not serve the pair
    } cases[] = {
        {"google", "Haus", "deu", "eng",
         "http://translate.google.com/"
         "translate_t?text=Haus&langpair=de%7Cen&hl=en&submit=translate&ie=UTF-8&oe=UTF-8"},
        {"Google", "Haus", "fra", "deu",
         "http://translate.google.com/"
         "translate_t?text=Haus&langpair=fr%7Cde&hl=en&submit=translate&ie=UTF-8&oe=UTF-8"},
        {"google", QString::fromUtf8("Straße am See"), "deu", "eng",
         "http://translate.google.com/"
         "translate_t?text=Stra%C3%9Fe%20am%20See&langpair=de%7Cen&hl=en&submit=translate&"
         "ie=UTF-8&oe=UTF-8"},
        {"google", "a&b#c+d", "eng", "fra",
         "http://translate.google.com/"
         "translate_t?text=a%26b%23c%2Bd&langpair=en%7Cfr&hl=en&submit=translate&ie=UTF-8&"
         "oe=UTF-8"},
        {"google", "Haus", "deu", "ita", ""},
        {"google", "Haus", "deu", "", ""},
        {"leo", "house", "eng", "deu",
         "http://dict.leo.org/"
         "?search=house&searchLoc=-1&relink=off&spellToler=standard&sectHdr=off&cmpType=relaxed&"
         "lang=en"},
        {"LEO", QString::fromUtf8("Straße"), "deu", "eng",
         "http://dict.leo.org/"
         "?search=Stra%DFe&searchLoc=1&relink=off&spellToler=standard&sectHdr=off&cmpType=relaxed&"
         "lang=en"},
        {"leo", "house", "eng", "fra", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildTranslationEngineURL(c.engine, c.term, c.source, c.target), c.expected)
            << c.engine << " " << c.source.toStdString() << "->" << c.target.toStdString();
}

TEST_F(TranslationEnginesTest, FixturePagesGiveTheirResults) {
    const auto bytes = [](const char* name) { return FetchedPage::FromBytes(LookupFixtures::Page(name)); };
    struct Case {
        const char* name;
        const char* engine;
        FetchedPage page;
        QString source, target;
        QStringList texts;
    } cases[] = {
        // UTF-8 without a META charset: Google's pages are UTF-8.
        {"google",
         "google",
         bytes("translate-google.html"),
         "deu",
         "eng",
         {QString::fromUtf8("the house & the gar\u00ADden\nof the café owner")}},
        // Latin-1 declared by the page; the markers in other letter cases.
        {"google latin-1",
         "google",
         bytes("translate-google-latin1.html"),
         "deu",
         "eng",
         {QString::fromUtf8("Straße und Café")}},
        {"google without markers", "google", bytes("no-markers.html"), "deu", "eng", {}},
        // Raw HTML: each cell on a line of its own, lines end CR LF.
        {"leo",
         "leo",
         bytes("dictionary-leo.html"),
         "eng",
         "deu",
         {QString::fromUtf8("\r\n\r\nhouse\r\ndas Haus\r\n\r\nhome\r\ndas Heim & Zuhause\r\n\r\nstreet\r\n"
                            "die Straße\r\n\r\n")}},
        {"leo without markers", "leo", bytes("no-markers.html"), "eng", "deu", {}},
    };
    for (Case& c : cases) {
        Question q;
        const Written w = scrape(q, c.engine, c.page, c.source, c.target);
        EXPECT_EQ(w.texts, c.texts) << c.name;
        EXPECT_EQ(w.answer, c.texts.isEmpty() ? "" : "1") << c.name;
        EXPECT_EQ(w.url, "http://site.example/q") << c.name;
        // The stored texts are Unicode, whatever the page's encoding was.
        EXPECT_EQ(w.charset, "utf-16") << c.name;
        EXPECT_EQ(Unicode::DecodeText(c.target, c.source, w.texts.value(0), w.charset), w.texts.value(0))
            << c.name;
    }
}

TEST_F(TranslationEnginesTest, PageFromTheBrowserIsTakenAsText) {
    // The browser already hands over text: nothing is decoded a second time.
    const QString page = QString::fromUtf8(LookupFixtures::Page("translate-google.html"));
    Question q;
    const Written w = scrape(q, "google", FetchedPage::FromText(page));
    EXPECT_EQ(w.texts, QStringList{QString::fromUtf8("the house & the gar\u00ADden\nof the café owner")});
    EXPECT_EQ(w.charset, "utf-16");
}

TEST_F(TranslationEnginesTest, SecondScrapeOfAnEngineGetsTheSuffixedElement) {
    Question q;
    const FetchedPage page = FetchedPage::FromBytes(LookupFixtures::Page("dictionary-leo.html"));
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u1", page, "eng", "deu"), "1");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u2", page, "deu", "eng"), "1");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u3", FetchedPage(), "deu", "eng"), "");
    QStringList names, urls;
    const QDomElement internet = q.element("search_results/internet");
    for (QDomElement e = internet.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        names << e.tagName();
        urls << e.attribute("url");
    }
    EXPECT_EQ(names, (QStringList{"LEO", "LEO_2", "LEO_2"}));
    EXPECT_EQ(urls, (QStringList{"u1", "u2", "u3"}));
}

TEST_F(TranslationEnginesTest, EmptyPageLeavesTheElementWithItsAttributesOnly) {
    Question q;
    const Written w = scrape(q, "Google", FetchedPage::FromBytes({}));
    EXPECT_EQ(w.answer, "");
    const QDomElement node = q.element("search_results/internet/Google");
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(node.attribute("url"), "http://site.example/q");
    EXPECT_TRUE(node.hasAttribute("charset"));
    EXPECT_FALSE(node.hasChildNodes());
}

} // namespace
