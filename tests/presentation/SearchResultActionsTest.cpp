/*
 * Tests the actions behind a question's search-result lists: opening details, deleting entries,
 * viewing links in the desktop browser and opening the mini browser. Each test parses one fixed
 * question document and fills one of four tree lists through FillSearchResultLists, as a view
 * would. It then selects a row and calls an action against a FakeMainWindow, which records the
 * dialogs it was asked to open and the questions reported as changed. The desktop URL handler is
 * replaced, so any link an action opens is collected as a string instead of launched. Several
 * tests then edit the document without refilling the list, to check that a row acts on the entry
 * it showed and not on whatever now stands at its position.
 */
#include "presentation/SearchResultActions.h"

#include "presentation/NamedControls.h"
#include "presentation/SearchResultLists.h"

#include "platform/DesktopServices.h"
#include "platform/WebBrowser.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

// Under treva the gloss and the two questions are rows, while the comment node is not. Under
// internet, dictcc has a url but no hits, and nourl has neither; the Dictionary row numbers used
// below depend on that. The web results hold one http link, one file link and one address with
// spaces and no scheme, and the yahoo engine has an empty url.
const char* const Results =
    "<question><term>house</term><search_results>"
    "<treva>"
    "<gloss><source_lang>eng</source_lang><target_lang>deu</target_lang><term_gloss>house</term_gloss>"
    "<answer_term_gloss>Haus</answer_term_gloss><charset_gloss>utf-16</charset_gloss></gloss>"
    "<!-- a comment counts for nothing -->"
    "<question><term>big house</term></question>"
    "<question><term>house boat</term></question>"
    "</treva>"
    "<internet>"
    "<leo charset=\"utf-16\" url=\"http://dict.leo.example/house\">"
    "<hit><source>house</source><translation>Haus</translation></hit>"
    "<hit><translation type=\"noun\">Gebäude</translation></hit>"
    "<hit><source>to house</source></hit>"
    "</leo>"
    "<dictcc url=\"http://dict.cc.example/?s=house\"/>"
    "<nourl/>"
    "<beolingus url=\"http://beo.example/house\"><hit><source>house</source></hit></beolingus>"
    "<plain><hit><source>house</source></hit></plain>"
    "</internet>"
    "<internet_search><results>"
    "<r><title>House</title><link>http://a.example/house</link></r>"
    "<r><title>Passwords</title><link>file:///etc/passwd</link></r>"
    "<r><title>Home</title><link> www.home.example </link></r>"
    "</results><engines><google url=\"http://google.example/?q=house\"/><yahoo url=\"\"/></engines>"
    "</internet_search>"
    "</search_results></question>";

class SearchResultActionsTest : public TrevaTest {
protected:
    // The document is parsed again for every test, so each test starts from the unchanged fixture
    // no matter what earlier tests deleted.
    void SetUp() override {
        TrevaTest::SetUp();
        doc = Xml(Results);
        question = doc.documentElement();
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    // The handler's lambda captures this, so it is cleared here; otherwise a later call could
    // write into the list of a destroyed fixture.
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        TrevaTest::TearDown();
    }

    // The order matches the four list arguments of FillSearchResultLists, because rows uses a Kind
    // value as an index into that argument array.
    enum Kind { Service, Dictionary, Links, Engines };

    // The list of one kind of the question's results as a view fills it, `selected` selected
    // (-1: none).
    void rows(Kind kind, int selected) {
        list.setColumnCount(2);
        // Only the slot of the wanted kind points at the list; the other three stay null.
        QTreeWidget* lists[4] = {};
        lists[kind] = &list;
        FillSearchResultLists(question.firstChildElement("term").text(), node("search_results/treva"),
                              node("search_results/internet"), node("search_results/internet_search"),
                              lists[0], lists[1], lists[2], lists[3]);
        // The same list is refilled many times in one test, so the earlier selection is cleared
        // before the new current row is set.
        list.clearSelection();
        if (selected >= 0)
            list.setCurrentItem(list.topLevelItem(selected));
        else
            list.setCurrentItem(nullptr);
    }

    // The path is resolved against the current question element each time, so it follows the
    // element that SetUp or a case loop assigned last.
    QDomElement node(const QString& path) { return DOM_XML_parser::GetXMLNode(question, path); }
    QStringList childNames(const QString& path) {
        QStringList names;
        for (QDomElement e = node(path).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.tagName();
        return names;
    }
    // Each hit becomes "source|translation", and a missing child gives an empty side; for example
    // leo's second hit, which has no source, gives "|Gebäude".
    QStringList hitSources(const QString& engine) {
        QStringList sources;
        for (QDomElement e = node("search_results/internet/" + engine).firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            sources << e.firstChildElement("source").text() + "|" + e.firstChildElement("translation").text();
        return sources;
    }

    FakeMainWindow main;
    QDomDocument doc;
    QDomElement question;
    QTreeWidget list;
    QStringList opened;
};

// Service row 0 is the gloss, so row 1 is the "big house" question.
TEST_F(SearchResultActionsTest, ServiceHitDetailsOpenTheRowsOwnHit) {
    rows(Service, 1);
    QWidget button;
    ShowServiceHitDetails(main, &button, &list, doc, node("search_results/treva"));
    ASSERT_EQ(main.dialogs.historyDetails.size(), 1);
    const HistoryQuestionDetailsMembers& members = main.dialogs.historyDetails[0];
    EXPECT_EQ(members.Mode, 3);
    EXPECT_EQ(members.ActiveQuestionNode.firstChildElement("term").text(), "big house");
    EXPECT_EQ(members.SourceDOM, doc);
    EXPECT_FALSE(members.CommandButton_GradeThisAnswer);
    EXPECT_FALSE(members.CommandButton_SendRebuttal);
    EXPECT_TRUE(members.CommandButton_SendReview);

    // Neither an unselected list nor a null service node opens a second dialog.
    rows(Service, -1);
    ShowServiceHitDetails(main, &button, &list, doc, node("search_results/treva"));
    ShowServiceHitDetails(main, &button, &list, doc, QDomElement());
    EXPECT_EQ(main.dialogs.historyDetails.size(), 1);
}

// A deletion removes the row's entry and tells every view of the question, which lists anew what
// is left (the window's views: ViewsAfterChangesTest).
TEST_F(SearchResultActionsTest, DeletingEntriesRemovesTheNodeAndTellsTheViews) {
    // Deleting row 1 removes "big house" and leaves the gloss and "house boat"; the question is
    // reported as changed exactly once.
    rows(Service, 1);
    DeleteServiceHit(main, &list, question);
    EXPECT_EQ(childNames("search_results/treva"), QStringList({"gloss", "question"}));
    EXPECT_EQ(node("search_results/treva").lastChildElement().text(), "house boat");
    EXPECT_EQ(main.changed, QList<QDomElement>({question}));

    // Links row 2 is the "Home" result, so three results become two.
    rows(Links, 2);
    DeleteWebResult(main, &list, question);
    EXPECT_EQ(childNames("search_results/internet_search/results").size(), 2);

    // Engines row 0 is google, and yahoo stays even though its url is empty.
    rows(Engines, 0);
    DeleteSearchEngineEntry(main, &list, question);
    EXPECT_EQ(childNames("search_results/internet_search/engines"), QStringList({"yahoo"}));
    EXPECT_EQ(main.changed.size(), 3);

    // Nothing without a selection or a question.
    rows(Service, -1);
    DeleteServiceHit(main, &list, question);
    rows(Service, 0);
    DeleteServiceHit(main, &list, QDomElement());
    // The two calls without a selection or without a question leave both the children and the
    // change count as they were.
    EXPECT_EQ(childNames("search_results/treva").size(), 2);
    EXPECT_EQ(main.changed.size(), 3);
}

// A list that has not yet shown a change made elsewhere: each row still acts on the entry it
// shows, never on the entry that now stands at its position.
TEST_F(SearchResultActionsTest, ARowOfAListNotShownAnewActsOnItsOwnEntry) {
    rows(Links, 1);
    QDomElement results = node("search_results/internet_search/results");
    // The element is removed straight from the DOM and the list is not refilled, so every row
    // still refers to the entry it was built from.
    results.removeChild(results.firstChildElement()); // "House", gone in another view

    // Row 1 shows "Passwords", which now stands first.
    DeleteWebResult(main, &list, question);
    QStringList titles;
    for (QDomElement r = results.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        titles << r.firstChildElement("title").text();
    // Only "Home" is left, so the call deleted "Passwords", the entry row 1 showed, and not
    // "Home", which now stands at index 1.
    EXPECT_EQ(titles, QStringList({"Home"}));

    // The rows of the entries that went act on nothing.
    NamedControls::SelectRow(&list, 1);
    DeleteWebResult(main, &list, question);
    NamedControls::SelectRow(&list, 0);
    DeleteWebResult(main, &list, question);
    EXPECT_EQ(results.childNodes().size(), 1);
    {
        // Yes is answered to any prompt, so the empty opened list shows that nothing was resolved
        // at all, not that the user declined.
        ModalAnswer yes(QMessageBox::Yes);
        ViewWebResultInBrowser(&list, question);
    }
    EXPECT_TRUE(opened.isEmpty());

    // The dictionary rows alike: the row of leo's third hit removes that hit.
    rows(Dictionary, 2);
    QDomElement leo = node("search_results/internet/leo");
    leo.removeChild(leo.firstChildElement());
    DeleteDictionaryHit(main, &list, question);
    EXPECT_EQ(hitSources("leo"), QStringList({"|Gebäude"}));
}

// The details and the link browser of such a row start at the entry the row shows, not at the
// entry that now stands at the row's number; a row whose entry went starts them at none.
TEST_F(SearchResultActionsTest, TheViewersOfARowNotShownAnewStartAtItsOwnEntry) {
    const auto removeFirst = [this](const QString& path) {
        QDomElement parent = node(path);
        parent.removeChild(parent.firstChildElement());
    };
    // Each case names the list kind, the selected row and the node whose first child is removed
    // after filling, along with the action and the StartIndex it should record; -1 means no
    // starting entry.
    const struct {
        const char* name;
        Kind kind;
        int row;
        const char* goneFirst; // the entry that goes before the row is acted on
        void (*open)(PresentationWindow&, QWidget*, const QDomElement&);
        int start;
    } cases[] = {
        {"web link", Links, 2, "search_results/internet_search/results", &ShowWebResultsInMiniBrowser, 1},
        {"web link gone", Links, 0, "search_results/internet_search/results", &ShowWebResultsInMiniBrowser,
         -1},
        {"engine", Engines, 1, "search_results/internet_search/engines", &ShowSearchEnginesInMiniBrowser, 0},
        {"dictionary hit", Dictionary, 2, "search_results/internet/leo", &ShowDictionaryHitDetails, 1},
        {"dictionary hit gone", Dictionary, 0, "search_results/internet/leo", &ShowDictionaryHitDetails, -1},
        {"engine row of the dictionaries", Dictionary, 3, "search_results/internet/leo",
         &ShowDictionaryHitDetails, 2},
        {"dictionary hit in the link browser", Dictionary, 4, "search_results/internet",
         &ShowDictionaryHitsInMiniBrowser, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case removes a node, so each one reparses the document and rebuilds the list.
        doc = Xml(Results);
        question = doc.documentElement();
        rows(c.kind, c.row);
        // The row's entry is taken before the removal so that it can be compared with the hit
        // found at the recorded start index.
        const QDomNode shown = RowEntry(&list, c.row);
        removeFirst(c.goneFirst);
        main.dialogs.miniBrowsers.clear();
        main.dialogs.translationResults.clear();
        c.open(main, &list, question);
        // Dictionary details record a translationResults dialog, and every other action records a
        // miniBrowsers dialog.
        if (c.open == &ShowDictionaryHitDetails) {
            ASSERT_EQ(main.dialogs.translationResults.size(), 1);
            EXPECT_EQ(main.dialogs.translationResults[0].StartIndex, c.start);
            if (c.start >= 0) {
                // DictionaryHits holds the hits built by the last details call. In "dictionary
                // hit", row 2 was leo's third hit, which after the removal is hit 1.
                EXPECT_TRUE(DictionaryHits().at(c.start).Entry == shown);
            }
        } else {
            ASSERT_EQ(main.dialogs.miniBrowsers.size(), 1);
            EXPECT_EQ(main.dialogs.miniBrowsers[0].StartIndex, c.start);
        }
    }
}

TEST_F(SearchResultActionsTest, DeletingDictionaryHits) {
    // Rows: leo 0-2, dictcc 3, beolingus 4, plain 5.
    rows(Dictionary, 1);
    DeleteDictionaryHit(main, &list, question);
    EXPECT_EQ(hitSources("leo"), QStringList({"house|Haus", "to house|"}));

    // Rows now: leo 0-1, dictcc 2, beolingus 3, plain 4.
    rows(Dictionary, 2);
    DeleteDictionaryHit(main, &list, question);
    EXPECT_EQ(childNames("search_results/internet"), QStringList({"leo", "nourl", "beolingus", "plain"}));

    // The only hit of an engine with a url takes the engine along.
    rows(Dictionary, 2);
    DeleteDictionaryHit(main, &list, question);
    EXPECT_EQ(childNames("search_results/internet"), QStringList({"leo", "nourl", "plain"}));

    // Without a url only the hit goes.
    rows(Dictionary, 2);
    DeleteDictionaryHit(main, &list, question);
    EXPECT_EQ(childNames("search_results/internet"), QStringList({"leo", "nourl", "plain"}));
    EXPECT_TRUE(hitSources("plain").isEmpty());
    EXPECT_EQ(main.changed.size(), 4);
}

TEST_F(SearchResultActionsTest, DictionaryDetailsTexts) {
    // In an unchanged document, row 4 (beolingus) maps straight to hit 4.
    rows(Dictionary, 4);
    ShowDictionaryHitDetails(main, &list, question);
    ASSERT_EQ(main.dialogs.translationResults.size(), 1);
    EXPECT_EQ(main.dialogs.translationResults[0].StartIndex, 4);
    const QList<DictionaryHit>& hits = DictionaryHits();
    // Six hits: leo's three, one for dictcc without hits, one for beolingus and one for plain; the
    // engine names are the tag names with a capital first letter.
    ASSERT_EQ(hits.size(), 6);
    EXPECT_EQ(hits[0].Engine, "Leo");
    EXPECT_EQ(hits[0].URL, "http://dict.leo.example/house");
    EXPECT_EQ(hits[0].Text, "SOURCE: \r\rhouse\r\r\rTRANSLATION: \r\rHaus");
    // A hit without a source starts with the capitalised type in brackets, and a hit without a
    // translation ends after the source block.
    EXPECT_EQ(hits[1].Text, " [Type: Noun] \r\rGebäude");
    EXPECT_EQ(hits[2].Text, "SOURCE: \r\rto house\r\r");
    EXPECT_EQ(hits[3].Engine, "Dictcc");
    EXPECT_EQ(hits[3].Text, "");
    EXPECT_EQ(hits[4].Engine, "Beolingus");
    EXPECT_EQ(hits[5].URL, "");

    // Even a null internet element yields one hit.
    EXPECT_EQ(BuildDictionaryHits(QDomElement()).size(), 1);
    const QDomDocument typed = Xml("<internet><e url=\"u\"><hit><source>a</source>"
                                   "<translation type=\"verb\">b</translation></hit></e></internet>");
    EXPECT_EQ(BuildDictionaryHits(typed.documentElement())[0].Text,
              "SOURCE: \r\ra\r\r\rTRANSLATION [Verb]: \r\rb");
}

TEST_F(SearchResultActionsTest, ViewingAsksFirstAndOpensOnlyOnYes) {
    rows(Dictionary, 2);
    // No and Cancel both count as declining; the question is asked and its text checked on each
    // call.
    for (const auto button : {QMessageBox::No, QMessageBox::Cancel}) {
        ModalAnswer box(button);
        ViewDictionaryHitInBrowser(&list, question);
        EXPECT_TRUE(box.answered());
        EXPECT_EQ(box.text(), "Do you want to view the selected search result in the Internet browser?");
    }
    EXPECT_TRUE(opened.isEmpty());

    {
        ModalAnswer yes(QMessageBox::Yes);
        ViewDictionaryHitInBrowser(&list, question); // a hit of leo opens leo's page
    }
    {
        // Row 3 is dictcc, which has no hits but still opens its own url.
        rows(Dictionary, 3);
        ModalAnswer yes(QMessageBox::Yes);
        ViewDictionaryHitInBrowser(&list, question);
    }
    {
        rows(Engines, 0);
        ModalAnswer yes(QMessageBox::Yes);
        ViewSearchEngineInBrowser(&list, question);
    }
    // The opened links follow the order of the calls: leo's page for a leo hit, dictcc's url, then
    // google's url.
    EXPECT_EQ(opened, QStringList({"http://dict.leo.example/house", "http://dict.cc.example/?s=house",
                                   "http://google.example/?q=house"}));
}

TEST_F(SearchResultActionsTest, WebLinksGoOnlyThroughTheAllowListTrimmed) {
    // Row 1 is the file link. Two boxes appear, the confirmation and then a notice naming the
    // address, and the link is not opened.
    rows(Links, 1);
    {
        // What is no web page is not opened; the user is told which address it was.
        MessageBoxRecorder boxes(QMessageBox::Yes);
        ViewWebResultInBrowser(&list, question);
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[1].contains("file:///etc/passwd")) << boxes.texts[1].toStdString();
    }
    rows(Links, 2);
    {
        ModalAnswer yes(QMessageBox::Yes);
        ViewWebResultInBrowser(&list, question);
    }
    EXPECT_EQ(opened, QStringList({"http://www.home.example/"}));
}

// The link browser lists every engine once, the hit list every hit and an engine without hits
// only when it has a "url": a dictionary row starts the browser at its own engine.
TEST_F(SearchResultActionsTest, TheLinkBrowserOfDictionaryHitsStartsAtTheRowsEngine) {
    const struct {
        int row;
        int start;
    } cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, 1}, {4, 3}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        rows(Dictionary, c.row);
        main.dialogs.miniBrowsers.clear();
        ShowDictionaryHitsInMiniBrowser(main, &list, question);
        ASSERT_EQ(main.dialogs.miniBrowsers.size(), 1);
        EXPECT_EQ(main.dialogs.miniBrowsers[0].StartIndex, c.start);
    }
}

TEST_F(SearchResultActionsTest, MiniBrowserGetsItsNodesAndTheRow) {
    // Without a selection the browser still opens, starting at -1, with the results node set and
    // no engines node.
    rows(Links, -1);
    ShowWebResultsInMiniBrowser(main, &list, question);
    rows(Dictionary, 2);
    ShowDictionaryHitsInMiniBrowser(main, &list, question);
    rows(Engines, 1);
    ShowSearchEnginesInMiniBrowser(main, &list, question);
    ASSERT_EQ(main.dialogs.miniBrowsers.size(), 3);
    EXPECT_EQ(main.dialogs.miniBrowsers[0].StartIndex, -1);
    EXPECT_EQ(main.dialogs.miniBrowsers[0].ResultsNode, node("search_results/internet_search/results"));
    EXPECT_TRUE(main.dialogs.miniBrowsers[0].EnginesNode.isNull());
    // The hit list's row 2 is the third hit of the first engine.
    EXPECT_EQ(main.dialogs.miniBrowsers[1].StartIndex, 0);
    EXPECT_EQ(main.dialogs.miniBrowsers[1].EnginesNode, node("search_results/internet"));
    EXPECT_EQ(main.dialogs.miniBrowsers[2].EnginesNode, node("search_results/internet_search/engines"));
    // Every opening uses the one browser control of the window.
    EXPECT_EQ(main.findChildren<WebBrowser*>().size(), 1);

    // Neither a question without search results nor a list emptied by clear() opens another
    // browser.
    const QDomDocument bare = Xml("<question><term>x</term></question>");
    ShowWebResultsInMiniBrowser(main, &list, bare.documentElement());
    list.clear();
    ShowSearchEnginesInMiniBrowser(main, &list, question);
    EXPECT_EQ(main.dialogs.miniBrowsers.size(), 3);
}

} // namespace
