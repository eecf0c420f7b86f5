/*
 * Checks how catalogue documents are brought to the built-in defaults. A version other than the
 * built-in one (1.84 for translation engines, 0.92 for search engines) triggers a merge and stamps
 * the built-in version. The built-in version itself leaves the body alone, even with entries
 * deleted. Translation entries sit under source/target/name paths, search entries directly under
 * body. Existing entries are found regardless of case, and they keep the user's attributes.
 * AddNodeIfMissing, which places one node, is checked on its own.
 */
#include "lookup/EngineCatalogues.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "tests/support/TrevaTest.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class EngineCatalogues : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The start-up builds the language table before it loads the catalogues.
        Language::FillLanguageTable(0, 0, true);
    }

    // A catalogue as the local archives lay it out, with the given version and body content.
    static QDomDocument Catalogue(const QString& version, const QString& body, bool withBody = true) {
        // With withBody false, the <body> element is left out entirely.
        QString xml = "<?xml version=\"1.0\"?><treva><header><type>Search engines</type><version>" + version +
                      "</version></header>" + (withBody ? "<body>" + body + "</body>" : QString()) +
                      "</treva>";
        QDomDocument doc;
        // LoadXMLString returns an empty text when the string parses.
        EXPECT_TRUE(DOM_XML_parser::LoadXMLString(xml, doc).isEmpty());
        return doc;
    }

    static QDomElement Body(const QDomDocument& doc) {
        // Paths are matched regardless of case, so "entry" finds <Entry>. A null element means
        // nothing is there.
        return DOM_XML_parser::GetXMLNode(doc.documentElement(), "body");
    }

    static QString Version(const QDomDocument& doc) {
        return DOM_XML_parser::GetXMLValue(doc.documentElement(), "header/version");
    }

    // Lists the direct children in document order with their exact case, which the order and case
    // checks rely on.
    static QStringList ChildNames(const QDomElement& element) {
        QStringList names;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            names << child.nodeName();
        return names;
    }
};

// Version "0" fills every built-in pair with its entry name and type, and adds no selected
// attribute. Pairs that the table does not give are absent.
TEST_F(EngineCatalogues, ANewTranslationCatalogueGetsEveryBuiltInEngineWithItsTypeAndNoChoice) {
    QDomDocument doc = Catalogue("0", "");
    TranslationEngines::UpdateTranslationEnginesDefaults(doc);
    EXPECT_EQ(Version(doc), "1.84");
    const struct {
        const char* path;
        const char* name;
        const char* type;
    } entries[] = {
        {"eng/deu/LEO", "LEO", "DIC"},
        {"deu/eng/BMW", "BMW", "DIC"},
        {"eng/eng/acronymfinder", "acronymfinder", "DIC"},
        {"eng/eng/Intertran", "Intertran", "MT"},
        {"eng/eng/LOGOS", "LOGOS", "DIC"},
        {"jpn/eng/Systran", "Systran", "MT"},
        {"pol/deu/Pons", "Pons", "MT"},
        {"est/eng/Ectaco", "Ectaco", "DIC"},
        {"lat/sve/Eurodicautom", "Eurodicautom", "DIC"},
    };
    for (const auto& e : entries) {
        const QDomElement entry = DOM_XML_parser::GetXMLNode(Body(doc), e.path);
        ASSERT_FALSE(entry.isNull()) << e.path;
        EXPECT_EQ(entry.tagName(), e.name) << e.path;
        EXPECT_EQ(entry.attribute("type"), e.type) << e.path;
        EXPECT_FALSE(entry.hasAttribute("selected")) << e.path;
    }
    // Pairs the table does not give stay out.
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(Body(doc), "deu/deu/LEO").isNull());
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(Body(doc), "eng/fra/Pons").isNull());
}

TEST_F(EngineCatalogues, TheFilledCatalogueIsWellFormedXmlOnceWrittenAndReadBack) {
    QDomDocument doc = Catalogue("0", "");
    TranslationEngines::UpdateTranslationEnginesDefaults(doc);
    // An indent of -1 writes the document without added whitespace, and the result must parse
    // again.
    QString text = doc.toString(-1);
    QDomDocument reread;
    EXPECT_EQ(DOM_XML_parser::LoadXMLString(text, reread), "");
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(Body(reread), "eng/deu/LEO").isNull());
}

TEST_F(EngineCatalogues, AnOtherVersionGetsMissingEntriesBackAndKeepsWhatTheUserChose) {
    // The lowercase "leo" is taken as the LEO entry. It keeps its own type MT and selected 0, and
    // no second "LEO" is added beside it. BMW, missing, is added.
    QDomDocument doc = Catalogue("1.7", "<eng><deu><leo type=\"MT\" selected=\"0\"/></deu></eng>");
    TranslationEngines::UpdateTranslationEnginesDefaults(doc);
    const QDomElement leo = DOM_XML_parser::GetXMLNode(Body(doc), "eng/deu/LEO");
    EXPECT_EQ(leo.attribute("selected"), "0");
    EXPECT_EQ(leo.attribute("type"), "MT");
    // One entry per name: the existing one was found whatever its case.
    EXPECT_EQ(ChildNames(DOM_XML_parser::GetXMLNode(Body(doc), "eng/deu")).count("leo"), 1);
    EXPECT_EQ(ChildNames(DOM_XML_parser::GetXMLNode(Body(doc), "eng/deu")).count("LEO"), 0);
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(Body(doc), "eng/deu/BMW").isNull());
}

TEST_F(EngineCatalogues, TheBuiltInVersionIsLeftAloneEvenWhenTheUserDeletedEntries) {
    // The version equals the built-in one, so nothing is restored: the body keeps only
    // eng/deu/BMW.
    QDomDocument doc = Catalogue("1.84", "<eng><deu><BMW type=\"DIC\"/></deu></eng>");
    TranslationEngines::UpdateTranslationEnginesDefaults(doc);
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(Body(doc), "eng/deu/LEO").isNull());
    EXPECT_EQ(ChildNames(Body(doc)), QStringList({"eng"}));
}

TEST_F(EngineCatalogues, ATranslationCatalogueWithoutBodyGetsTheVersionOnly) {
    // Without a body only the version changes, and no body is created. The search catalogue
    // behaves differently further down.
    QDomDocument doc = Catalogue("0", "", false);
    TranslationEngines::UpdateTranslationEnginesDefaults(doc);
    EXPECT_EQ(Version(doc), "1.84");
    EXPECT_TRUE(Body(doc).isNull());
}

TEST_F(EngineCatalogues, AnOlderSearchCatalogueKeepsBuiltInChoicesDropsOthersAndGetsTheRest) {
    // google keeps selected="0", and Yahoo keeps its capital. vivisimo is not among the built-in
    // search engines and is removed. Two kept plus seven added gives nine children.
    QDomDocument doc = Catalogue(
        "0.8", "<google type=\"engine\" selected=\"0\"/><Yahoo type=\"engine\"/><vivisimo type=\"meta\"/>");
    SearchEngines::UpdateSearchEnginesDefaults(doc);
    EXPECT_EQ(Version(doc), "0.92");
    const QDomElement body = Body(doc);
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(body, "google").attribute("selected"), "0");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(body, "yahoo").tagName(), "Yahoo");
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(body, "vivisimo").isNull());
    const QStringList names = ChildNames(body);
    EXPECT_EQ(names.size(), 9);
    for (const char* name : {"alltheweb", "altavista", "aol", "lycos", "msn", "teoma", "metacrawler"}) {
        const QDomElement added = DOM_XML_parser::GetXMLNode(body, name);
        ASSERT_FALSE(added.isNull()) << name;
        EXPECT_EQ(added.attribute("type"), QString(name) == "metacrawler" ? "meta" : "engine") << name;
        EXPECT_FALSE(added.hasAttribute("selected")) << name;
    }
}

TEST_F(EngineCatalogues, AnEmptySearchCatalogueGetsTheNineEnginesInOrder) {
    // With or without a body, the result is the same nine engines in a fixed order, with a body
    // created where there was none.
    for (const bool withBody : {true, false}) {
        QDomDocument doc = Catalogue("0", "", withBody);
        SearchEngines::UpdateSearchEnginesDefaults(doc);
        EXPECT_EQ(ChildNames(Body(doc)), QStringList({"alltheweb", "altavista", "aol", "google", "lycos",
                                                      "msn", "teoma", "yahoo", "metacrawler"}))
            << "with body: " << withBody;
        // The meta type is also readable through GetXMLValue at the path metacrawler/type.
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(Body(doc), "metacrawler/type"), "meta");
    }
}

TEST_F(EngineCatalogues, TheBuiltInSearchVersionIsLeftAlone) {
    // At the built-in version even a non-built-in entry such as vivisimo stays.
    QDomDocument doc = Catalogue("0.92", "<vivisimo type=\"meta\"/>");
    SearchEngines::UpdateSearchEnginesDefaults(doc);
    EXPECT_EQ(ChildNames(Body(doc)), QStringList({"vivisimo"}));
}

TEST_F(EngineCatalogues, AddNodeIfMissingPlacesACopyByModeAndPositionOnlyWhenNothingIsThere) {
    QDomDocument doc = Catalogue("0", "<a/><b/><c/>");
    // The node belongs to another document, so it is placed as a copy, attributes and child
    // included.
    QDomDocument scratch = DOM_XML_parser::CreateXMLDocument("treva");
    QDomElement node = scratch.createElement("Entry");
    node.setAttribute("type", "DIC");
    node.appendChild(scratch.createElement("inner"));

    // With add mode 1 and position 1, the copy goes in at index 1, giving a, Entry, b, c.
    TranslationEngines::AddNodeIfMissing(doc, Body(doc), "Entry", 0, node, 1, 1);
    EXPECT_EQ(ChildNames(Body(doc)), QStringList({"a", "Entry", "b", "c"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(Body(doc), "entry").attribute("type"), "DIC");
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(Body(doc), "entry/inner").isNull());

    // Something at the path: nothing changes.
    TranslationEngines::AddNodeIfMissing(doc, Body(doc), "ENTRY", 0, node, 0, -1);
    EXPECT_EQ(ChildNames(Body(doc)).size(), 4);

    // Missing levels are created on the way; add mode 0 appends.
    TranslationEngines::AddNodeIfMissing(doc, Body(doc), "x/y/Entry", 0, node, 0, -1);
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(Body(doc), "x/y/entry").tagName(), "Entry");
    EXPECT_EQ(ChildNames(Body(doc)).last(), "x");
}

} // namespace
