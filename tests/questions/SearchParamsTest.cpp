/*
 * Tests the SearchParams dialog, where the user picks which searches run and with what options.
 * FakeWindow stands in for the main window: it says which engine keys the program knows and names
 * resource and engine types. It also records the searches started, the catalogue files reported
 * changed, and whether the dialog was still visible at a search. The fixture builds three
 * documents (a translation-resource catalogue by language pair, a search-engine catalogue and a
 * question), and Open hands them to the dialog in the order an opener uses before showing it. The
 * tests click through Click, which first turns to the control's tab page. They read the outcome
 * from the controls, from the "Search" settings through Setting, and from the catalogues'
 * "selected" flags through Selected.
 */
#include "questions/SearchParams.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window as the dialog sees it: engines known by name, and the searches started.
class FakeWindow : public SearchParamsWindow, public DialogHost {
public:
    // Translation engine keys are compared case-insensitively, so the catalogue's "Google" and
    // "LEO" are known.
    bool TranslationEngineKnown(const QString& key) override {
        return key.compare("google", Qt::CaseInsensitive) == 0 ||
               key.compare("leo", Qt::CaseInsensitive) == 0;
    }
    // Search engine keys must match exactly. "altavista" is not among them, so the dialog does not
    // list it.
    bool SearchEngineKnown(const QString& key) override {
        return QStringList{"google", "aol", "metacrawler", "yahoo"}.contains(key);
    }
    // Only "MT" has a type name; every other type shows an empty second column, as "DIC" and "GLO"
    // do in the rows.
    QString ResourceTypeName(const QString& type) override {
        return type == "MT" ? "Machine translation" : "";
    }
    QString EngineTypeName(const QString& type) override {
        return type == "meta" ? "Meta search engine" : "";
    }
    // The batch tests set this. With single mode off, 2 restricts the dialog to the service, while
    // 1 does not.
    int SearchedNewQuestionCount() const override { return searched; }
    QString HelpButtonCaption() const override { return "Help!"; }
    // Records the three flags as digits in the order single, toAnswer, direct, so "100" is a
    // single search. It also notes whether the dialog was still shown at that moment.
    void Search(bool single, bool toAnswer, bool direct) override {
        searches << QString("%1%2%3").arg(single).arg(toAnswer).arg(direct);
        dialogVisibleAtSearch = dialog && dialog->isVisible();
    }
    void ArchiveChanged(const QString& fileName) override { changed << fileName; }
    void SetCurrentDialogName(const QString& name) override { dialogName = name; }

    int searched = 0;
    QStringList searches;
    QStringList changed; // the archives reported changed
    // A QPointer, because Open destroys the previous dialog, and the pointer then turns null
    // instead of dangling.
    QPointer<QWidget> dialog;
    // Starts true, so a test expecting false passes only if Search ran while the dialog was
    // hidden.
    bool dialogVisibleAtSearch = true;
    QString dialogName;
};

QString Setting(const char* key) {
    return Variables::GetSetting(Variables::SettingText, "Search", key, "<none>").toString();
}

class SearchParamsTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        QDomDocument doc;
        // In the translation catalogue, the body holds the source language, then the target
        // language, then one element per resource with its type and an optional "selected" flag.
        // The "scc/scr" pair is read by the Serbian and Croatian test.
        ASSERT_TRUE(translation.setContent(QString(
            "<treva><header><version>1.84</version></header><body>"
            "<deu><eng><Google type='MT'/><LEO type='DIC' selected='0'/><Eurolex type='GLO'/></eng></deu>"
            "<scc><scr><Google type='MT' selected='0'/></scr></scc>"
            "</body></treva>")));
        // The search engines sit directly under the body: aol starts unselected, and FakeWindow
        // does not know altavista.
        ASSERT_TRUE(search.setContent(QString("<treva><body><google type='engine'/><altavista type='engine'/>"
                                              "<aol type='engine' selected='0'/><metacrawler type='meta'/>"
                                              "</body></treva>")));
        // A question from "deu" to "eng", which selects the "deu/eng" pair of the translation
        // catalogue.
        ASSERT_TRUE(question.setContent(
            QString("<question><term>Haus</term><source_lang>deu</source_lang><target_lang>eng</target_lang>"
                    "</question>")));
    }

    // Opens the dialog as an opener does, shown but not modal, so that the test can click in it.
    SearchParams& Open(bool single = true) {
        // Assigning a new dialog destroys the previous one, so a reference returned by an earlier
        // Open must not be used after the next Open.
        dialog = std::make_unique<SearchParams>(window, &window);
        // Lets FakeWindow::Search see whether this dialog is visible.
        window.dialog = dialog.get();
        dialog->QuestionNode = question.documentElement();
        dialog->TranslationEnginesNode = translation.documentElement().firstChildElement("body");
        dialog->SearchEnginesNode = search.documentElement().firstChildElement("body");
        // Mode and nodes are set before UserForm_Initialize, and both lists are filled after it.
        dialog->SingleMode = single;
        dialog->UserForm_Initialize();
        dialog->FillTranslationResourcesList();
        dialog->FillSearchEnginesList();
        dialog->show();
        return *dialog;
    }

    // Clicks a control, on its page: a control on a hidden page takes no clicks.
    void Click(QWidget* control) {
        // Walks up from the control through its parents. indexOf gives -1 for any widget that is
        // not a page, so only the page holding the control becomes current.
        for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
            if (const int page = dialog->MultiPage1->indexOf(w); page >= 0)
                dialog->MultiPage1->setCurrentIndex(page);
        }
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // One string per row: the shown name, the type name, the key, and "x" for a checked row or a
    // space otherwise. For example, "LEO||LEO| " is an unchecked dictionary without a type name.
    static QStringList Rows(const QTreeWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2) + "|" +
                        (row->checkState(0) == Qt::Checked ? "x" : " ");
        }
        return rows;
    }

    QString Selected(const QDomDocument& doc, const QString& path) {
        return DOM_XML_parser::GetXMLNode(doc.documentElement().firstChildElement("body"), path)
            .attribute("selected", "<none>");
    }

    FakeWindow window;
    QDomDocument translation;
    QDomDocument search;
    QDomDocument question;
    std::unique_ptr<SearchParams> dialog;
};

TEST_F(SearchParamsTest, OpensWithTheDefaultsWhenNothingIsStored) {
    SearchParams& d = Open();

    EXPECT_EQ(d.objectName(), "SearchParams");
    EXPECT_EQ(d.windowTitle(), "Search options");
    EXPECT_EQ(d.CommandButton_OK->text(), "Execute search");
    EXPECT_EQ(d.CommandButton_Help->text(), "Help!");
    EXPECT_EQ(d.MultiPage1->currentIndex(), 0);
    // Each box with its check and enabled state at opening. The web-search restriction and count
    // boxes are checked but disabled while the search-engine box is off.
    const struct {
        QCheckBox* box;
        bool checked;
        bool enabled;
    } boxes[] = {
        {d.CheckBox_Treva, true, true},
        {d.CheckBox_Edited, true, true},
        {d.CheckBox_Unedited, false, true},
        {d.CheckBox_ClosedOnly, true, true},
        {d.CheckBox_RestrictToField, true, true},
        {d.CheckBox_RestrictToLevel, false, true},
        {d.CheckBox_WholeWordsOnly, false, true},
        {d.CheckBox_CaseSensitive, false, true},
        {d.CheckBox_MinMatchValue, false, true},
        {d.CheckBox_Bidirectional, false, true},
        {d.CheckBox_LanguageResources, true, true},
        {d.CheckBox_LanguageResourcesBidirectional, false, true},
        {d.CheckBox_SearchEngines, false, true},
        {d.CheckBox_RestrictInternetSearchToLangs, true, false},
        {d.CheckBox_MaxNo, true, false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        EXPECT_EQ(b.box->isChecked(), b.checked);
        EXPECT_EQ(b.box->isEnabled(), b.enabled);
    }
    // The match value and the count show their defaults, 30 and 20, and stay disabled while their
    // boxes are off.
    EXPECT_EQ(d.TextBox_MinMatchValue->text(), "30");
    EXPECT_FALSE(d.TextBox_MinMatchValue->isEnabled());
    EXPECT_EQ(d.TextBox_MaxNo->text(), "20");
    EXPECT_FALSE(d.TextBox_MaxNo->isEnabled());
    EXPECT_FALSE(d.ListBox_SearchEngines->isEnabled());
    EXPECT_TRUE(d.ListBox_LanguageResources->isEnabled());

    // A page whose search is on has U+221A and two spaces before its caption; a page whose search
    // is off starts with one space.
    EXPECT_EQ(d.MultiPage1->tabText(0), QString(QChar(0x221A)) + "  Treva ");
    EXPECT_EQ(d.MultiPage1->tabText(1), QString(QChar(0x221A)) + "  Language resources ");
    EXPECT_EQ(d.MultiPage1->tabText(2), " Search engines ");
}

TEST_F(SearchParamsTest, ClickRules) {
    // Each case starts from the defaults, clicks the boxes in order and checks the outcome.
    const struct {
        // The rows show these rules. The edited and unedited boxes cannot both be unchecked. The
        // bidirectional box is enabled while the edited box is checked and disabled otherwise, and
        // turning the service off disables its other options but not that box. The match-value
        // text box follows its check box. The both-languages box follows the language restriction,
        // whether or not the engines are on.
        const char* name;
        QStringList clicks;
        QStringList checked;
        QStringList unchecked;
        QStringList enabled;
        QStringList disabled;
    } cases[] = {
        {"the only kind of questions cannot be unchecked",
         {"CheckBox_Edited"},
         {"CheckBox_Edited"},
         {"CheckBox_Unedited"},
         {"CheckBox_Bidirectional"},
         {}},
        {"both kinds can be checked, then either unchecked",
         {"CheckBox_Unedited", "CheckBox_Edited"},
         {"CheckBox_Unedited"},
         {"CheckBox_Edited"},
         {},
         {"CheckBox_Bidirectional"}},
        {"the unedited box comes back too",
         {"CheckBox_Unedited", "CheckBox_Edited", "CheckBox_Unedited"},
         {"CheckBox_Unedited"},
         {"CheckBox_Edited"},
         {},
         {}},
        {"service off: the bidirectional box follows the edited box",
         {"CheckBox_Treva"},
         {"CheckBox_Edited"},
         {"CheckBox_Treva"},
         {"CheckBox_Bidirectional"},
         {"CheckBox_Edited", "CheckBox_Unedited", "CheckBox_ClosedOnly", "CheckBox_RestrictToField",
          "CheckBox_RestrictToLevel", "CheckBox_WholeWordsOnly", "CheckBox_CaseSensitive",
          "CheckBox_MinMatchValue", "TextBox_MinMatchValue"}},
        {"the match value box follows its check box, service on or off",
         {"CheckBox_MinMatchValue", "CheckBox_Treva"},
         {"CheckBox_MinMatchValue"},
         {"CheckBox_Treva"},
         {"TextBox_MinMatchValue"},
         {"CheckBox_MinMatchValue"}},
        {"search engines on",
         {"CheckBox_SearchEngines"},
         {"CheckBox_SearchEngines"},
         {},
         {"ListBox_SearchEngines", "CheckBox_RestrictInternetSearchToLangs", "CheckBox_MaxNo",
          "TextBox_MaxNo", "CheckBox_RestrictInternetSearchToLangsBoth"},
         {}},
        {"search engines off again: the companion of the language restriction stays",
         {"CheckBox_SearchEngines", "CheckBox_SearchEngines"},
         {"CheckBox_RestrictInternetSearchToLangs"},
         {"CheckBox_SearchEngines"},
         {"CheckBox_RestrictInternetSearchToLangsBoth"},
         {"ListBox_SearchEngines", "CheckBox_RestrictInternetSearchToLangs", "CheckBox_MaxNo",
          "TextBox_MaxNo"}},
        {"no language restriction: no both-languages option",
         {"CheckBox_SearchEngines", "CheckBox_RestrictInternetSearchToLangs"},
         {},
         {"CheckBox_RestrictInternetSearchToLangs"},
         {},
         {"CheckBox_RestrictInternetSearchToLangsBoth"}},
        {"resources off: list off, the bidirectional option stays",
         {"CheckBox_LanguageResources"},
         {},
         {"CheckBox_LanguageResources"},
         {"CheckBox_LanguageResourcesBidirectional"},
         {"ListBox_LanguageResources"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so each case starts from the defaults.
        SearchParams& d = Open();
        // findChild looks controls up by object name, so every name in the rows must be a
        // control's objectName.
        for (const QString& name : c.clicks)
            Click(d.findChild<QWidget*>(name));
        for (const QString& name : c.checked)
            EXPECT_TRUE(d.findChild<QCheckBox*>(name)->isChecked()) << name.toStdString();
        for (const QString& name : c.unchecked)
            EXPECT_FALSE(d.findChild<QCheckBox*>(name)->isChecked()) << name.toStdString();
        for (const QString& name : c.enabled)
            EXPECT_TRUE(d.findChild<QWidget*>(name)->isEnabled()) << name.toStdString();
        for (const QString& name : c.disabled)
            EXPECT_FALSE(d.findChild<QWidget*>(name)->isEnabled()) << name.toStdString();
    }
}

// Turning a search off drops the mark from its page's caption, and turning one on adds it.
TEST_F(SearchParamsTest, PageCaptionsCarryTheMarkOfTheirSearch) {
    SearchParams& d = Open();
    Click(d.CheckBox_Treva);
    Click(d.CheckBox_SearchEngines);
    EXPECT_EQ(d.MultiPage1->tabText(0), " Treva");
    EXPECT_EQ(d.MultiPage1->tabText(2), QString(QChar(0x221A)) + "  Search engines");
    Click(d.CheckBox_LanguageResources);
    EXPECT_EQ(d.MultiPage1->tabText(1), " Language resources");
}

TEST_F(SearchParamsTest, EngineListsShowTheCataloguesOfThePair) {
    SearchParams& d = Open();

    // Known to the program by key, or answered by the service; "selected" 0 unchecked.
    EXPECT_EQ(Rows(d.ListBox_LanguageResources),
              QStringList(
                  {"Google|Machine translation|Google|x", "LEO||LEO| ", "Eurolex (via Morvane)||Eurolex|x"}));
    // An engine the program cannot ask is not listed; two engines take no languages.
    EXPECT_EQ(Rows(d.ListBox_SearchEngines),
              QStringList({"Google||google|x", "Aol (no languages)||aol| ",
                           "Metacrawler (no languages)|Meta search engine|metacrawler|x"}));
    // The dialog holds the search catalogue's body as EngineListNode.
    EXPECT_EQ(d.EngineListNode, search.documentElement().firstChildElement("body"));
}

// An engine the service lists under a name of a megabyte shows its first part and "…" in its row,
// which it would hold for seconds; the member's choice is still stored under its whole name.
// Three times the bound first: without the bound the test stops there.
TEST_F(SearchParamsTest, AnEngineNamedByAMegabyteShowsItsFirstPart) {
    // First three times LineBound, then a megabyte. The name is "e" followed by x's up to the
    // given size.
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const QString name = "e" + QString("x").repeated(size - 1);
        QDomElement pair = translation.documentElement()
                               .firstChildElement("body")
                               .firstChildElement("deu")
                               .firstChildElement("eng");
        // Appended last, so its row is the fourth. Its "selected" flag of 0 makes it start
        // unchecked, so a stored "1" can come only from the check made below.
        pair.appendChild(translation.createElement(name)).toElement().setAttribute("selected", "0");
        SearchParams& d = Open();
        ASSERT_EQ(d.ListBox_LanguageResources->topLevelItemCount(), 4);
        const QString shown = d.ListBox_LanguageResources->topLevelItem(3)->text(0);
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(shown == "E" + name.mid(1, ShownText::LineBound - 1) + QChar(0x2026)) << shown.size();
        d.ListBox_LanguageResources->topLevelItem(3)->setCheckState(0, Qt::Checked);
        Click(d.CommandButton_OK);
        // The check is found under the whole name, not the shortened one.
        EXPECT_EQ(Selected(translation, "deu/eng/" + name), "1");
        // Removed again, so the next size starts from the three catalogue rows.
        pair.removeChild(pair.lastChildElement());
    }
}

// The service names its engines, and a name with a dot in it ("dict.cc") is a name: the member's
// choice of it is stored in its own entry and read back from it, and no other entry appears.
TEST_F(SearchParamsTest, AnEngineNamedWithADotKeepsTheMembersChoiceInItsOwnEntry) {
    QDomElement pair =
        translation.documentElement().firstChildElement("body").firstChildElement("deu").firstChildElement(
            "eng");
    // "dict.cc" has no "selected" flag, so it is listed checked. Its type "DIC" has no type name.
    pair.appendChild(translation.createElement("dict.cc")).toElement().setAttribute("type", "DIC");
    // Lists each child of the pair as name=flag, with "-" for no flag, to show which entries exist
    // after OK.
    const auto entries = [&pair] {
        QStringList names;
        for (QDomElement e = pair.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.tagName() + "=" + e.attribute("selected", "-");
        return names;
    };
    {
        // The block ends the use of d before the second Open replaces its dialog.
        SearchParams& d = Open();
        ASSERT_EQ(Rows(d.ListBox_LanguageResources).value(3), "Dict.cc (via Morvane)||dict.cc|x");
        d.ListBox_LanguageResources->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
        Click(d.CommandButton_OK);
    }
    // OK writes the flag of every listed row, so entries that had no flag now have one, and the
    // dot makes no nested entry.
    EXPECT_EQ(entries(), QStringList({"Google=1", "LEO=0", "Eurolex=1", "dict.cc=0"}));
    SearchParams& again = Open();
    EXPECT_EQ(Rows(again.ListBox_LanguageResources).value(3), "Dict.cc (via Morvane)||dict.cc| ");
    EXPECT_EQ(again.ListBox_LanguageResources->topLevelItemCount(), 4);
}

TEST_F(SearchParamsTest, CodesOfSerbianAndCroatianAreFiledUnderTheirCatalogueCodes) {
    // With these codes the dialog lists the "scc/scr" pair, whose Google entry starts unchecked.
    DOM_XML_parser::SetXMLValue(question, question.documentElement(), "source_lang", 0, "...");
    DOM_XML_parser::SetXMLValue(question, question.documentElement(), "target_lang", 0, ".cr");
    SearchParams& d = Open();
    ASSERT_EQ(Rows(d.ListBox_LanguageResources), QStringList({"Google|Machine translation|Google| "}));

    d.ListBox_LanguageResources->topLevelItem(0)->setCheckState(0, Qt::Checked);
    Click(d.CommandButton_OK);

    EXPECT_EQ(Selected(translation, "scc/scr/Google"), "1");
}

TEST_F(SearchParamsTest, AQuestionWithoutLanguagesListsNoResources) {
    // A question document with no content has no languages, so no resource row is listed.
    question = QDomDocument();
    SearchParams& d = Open();
    EXPECT_EQ(d.ListBox_LanguageResources->topLevelItemCount(), 0);
    // The search-engine list does not depend on the question: google, aol and metacrawler, without
    // the unknown altavista.
    EXPECT_EQ(d.ListBox_SearchEngines->topLevelItemCount(), 3);
}

TEST_F(SearchParamsTest, ChecksSurviveSwitchingTheirSearchOffAndOn) {
    SearchParams& d = Open();
    // The row checks are changed by hand before the resources box is turned off and on again.
    d.ListBox_LanguageResources->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    d.ListBox_LanguageResources->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const QStringList before = Rows(d.ListBox_LanguageResources);

    Click(d.CheckBox_LanguageResources);
    Click(d.CheckBox_LanguageResources);

    EXPECT_EQ(Rows(d.ListBox_LanguageResources), before);
    EXPECT_TRUE(d.ListBox_LanguageResources->isEnabled());
}

TEST_F(SearchParamsTest, OkStoresEveryOptionAndTheChecksThenSearches) {
    SearchParams& d = Open();
    // Turns on search engines, unedited questions, the level restriction, the match value and
    // bidirectional resources, and turns off the web-search language restriction, which starts
    // checked.
    for (QWidget* box :
         {static_cast<QWidget*>(d.CheckBox_SearchEngines), static_cast<QWidget*>(d.CheckBox_Unedited),
          static_cast<QWidget*>(d.CheckBox_RestrictToLevel), static_cast<QWidget*>(d.CheckBox_MinMatchValue),
          static_cast<QWidget*>(d.CheckBox_LanguageResourcesBidirectional),
          static_cast<QWidget*>(d.CheckBox_RestrictInternetSearchToLangs)})
        Click(box);
    d.TextBox_MinMatchValue->setText("45");
    d.TextBox_MaxNo->setText("35");
    // Eurolex is unchecked, and aol, which started unchecked, is checked.
    d.ListBox_LanguageResources->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    d.ListBox_SearchEngines->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Set after the clicks, because each Click turns to its control's page. This is the page
    // stored as MultiPageValue.
    d.MultiPage1->setCurrentIndex(2);

    Click(d.CommandButton_OK);

    // One single search, not to answer and not direct, started only after the dialog was hidden.
    EXPECT_EQ(window.searches, QStringList{"100"});
    EXPECT_FALSE(window.dialogVisibleAtSearch);
    const QStringList expected = {"MultiPageValue=2",
                                  "Internet=True",
                                  "InternetBidirectional=True",
                                  "InternetSearch=True",
                                  "InternetSearchRestrToLangs=False",
                                  "InternetSearchBothLangs=False",
                                  "InternetSearchRestrToMaxNo=True",
                                  "InternetSearchMaxNo=35",
                                  "Treva=True",
                                  "TrevaEdited=True",
                                  "TrevaUnedited=True",
                                  "TrevaClosedOnly=True",
                                  "TrevaRestrictToField=True",
                                  "TrevaRestrictToLevel=True",
                                  "TrevaWholeWordsOnly=False",
                                  "TrevaCaseSensitive=False",
                                  "TrevaMinMatchValueActive=True",
                                  "TrevaMinMatchValue=45",
                                  "TrevaBidirectional=False"};
    // Each key is read back from the "Search" section; booleans are stored as "True" or "False".
    for (const QString& pair : expected) {
        const QString key = pair.section('=', 0, 0);
        EXPECT_EQ(key + "=" + Setting(key.toLatin1().constData()), pair);
    }
    // Each listed row's check is written as a "selected" of 1 or 0.
    EXPECT_EQ(Selected(translation, "deu/eng/Google"), "1");
    EXPECT_EQ(Selected(translation, "deu/eng/LEO"), "0");
    EXPECT_EQ(Selected(translation, "deu/eng/Eurolex"), "0");
    EXPECT_EQ(Selected(search, "google"), "1");
    EXPECT_EQ(Selected(search, "aol"), "1");
    EXPECT_EQ(Selected(search, "metacrawler"), "1");
    // The engine the list did not show keeps what it had.
    EXPECT_EQ(Selected(search, "altavista"), "<none>");
    // Both catalogues reach their files within seconds.
    EXPECT_EQ(window.changed, QStringList({"TranslationEngines.xml", "InternetSearchEngines.xml"}));

    // The next opening shows what was stored.
    dialog.reset();
    SearchParams& again = Open();
    EXPECT_EQ(again.MultiPage1->currentIndex(), 2);
    EXPECT_TRUE(again.CheckBox_Unedited->isChecked());
    EXPECT_TRUE(again.CheckBox_SearchEngines->isChecked());
    EXPECT_FALSE(again.CheckBox_RestrictInternetSearchToLangs->isChecked());
    // Stored with the language restriction off, the both-languages box opens disabled.
    EXPECT_FALSE(again.CheckBox_RestrictInternetSearchToLangsBoth->isEnabled());
    EXPECT_EQ(again.TextBox_MinMatchValue->text(), "45");
    EXPECT_TRUE(again.TextBox_MinMatchValue->isEnabled());
    EXPECT_EQ(again.TextBox_MaxNo->text(), "35");
    EXPECT_EQ(Rows(again.ListBox_LanguageResources).last(), "Eurolex (via Morvane)||Eurolex| ");
}

// The search reads its options back from the settings: while the store refuses them the dialog
// tells it once, stays open with what the user chose and searches nothing.
TEST_F(SearchParamsTest, ARefusedStoreIsToldOnceAndTheDialogStaysOpenWithoutSearching) {
    SearchParams& d = Open();
    Click(d.CheckBox_SearchEngines);
    refuseSettingsWrites();
    {
        MessageBoxRecorder boxes;
        Click(d.CommandButton_OK);
        // Waits up to three seconds for the first message box. The further 100 ms gives a second
        // box time to appear, so the equality below proves the refusal was told only once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
        QTest::qWait(100);
        EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText())}));
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.CheckBox_SearchEngines->isChecked());
    EXPECT_TRUE(window.searches.isEmpty());

    // With writes taken again, the same OK stores the options, hides the dialog and starts the
    // search.
    allowSettingsWrites();
    Click(d.CommandButton_OK);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(window.searches, QStringList{"100"});
    EXPECT_EQ(Setting("InternetSearch"), "True");
}

// OK while the store refuses, then Cancel: the engines chosen reach no catalogue.
TEST_F(SearchParamsTest, ARefusedStoreFollowedByCancelLeavesTheEngineFlagsAsTheyWere) {
    SearchParams& d = Open();
    Click(d.CheckBox_SearchEngines);
    d.ListBox_LanguageResources->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    d.ListBox_SearchEngines->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    refuseSettingsWrites();
    {
        MessageBoxRecorder boxes;
        Click(d.CommandButton_OK);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
    }
    // The refused OK left the dialog open, so Cancel can still be clicked.
    ASSERT_TRUE(d.isVisible());
    allowSettingsWrites();
    Click(d.CommandButton_Cancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(window.searches.isEmpty());
    // After the refused OK and the Cancel, no "selected" flag was written and no catalogue was
    // reported changed.
    EXPECT_EQ(Selected(translation, "deu/eng/Google"), "<none>");
    EXPECT_EQ(Selected(translation, "deu/eng/LEO"), "0");
    EXPECT_EQ(Selected(search, "google"), "<none>");
    EXPECT_TRUE(window.changed.isEmpty());
}

TEST_F(SearchParamsTest, StoredValuesThatDoNotConvertGiveTheDefaults) {
    // 300 is out of the match-value range, "perhaps" is no boolean, and the dialog has no page 7.
    // Each falls back to its default: 30, checked, and the first page.
    EXPECT_TRUE(Variables::SaveSetting("Search", "TrevaMinMatchValue", "300"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "Treva", "perhaps"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "MultiPageValue", "7"));
    SearchParams& d = Open();
    EXPECT_EQ(d.TextBox_MinMatchValue->text(), "30");
    EXPECT_TRUE(d.CheckBox_Treva->isChecked());
    EXPECT_EQ(d.MultiPage1->currentIndex(), 0);
}

TEST_F(SearchParamsTest, OkWithoutAnActiveSearchStaysOpenAndStoresOnlyThePageAndTheWebOptions) {
    const struct {
        const char* name;
        QStringList clicks;
        // uncheckResources unchecks every resource row while leaving the resources box on.
        bool uncheckResources;
    } cases[] = {
        {"all three off", {"CheckBox_Treva", "CheckBox_LanguageResources"}, false},
        {"resources on, none checked", {"CheckBox_Treva"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchParams& d = Open();
        for (const QString& name : c.clicks)
            Click(d.findChild<QWidget*>(name));
        if (c.uncheckResources) {
            for (int i = 0; i < d.ListBox_LanguageResources->topLevelItemCount(); ++i)
                d.ListBox_LanguageResources->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        }
        d.TextBox_MaxNo->setText("7");
        d.MultiPage1->setCurrentIndex(1);

        // ModalAnswer is created before the click, so the message box shown during OK is answered
        // with Ok.
        ModalAnswer answer(QMessageBox::Ok);
        Click(d.CommandButton_OK);

        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.text(),
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "NoSearchActive")));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(window.searches.isEmpty());
        // The page and the web-search options are stored, the service and resource switches are
        // not, and no catalogue flag is written.
        EXPECT_EQ(Setting("MultiPageValue"), "1");
        EXPECT_EQ(Setting("InternetSearchMaxNo"), "7");
        EXPECT_EQ(Setting("InternetSearchRestrToLangs"), "True");
        EXPECT_EQ(Setting("Treva"), "<none>");
        EXPECT_EQ(Setting("Internet"), "<none>");
        EXPECT_EQ(Selected(translation, "deu/eng/Google"), "<none>");
    }
}

TEST_F(SearchParamsTest, CancelLeavesSettingsAndFlagsAsTheyWere) {
    SearchParams& d = Open();
    Click(d.CheckBox_Treva);
    d.ListBox_LanguageResources->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    Click(d.CommandButton_Cancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Setting("Treva"), "<none>");
    EXPECT_EQ(Setting("MultiPageValue"), "<none>");
    EXPECT_EQ(Selected(translation, "deu/eng/Google"), "<none>");
    EXPECT_TRUE(window.searches.isEmpty());
}

TEST_F(SearchParamsTest, ABatchOfQuestionsSearchesOnlyTheService) {
    // The web search is stored as on and two new questions were searched, so Open(false) shows the
    // batch message while it opens; ModalAnswer is therefore armed before Open.
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    window.searched = 2;
    ModalAnswer batch(QMessageBox::Ok);
    SearchParams& d = Open(false);

    EXPECT_TRUE(batch.answered());
    EXPECT_EQ(batch.text(),
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "BatchOnlyTreva")));
    for (QWidget* control :
         {static_cast<QWidget*>(d.CheckBox_LanguageResources),
          static_cast<QWidget*>(d.ListBox_LanguageResources), static_cast<QWidget*>(d.CheckBox_SearchEngines),
          static_cast<QWidget*>(d.ListBox_SearchEngines)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The values and the captions stay as stored.
    EXPECT_TRUE(d.CheckBox_SearchEngines->isChecked());
    EXPECT_TRUE(d.MultiPage1->tabText(2).startsWith(QChar(0x221A)));

    // With the service off nothing is left to search, whatever the lists hold.
    Click(d.CheckBox_Treva);
    ModalAnswer none(QMessageBox::Ok);
    Click(d.CommandButton_OK);
    EXPECT_TRUE(none.answered());
    EXPECT_EQ(none.text(),
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "NoSearchActive")));

    // The service on again: a list search.
    Click(d.CheckBox_Treva);
    Click(d.CommandButton_OK);
    // "000": neither single, nor to answer, nor direct.
    EXPECT_EQ(window.searches, QStringList{"000"});
}

TEST_F(SearchParamsTest, OneSelectedQuestionOrASingleSearchHasNoRestriction) {
    for (const bool single : {false, true}) {
        // Single mode off with one searched question, then single mode on with five: neither
        // restricts the dialog.
        window.searched = single ? 5 : 1;
        SearchParams& d = Open(single);
        EXPECT_TRUE(d.CheckBox_LanguageResources->isEnabled());
        EXPECT_TRUE(d.CheckBox_SearchEngines->isEnabled());
    }
}

TEST_F(SearchParamsTest, TypedNumbersAreCheckedWhenTheBoxIsLeft) {
    const struct {
        // Each row gives the box, the text typed, the text expected after leaving the box, whether
        // a message shows, and the numbers the message must hold as "min|max|default". From the
        // rows, a number out of range is clamped silently (0 to 1, 250 to 100, 100 to 99). A
        // non-number gives the default and a message naming the range and the default.
        const char* box;
        const char* typed;
        const char* expected;
        bool message;
        const char* bounds;
    } cases[] = {
        {"TextBox_MaxNo", "0", "1", false, ""},
        {"TextBox_MaxNo", "250", "100", false, ""},
        {"TextBox_MaxNo", "abc", "20", true, "1|100|20"},
        {"TextBox_MinMatchValue", "100", "99", false, ""},
        {"TextBox_MinMatchValue", "x", "30", true, "1|99|30"},
        {"TextBox_MinMatchValue", "55", "55", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        SearchParams& d = Open();
        // Both text boxes start disabled; the search-engine box enables the count and the
        // match-value box enables its value.
        Click(d.CheckBox_SearchEngines);
        Click(d.CheckBox_MinMatchValue);
        auto* box = d.findChild<QLineEdit*>(c.box);
        // The click gives the box focus, and selectAll makes the typed text replace the default.
        Click(box);
        box->selectAll();
        QTest::keyClicks(box, c.typed);

        ModalAnswer answer(QMessageBox::Ok);
        // editingFinished is emitted directly, as when the box is left.
        emit box->editingFinished();

        EXPECT_EQ(box->text(), c.expected);
        EXPECT_EQ(answer.answered(), c.message);
        if (c.message) {
            const QStringList bounds = QString(c.bounds).split('|');
            for (const QString& number : bounds)
                EXPECT_TRUE(answer.text().contains(number)) << answer.text().toStdString();
        }
    }
}

TEST_F(SearchParamsTest, F1OnAnyControlOpensTheHelpTopic) {
    HelpTopicRecorder help(programDir());
    SearchParams& d = Open();
    for (QWidget* control :
         {static_cast<QWidget*>(d.CheckBox_Treva), static_cast<QWidget*>(d.ListBox_SearchEngines),
          static_cast<QWidget*>(d.TextBox_MaxNo), static_cast<QWidget*>(&d)})
        QTest::keyClick(control, Qt::Key_F1);
    // Each of the four, the dialog itself included, opens help context 350.
    EXPECT_EQ(help.contexts, QList<int>({350, 350, 350, 350}));
}

TEST_F(SearchParamsTest, GermanCaptions) {
    // German menu texts; SetUp calls ResetState before every test, so this choice does not carry
    // into the next test.
    TextElements::SetCurrentMenuLanguage(1);
    SearchParams& d = Open();
    EXPECT_EQ(d.windowTitle(), TextElements::GetText(1, "Dialog_MorvTreva", "Title_SearchParams"));
    EXPECT_EQ(d.CheckBox_Edited->text(), TextElements::GetText(1, "Dialog_MorvTreva", "CheckBox_Edited"));
    // The mark and the spacing are the same in German; only the caption comes from TextElements.
    EXPECT_EQ(d.MultiPage1->tabText(1),
              QString(QChar(0x221A)) + "  " +
                  TextElements::GetText(1, "Dialog_MorvTreva", "LanguageResources") + " ");
}

} // namespace
