#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "presentation/CodeLabels.h"
#include "tests/mainwindow/WholeTexts.h"
#include "tests/support/ArchiveTest.h"
#include "tests/support/Grab.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key);
}

QString Shown(const char* key) {
    return ModalAnswer::asShown(OwnText(key));
}

QString Question(const QString& term, const QString& extra = QString(),
                 const QString& attributes = QString()) {
    return "<question" + attributes + "><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang>" + extra + "</question>";
}

class QuestionEntryWindow : public ArchiveTest {
protected:
    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    // The window started as the program starts it, with these new questions, and shown.
    TrevaMain& Start(const QString& newQuestions = QString()) {
        WriteArchive("NewQuestions.xml", newQuestions);
        EXPECT_TRUE(Variables::SaveSetting("General", "UserEmail", " asker@example.org "));
        // One window at a time: the add-ins find it by its receiver's name.
        main.reset();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    void ChooseLanguages(const QString& source, const QString& target) {
        main->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(source, main->ComboBox_SourceLang));
        main->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(target, main->ComboBox_TargetLang));
    }

    QString Entered(const char* field) const {
        return DOM_XML_parser::GetXMLValue(main->NewQuestionEnteredNode, field);
    }

    QStringList ListedTerms() const {
        QStringList terms;
        for (QDomElement q = main->NewQuestionsNode.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            terms << DOM_XML_parser::GetXMLValue(q, "term");
        return terms;
    }

    QStringList RowTerms() const {
        QStringList terms;
        for (int i = 0; i < main->ListBox_Questions->topLevelItemCount(); ++i)
            terms << main->ListBox_Questions->topLevelItem(i)->text(0);
        return terms;
    }

    QList<int> SelectedRows() const {
        QList<int> rows;
        for (int i = 0; i < main->ListBox_Questions->topLevelItemCount(); ++i)
            if (main->ListBox_Questions->topLevelItem(i)->isSelected())
                rows << i;
        return rows;
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTreeWidget* list = main->ListBox_Questions;
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    void TypeTerm(const QString& text) {
        main->TextBox_TermAsked->setFocus();
        QTest::keyClicks(main->TextBox_TermAsked, text);
    }

    void TypeContext(const QString& text) {
        main->TextBox_ContextAsked->setFocus();
        QTest::keyClicks(main->TextBox_ContextAsked, text);
    }

    // Two listed questions, the first ("hose", context "c") edited by typing: its term becomes
    // "house", its context "c of a cat"; nothing is saved yet.
    TrevaMain& EditFirstOfTwo() {
        TrevaMain& m = Start(Question("hose", "<context>c</context>") + Question("tree"));
        ClickRow(0);
        m.CommandButton_EditQuestion->click();
        m.TextBox_TermAsked->setFocus();
        m.TextBox_TermAsked->selectAll();
        QTest::keyClicks(m.TextBox_TermAsked, "house");
        m.TextBox_ContextAsked->setFocus();
        m.TextBox_ContextAsked->moveCursor(QTextCursor::End);
        QTest::keyClicks(m.TextBox_ContextAsked, " of a cat");
        return m;
    }

    static bool LooksLocked(QWidget* control) {
        return control->property("Locked").toBool() &&
               control->palette().color(QPalette::Base) == QColor(255, 255, 204);
    }

    std::unique_ptr<TrevaMain> main;
};

TEST_F(QuestionEntryWindow, FreshEntryIsEmptyWithItsButtonsDisabled) {
    TrevaMain& m = Start();
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_TRUE(m.TextBox_TermAsked->hasFocus());
    EXPECT_EQ(m.Frame_Question->title(), OwnText("Frame_QuestionEnter"));
    EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), OwnText("EnterContextHere"));
    EXPECT_EQ(m.TextBox_ContextAsked->palette().color(QPalette::Text), QColor(153, 0, 0));
    EXPECT_EQ(Entered("context"), "");
    EXPECT_TRUE(m.TextBox_SelectSourceLang->isVisible());
    EXPECT_FALSE(m.TextBox_SelectField->isVisible());
    for (QPushButton* button : {m.CommandButton_AddToList, m.CommandButton_SearchSingle,
                                m.CommandButton_QuickSearchSingle, m.CommandButton_SendQuestionsSingle})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(m.Image_Treva->isVisible());
    EXPECT_FALSE(m.MultiPage_ResultsAsk->isVisible());
    // The e-mail box is hidden: the settings page's address goes in as it stands.
    EXPECT_EQ(Entered("asker_email"), " asker@example.org ");
    EXPECT_EQ(Entered("level"), "pro");
    EXPECT_EQ(Entered("field"), "8");
}

TEST_F(QuestionEntryWindow, TermWithLanguagesCanBeSearchedAndWithContextSent) {
    TrevaMain& m = Start();
    TypeTerm("house");
    ChooseLanguages("eng", "deu");
    EXPECT_EQ(Entered("term"), "house");
    EXPECT_EQ(Entered("source_lang"), "eng");
    EXPECT_EQ(Entered("target_lang"), "deu");
    EXPECT_FALSE(m.TextBox_SelectSourceLang->isVisible());
    EXPECT_TRUE(m.CommandButton_AddToList->isEnabled());
    EXPECT_TRUE(m.CommandButton_SearchSingle->isEnabled());
    EXPECT_TRUE(m.CommandButton_QuickSearchSingle->isEnabled());
    EXPECT_FALSE(m.CommandButton_SendQuestionsSingle->isEnabled());

    TypeContext("  the place where one lives ");
    EXPECT_EQ(Entered("context"), "the place where one lives");
    EXPECT_TRUE(m.CommandButton_SendQuestionsSingle->isVisible());
    EXPECT_TRUE(m.CommandButton_SendQuestionsSingle->isEnabled());

    // The choices become the defaults of the next start.
    EXPECT_EQ(Variables::GetSetting(Variables::SettingInteger, "General", "LanguageIDOriginal", "-1").toInt(),
              Language::GetListLanguageLCID(0, m.ComboBox_SourceLang));
}

TEST_F(QuestionEntryWindow, ButtonsFollowEachIncompleteEntry) {
    struct Case {
        const char* name;
        QString term;
        QString source;
        QString target;
        QString context;
        bool add;
        bool send;
    };
    const Case cases[] = {
        {"term only", "house", "", "", "", false, false},
        {"no target", "house", "eng", "", "a home", false, false},
        {"no source", "house", "", "deu", "", false, false},
        {"blanks only", "   ", "eng", "deu", "a home", false, false},
        {"everything", "house", "eng", "deu", "a home", true, true},
    };
    for (const Case& c : cases) {
        TrevaMain& m = Start();
        TypeTerm(c.term);
        ChooseLanguages(c.source, c.target);
        if (!c.context.isEmpty())
            TypeContext(c.context);
        EXPECT_EQ(m.CommandButton_AddToList->isEnabled(), c.add) << c.name;
        EXPECT_EQ(m.CommandButton_SearchSingle->isEnabled(), c.add) << c.name;
        EXPECT_EQ(m.CommandButton_SendQuestionsSingle->isEnabled(), c.send) << c.name;
    }
}

TEST_F(QuestionEntryWindow, ListChoicesAreWrittenAndKept) {
    TrevaMain& m = Start();
    m.ComboBox_Field->setFocus();
    m.ComboBox_Field->setCurrentIndex(0);
    EXPECT_EQ(Entered("field"), "1");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "Field", "").toString(), "0");
    m.ComboBox_Level->setCurrentIndex(0);
    EXPECT_EQ(Entered("level"), "easy");
    m.ComboBox_Level->setCurrentIndex(-1);
    EXPECT_EQ(Entered("level"), "pro");
    m.ComboBox_ExplanationLang->setCurrentIndex(0);
    EXPECT_EQ(Entered("explanation_lang"), "");
    m.ComboBox_ExplanationLang->setCurrentIndex(
        Language::SelectListLanguageByCode("fra", m.ComboBox_ExplanationLang));
    EXPECT_EQ(Entered("explanation_lang"), "fra");

    m.TextBox_SpecificFieldsAsked->setFocus();
    QTest::keyClicks(m.TextBox_SpecificFieldsAsked, "roofing ");
    EXPECT_EQ(Entered("special_field"), "roofing");
    // The special fields are stored once the box is left.
    TypeTerm("house");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "SpecialFields", "").toString(),
              "roofing");

    // A fresh entry empties the texts; the lists keep their choices. The term typed, which cannot
    // be listed without its languages, goes only once the user lets it.
    {
        ModalAnswer discard(OwnText("Button_Discard"));
        m.CommandButton_EnterNext->click();
        EXPECT_EQ(discard.text(), Shown("DiscardEnteredQuestion"));
    }
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_EQ(m.TextBox_SpecificFieldsAsked->text(), OwnText("EnterSpecialFieldsHere"));
    EXPECT_EQ(Entered("field"), "1");
    EXPECT_EQ(Entered("explanation_lang"), "fra");
    EXPECT_EQ(Entered("special_field"), "");
}

// A store that refuses is told once for each thing the user does, however many values it would
// store: once for "New question" after a listed question, once for the special fields typed key
// by key and left.
TEST_F(QuestionEntryWindow, AStoreThatRefusesIsToldOnceForEachThingTheUserDoes) {
    TrevaMain& m = Start(Question("hose", "<special_field>roof</special_field><field>2</field>"));
    ClickRow(0);
    refuseSettingsWrites();
    const QString refused = ModalAnswer::asShown(refusedSettingsText());
    const auto activate = [&m] {
        QApplication::setActiveWindow(&m);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
    };
    {
        MessageBoxes boxes;
        QTest::mouseClick(m.CommandButton_EnterNext, Qt::LeftButton);
        QTest::qWait(300);
        EXPECT_EQ(boxes.texts, QStringList({refused}));
        EXPECT_EQ(Entered("special_field"), "");
    }
    activate();
    {
        MessageBoxes boxes;
        boxes.grabAs = "SettingsNotSaved";
        m.TextBox_SpecificFieldsAsked->setFocus();
        for (const char key : std::string("roofs")) {
            QTest::keyClick(m.TextBox_SpecificFieldsAsked, key);
            QTest::qWait(20);
        }
        EXPECT_TRUE(boxes.texts.isEmpty()) << "told before the box was left";
        QTest::keyClick(m.TextBox_SpecificFieldsAsked, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
        QTest::qWait(200);
        EXPECT_EQ(boxes.texts, QStringList({refused}));
    }
    EXPECT_EQ(Entered("special_field"), "roofs");

    // Stored when the box is left, as typed.
    allowSettingsWrites();
    activate();
    m.TextBox_SpecificFieldsAsked->setFocus();
    QTest::keyClicks(m.TextBox_SpecificFieldsAsked, " and walls");
    QTest::keyClick(m.TextBox_SpecificFieldsAsked, Qt::Key_Tab);
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "SpecialFields", "(none)").toString(),
              "roofs and walls");
}

TEST_F(QuestionEntryWindow, PlaceholdersComeAndGoWithTheFocus) {
    TrevaMain& m = Start();
    // Leaving the empty term box puts its placeholder in, in dark red; it is not a term.
    m.TextBox_ContextAsked->setFocus();
    EXPECT_EQ(m.TextBox_TermAsked->text(), OwnText("EnterTermHere"));
    EXPECT_EQ(m.TextBox_TermAsked->palette().color(QPalette::Text), QColor(153, 0, 0));
    EXPECT_EQ(Entered("term"), "");
    EXPECT_FALSE(m.CommandButton_AddToList->isEnabled());
    // Entering the context box empties it for typing, in black.
    EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "");
    EXPECT_EQ(m.TextBox_ContextAsked->palette().color(QPalette::Text), QColor(Qt::black));

    m.TextBox_TermAsked->setFocus();
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_EQ(m.TextBox_TermAsked->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), OwnText("EnterContextHere"));

    // Blanks only count as empty when leaving.
    QTest::keyClicks(m.TextBox_TermAsked, "   ");
    m.ComboBox_Level->setFocus();
    EXPECT_EQ(m.TextBox_TermAsked->text(), OwnText("EnterTermHere"));

    // A prompt over a list gives way to the list.
    m.TextBox_SelectSourceLang->setFocus();
    EXPECT_FALSE(m.TextBox_SelectSourceLang->isVisible());
    EXPECT_TRUE(m.ComboBox_SourceLang->hasFocus());
}

// Tabbing through the entry passes each list without a choice: its prompt gives way while the
// list has the focus and labels the list again once the focus moves on, in either language.
TEST_F(QuestionEntryWindow, TabbingThroughTheEntryBringsEachPromptBackToItsEmptyList) {
    EXPECT_TRUE(Variables::SaveSetting("General", "Field", "-1"));
    for (const char* language : {"0", "1"}) {
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        TrevaMain& m = Start();
        const struct {
            QComboBox* list;
            QLineEdit* prompt;
        } prompted[] = {
            {m.ComboBox_SourceLang, m.TextBox_SelectSourceLang},
            {m.ComboBox_TargetLang, m.TextBox_SelectTargetLang},
            {m.ComboBox_Field, m.TextBox_SelectField},
        };
        for (const auto& p : prompted) {
            ASSERT_EQ(p.list->currentIndex(), -1) << p.list->objectName().toStdString();
            ASSERT_TRUE(p.prompt->isVisible()) << p.prompt->objectName().toStdString();
        }
        m.TextBox_TermAsked->setFocus();
        QList<QComboBox*> passed;
        for (int step = 0; step < 30 && passed.size() < 3; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget* focused = QApplication::focusWidget();
            for (const auto& p : prompted) {
                const std::string where = p.prompt->objectName().toStdString() + ", tab " +
                                          std::to_string(step) + ", language " + language;
                if (focused == p.list) {
                    EXPECT_FALSE(p.prompt->isVisible()) << where;
                    if (!passed.contains(p.list))
                        passed << p.list;
                } else {
                    EXPECT_TRUE(p.prompt->isVisible()) << where;
                }
            }
        }
        EXPECT_EQ(passed.size(), 3) << language;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Grab(&m, "entry-prompts-after-tabbing");
    }
}

TEST_F(QuestionEntryWindow, TabLeavesTheContextBoxWithoutTypingATab) {
    TrevaMain& m = Start();
    TypeContext("the heart");
    ASSERT_TRUE(m.TextBox_ContextAsked->hasFocus());
    QTest::keyClick(m.TextBox_ContextAsked, Qt::Key_Tab);
    EXPECT_FALSE(m.TextBox_ContextAsked->hasFocus());
    EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "the heart");
    EXPECT_EQ(Entered("context"), "the heart");
}

TEST_F(QuestionEntryWindow, PastedTwelveWordsAreCutToTenWithOneMessage) {
    TrevaMain& m = Start();
    ChooseLanguages("eng", "deu");
    m.TextBox_TermAsked->setFocus();
    QApplication::clipboard()->setText("one two three four five six seven eight nine ten eleven twelve");
    MessageBoxes boxes(QMessageBox::Ok);
    QTest::keyClick(m.TextBox_TermAsked, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts, QStringList{Shown("TenWordsMaximum")});
    EXPECT_EQ(m.TextBox_TermAsked->text(), "one two three four five six seven eight nine ten");
    EXPECT_EQ(Entered("term"), "one two three four five six seven eight nine ten");
    EXPECT_TRUE(m.CommandButton_AddToList->isEnabled());

    // Typing an eleventh word cuts it off again.
    QTest::keyClicks(m.TextBox_TermAsked, " x");
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(Entered("term"), "one two three four five six seven eight nine ten");
}

TEST_F(QuestionEntryWindow, AddFilesTheQuestionWithTheNextSerialNumber) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "41"));
    TrevaMain& m = Start(Question("tree"));
    TypeTerm("house");
    ChooseLanguages("eng", "deu");
    m.CommandButton_AddToList->click();

    EXPECT_EQ(RowTerms(), QStringList({"tree", "house"}));
    EXPECT_TRUE(SelectedRows().isEmpty());
    const QDomElement filed = DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.2");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed, "term"), "house");
    EXPECT_EQ(filed.attribute("search_id"), "42");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "LastSearchID", "").toString(), "42");
    // A fresh entry follows, from a new question.
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_EQ(Entered("term"), "");
    EXPECT_NE(m.NewQuestionEnteredNode, filed);

    // The archive is written whole when the window closes.
    ASSERT_TRUE(m.CloseDialog(false));
    QDomDocument saved;
    EXPECT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("NewQuestions.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/question.2/term"), "house");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/question.2/search_id"), "42");
}

TEST_F(QuestionEntryWindow, TheSameTermAndPairIsNotFiledTwice) {
    TrevaMain& m = Start(Question("house", "<field>3</field>"));
    TypeTerm("house");
    ChooseLanguages("eng", "deu");
    {
        ModalAnswer no(QMessageBox::No);
        m.CommandButton_AddToList->click();
        EXPECT_TRUE(no.answered());
        EXPECT_EQ(no.text(), Shown("ViewSameQuestion"));
    }
    EXPECT_EQ(ListedTerms(), QStringList{"house"});
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");

    // Yes shows the question already listed, once the member lets the one typed go: it has a
    // field of its own, and cannot join the list beside its twin.
    {
        MessageBoxes yes({QMessageBox::Yes, QMessageBox::Yes});
        m.CommandButton_AddToList->click();
        EXPECT_EQ(yes.texts, QStringList({Shown("ViewSameQuestion"), Shown("DiscardEnteredQuestion")}));
    }
    EXPECT_EQ(ListedTerms(), QStringList{"house"});
    EXPECT_EQ(SelectedRows(), QList<int>{0});
    EXPECT_EQ(m.Frame_Question->title(), OwnText("Frame_QuestionDetails"));
    EXPECT_EQ(m.ActiveNewQuestionNode, DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.1"));

    // Another case is another term.
    m.CommandButton_EnterNext->click();
    TypeTerm("House");
    ChooseLanguages("eng", "deu");
    m.CommandButton_AddToList->click();
    EXPECT_EQ(ListedTerms(), QStringList({"house", "House"}));
}

TEST_F(QuestionEntryWindow, DuplicateInTheArchiveIsOffered) {
    WriteArchive("MyQuestions.xml", Question("roof", "<treva_id>77</treva_id>"));
    TrevaMain& m = Start();
    // The archive list's own row of the question, whatever the history page lists.
    m.ListBox_MyQuestions->clear();
    m.ListBox_MyQuestions->setColumnCount(6);
    auto* row = new QTreeWidgetItem(m.ListBox_MyQuestions);
    row->setText(5, "77");

    TypeTerm("roof");
    ChooseLanguages("eng", "deu");
    ModalAnswer yes(QMessageBox::Yes);
    EXPECT_EQ(m.QuestionExists(m.NewQuestionEnteredNode), 1);
    EXPECT_EQ(yes.text(), Shown("ViewSameQuestionArchive"));
    EXPECT_EQ(m.MultiPage1->currentIndex(), 2);
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(m.ListBox_MyQuestions->currentItem(), row);
}

class DeletingQuestions : public QuestionEntryWindow {
protected:
    TrevaMain& StartWithTen() {
        QString questions;
        for (int i = 0; i < 10; ++i)
            questions += Question("term" + QString::number(i));
        return Start(questions);
    }
};

TEST_F(DeletingQuestions, YesRemovesExactlyTheSelectedQuestions) {
    TrevaMain& m = StartWithTen();
    m.Archives.GatherMs = 50;
    // Making the archives' bytes takes no time by the store's clock: the gathered saves come
    // every GatherMs, however slow the machine.
    m.Archives.Clock = [] { return qint64(0); };
    ClickRow(2);
    ClickRow(5, Qt::ControlModifier);
    ClickRow(7, Qt::ControlModifier);
    ASSERT_EQ(SelectedRows(), QList<int>({2, 5, 7}));
    ASSERT_TRUE(m.CommandButton_DeleteRequest->isEnabled());

    ModalAnswer yes(QMessageBox::Yes);
    m.CommandButton_DeleteRequest->click();
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(yes.text(), Shown("DeleteSelectedItems"));
    const QStringList left = {"term0", "term1", "term3", "term4", "term6", "term8", "term9"};
    EXPECT_EQ(ListedTerms(), left);
    EXPECT_EQ(RowTerms(), left);
    // The row at the lowest removed place is selected and its question shown.
    EXPECT_EQ(SelectedRows(), QList<int>{2});
    EXPECT_EQ(m.ListBox_Questions->currentItem(), m.ListBox_Questions->topLevelItem(2));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "term"), "term3");
    EXPECT_TRUE(m.TextBox_QuestionNewQues->isVisible());
    // The deletions reach the file a moment later, not at closing.
    const auto onDisk = [] {
        QStringList terms;
        const QDomElement body =
            ArchiveOnDisk("NewQuestions.xml").documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            terms << q.firstChildElement("term").text();
        return terms;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk() == left; }, 3000)) << onDisk().join(' ').toStdString();
}

// A list out of step with its file stops the deleting, and the page is shown anew all the same:
// the row whose question has left the file goes, and the page no longer shows that question.
TEST_F(DeletingQuestions, ADeletingStoppedByAListOutOfStepShowsThePageAnew) {
    TrevaMain& m = StartWithTen();
    ClickRow(9);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "term"), "term9");
    const QDomElement gone = m.NewQuestionsNode.lastChildElement("question");
    m.NewQuestionsNode.removeChild(gone);

    ModalAnswer yes(QMessageBox::Yes);
    m.CommandButton_DeleteRequest->click();
    ASSERT_TRUE(yes.answered());

    EXPECT_EQ(RowTerms(), ListedTerms());
    EXPECT_NE(m.ActiveNewQuestionNode, gone);
    EXPECT_FALSE(m.TextBox_QuestionNewQues->Text().contains("term9"))
        << m.TextBox_QuestionNewQues->Text().toStdString();
}

TEST_F(DeletingQuestions, NoOrCancelRemovesNothing) {
    for (const auto button : {QMessageBox::No, QMessageBox::Cancel}) {
        TrevaMain& m = StartWithTen();
        ClickRow(2);
        ClickRow(5, Qt::ControlModifier);
        ModalAnswer answer(button);
        m.CommandButton_DeleteRequest->click();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(ListedTerms().size(), 10);
        EXPECT_EQ(RowTerms().size(), 10);
        EXPECT_EQ(SelectedRows(), QList<int>({2, 5}));
    }
}

TEST_F(DeletingQuestions, TheLastRowGivesWayToTheNewLastAndAllRowsToAFreshEntry) {
    TrevaMain& m = StartWithTen();
    ClickRow(9);
    {
        ModalAnswer yes(QMessageBox::Yes);
        m.CommandButton_DeleteRequest->click();
    }
    EXPECT_EQ(SelectedRows(), QList<int>{8});
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "term"), "term8");

    m.ListBox_Questions->selectAll();
    {
        ModalAnswer yes(QMessageBox::Yes);
        m.CommandButton_DeleteRequest->click();
    }
    EXPECT_TRUE(ListedTerms().isEmpty());
    EXPECT_EQ(m.ListBox_Questions->topLevelItemCount(), 0);
    EXPECT_EQ(m.Frame_Question->title(), OwnText("Frame_QuestionEnter"));
    EXPECT_TRUE(m.Image_Treva->isVisible());
    EXPECT_FALSE(m.CommandButton_DeleteRequest->isEnabled());
}

TEST_F(QuestionEntryWindow, RowsCarryTheMarksOfTheirQuestions) {
    TrevaMain& m = Start(Question("entered") +
                         Question("searched", "<search_results><treva/></search_results>", " searched='1'") +
                         Question("nothing found", QString(), " searched='1'") +
                         Question("answered", "<treva_id>8</treva_id><answers><answer/></answers>") +
                         Question("waiting", "<treva_id>9</treva_id>"));
    const QStringList marks = {"||", "|S+|", "|S-|", "||T+", "||T-"};
    for (int i = 0; i < marks.size(); ++i) {
        const QTreeWidgetItem* row = m.ListBox_Questions->topLevelItem(i);
        EXPECT_EQ("|" + row->text(1) + "|" + row->text(2), marks[i]) << i;
    }
}

TEST_F(QuestionEntryWindow, PickedQuestionsAreShownWithTheirLocks) {
    TrevaMain& m = Start(Question("sent", "<context>c</context><treva_id>8</treva_id>", " searched='1'") +
                         Question("searched", "<context>c</context><field>3</field><level>easy</level>",
                                  " searched='1' search_id='5'") +
                         Question("entered", "<field>x</field>"));
    // A sent question is shown read-only; it cannot be edited any more.
    ClickRow(0);
    EXPECT_EQ(m.Frame_Question->title(), OwnText("Frame_QuestionDetails"));
    EXPECT_TRUE(m.TextBox_QuestionNewQues->isVisible());
    EXPECT_TRUE(m.MultiPage_ResultsAsk->isVisible());
    EXPECT_FALSE(m.Image_Treva->isVisible());
    EXPECT_FALSE(m.CommandButton_EditQuestion->isVisible());
    EXPECT_FALSE(m.CommandButton_SaveChanges->isVisible());
    EXPECT_TRUE(m.CommandButton_SearchSingle->isVisible());
    EXPECT_FALSE(m.CommandButton_SearchSingle->isEnabled());
    EXPECT_TRUE(m.CommandButton_UpdateAnswers->isVisible());
    EXPECT_FALSE(m.CommandButton_SendQuestions->isVisible());
    // Were it put into the entry controls, every one would be locked.
    m.CommandButton_EditQuestion_Click();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m.TextBox_TermAsked, m.ComboBox_SourceLang, m.ComboBox_TargetLang, m.TextBox_ContextAsked,
             m.TextBox_SpecificFieldsAsked, m.ComboBox_Field, m.ComboBox_Level, m.ComboBox_ExplanationLang,
             m.TextBox_EmailAddress})
        EXPECT_TRUE(LooksLocked(control)) << control->objectName().toStdString();
    const int source = m.ComboBox_SourceLang->currentIndex();
    m.ComboBox_SourceLang->setFocus();
    QTest::keyClick(m.ComboBox_SourceLang, Qt::Key_Down);
    QTest::keyClick(m.ComboBox_SourceLang, Qt::Key_G);
    EXPECT_EQ(m.ComboBox_SourceLang->currentIndex(), source);
    // A locked box shows no placeholder.
    EXPECT_EQ(m.TextBox_SpecificFieldsAsked->text(), "");

    // A question that was only searched can be edited, all but its term and languages.
    ClickRow(1);
    EXPECT_TRUE(m.CommandButton_EditQuestion->isVisible());
    EXPECT_TRUE(m.CommandButton_SaveChanges->isVisible());
    EXPECT_FALSE(m.CommandButton_SaveChanges->isEnabled());
    m.CommandButton_EditQuestion->click();
    EXPECT_TRUE(LooksLocked(m.TextBox_TermAsked));
    EXPECT_TRUE(LooksLocked(m.ComboBox_SourceLang));
    EXPECT_TRUE(LooksLocked(m.ComboBox_TargetLang));
    EXPECT_FALSE(LooksLocked(m.TextBox_ContextAsked));
    EXPECT_FALSE(LooksLocked(m.ComboBox_Field));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "searched");
    EXPECT_EQ(m.ComboBox_Field->currentIndex(), 2);
    EXPECT_EQ(m.ComboBox_Level->currentIndex(), 0);
    EXPECT_TRUE(m.CommandButton_SaveChanges->isEnabled());
    EXPECT_TRUE(m.Image_Treva->isVisible());
    EXPECT_FALSE(m.TextBox_QuestionNewQues->isVisible());

    // A question entered only is open to every change; a field that is no number leaves the list.
    ClickRow(2);
    m.CommandButton_EditQuestion->click();
    EXPECT_FALSE(LooksLocked(m.TextBox_TermAsked));
    EXPECT_EQ(m.ComboBox_Field->currentIndex(), 2);
    EXPECT_EQ(m.ComboBox_Level->currentIndex(), 1);
}

// A searched question that was not sent keeps its term and languages, locked, against every key
// with any modifier, the wheel and the mouse: the question and its stored results stay those of
// one pair. The lists that stay open to changes take the same keys.
TEST_F(QuestionEntryWindow, ALockedListKeepsItsChoiceAgainstEveryKeyTheWheelAndTheMouse) {
    TrevaMain& m = Start(Question("searched", "<context>c</context>", " searched='1' search_id='5'"));
    ClickRow(0);
    m.CommandButton_EditQuestion->click();
    ASSERT_TRUE(LooksLocked(m.ComboBox_SourceLang));
    ASSERT_TRUE(LooksLocked(m.ComboBox_TargetLang));
    ASSERT_FALSE(LooksLocked(m.ComboBox_Field));
    const QDomElement listed = m.NewQuestionsNode.firstChildElement("question");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::AltModifier},
        {Qt::Key_Down, Qt::AltModifier},
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Space, Qt::ControlModifier},
        {Qt::Key_F4, Qt::NoModifier},
        {Qt::Key_A, Qt::AltModifier},
        {Qt::Key_F, Qt::ShiftModifier},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (QComboBox* list : {m.ComboBox_SourceLang, m.ComboBox_TargetLang, m.ComboBox_Field}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const bool locked = LooksLocked(list);
        for (const auto& k : keys) {
            SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
            list->setFocus();
            const int before = list->currentIndex();
            QTest::keyClick(list, k.key, k.modifiers);
            QApplication::processEvents();
            if (locked) {
                EXPECT_EQ(list->currentIndex(), before);
                EXPECT_FALSE(list->view()->isVisible());
            } else if (k.key == Qt::Key_Home && k.modifiers == Qt::ControlModifier) {
                // The keys reach a list: one open to changes moves.
                EXPECT_EQ(list->currentIndex(), 0);
                EXPECT_NE(before, 0);
            }
            list->hidePopup();
        }
        const int before = list->currentIndex();
        // Each turn of the wheel is looked at on its own: a turn down and one up again would
        // bring a list that takes the wheel back where it was.
        bool moved = false;
        for (const int delta : {-120, 120}) {
            SCOPED_TRACE(delta);
            const int turned = list->currentIndex();
            QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
            if (locked) {
                EXPECT_EQ(list->currentIndex(), before);
            }
            moved = moved || list->currentIndex() != turned;
        }
        // The wheel reaches a list: one open to changes moves, one way or the other from its end.
        if (!locked) {
            EXPECT_TRUE(moved);
        }
        QTest::mouseClick(list, Qt::LeftButton);
        QApplication::processEvents();
        if (locked) {
            EXPECT_EQ(list->currentIndex(), before);
            EXPECT_FALSE(list->view()->isVisible());
        }
        list->hidePopup();
    }
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "source_lang"), "eng");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "target_lang"), "deu");
    EXPECT_EQ(m.ComboBox_SourceLang->currentIndex(),
              Language::SelectListLanguageByCode("eng", m.ComboBox_SourceLang));
    // Saving the edits writes the languages the question was searched in.
    m.CommandButton_SaveChanges->click();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "source_lang"), "eng");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "target_lang"), "deu");
    Grab(&m, "locked-lists-after-keys");
}

// Text typed through an input method (a compose key, a dead key, a Japanese or Chinese input
// method) reaches a list as the input method's commit, not as a key: a locked list keeps its
// choice against it too, a list open to changes takes it.
TEST_F(QuestionEntryWindow, ALockedListKeepsItsChoiceAgainstTextFromAnInputMethod) {
    TrevaMain& m = Start(Question("searched", "<context>c</context>", " searched='1' search_id='5'"));
    ClickRow(0);
    m.CommandButton_EditQuestion->click();
    ASSERT_TRUE(LooksLocked(m.ComboBox_SourceLang));
    ASSERT_FALSE(LooksLocked(m.ComboBox_Field));
    for (QComboBox* list : {m.ComboBox_SourceLang, m.ComboBox_TargetLang, m.ComboBox_Field}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        const int before = list->currentIndex();
        const int other = before == list->count() - 1 ? 0 : list->count() - 1;
        ASSERT_NE(list->itemText(other), list->itemText(before));
        QInputMethodEvent typed;
        typed.setCommitString(list->itemText(other));
        QApplication::sendEvent(list, &typed);
        QApplication::processEvents();
        EXPECT_EQ(list->currentIndex(), LooksLocked(list) ? before : other);
    }
    const QDomElement listed = m.NewQuestionsNode.firstChildElement("question");
    m.CommandButton_SaveChanges->click();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "source_lang"), "eng");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(listed, "target_lang"), "deu");
}

TEST_F(QuestionEntryWindow, SavedChangesReachTheListedQuestionAndItsRow) {
    TrevaMain& m = EditFirstOfTwo();
    m.CommandButton_SaveChanges->click();

    const QDomElement edited = DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "term"), "house");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "context"), "c of a cat");
    EXPECT_EQ(RowTerms(), QStringList({"house", "tree"}));
    // Saving leaves edit mode and shows the question again.
    EXPECT_TRUE(m.TextBox_QuestionNewQues->isVisible());
    EXPECT_TRUE(m.CommandButton_EditQuestion->isVisible());
}

// Another row picked while a listed question holds unsaved edits: the user is asked first. Yes files
// the edits in their question, No drops them, Cancel goes on editing; nothing is lost unasked.
TEST_F(QuestionEntryWindow, AnotherRowPickedWhileEditingAsksWhetherToSaveTheEdits) {
    const struct {
        QMessageBox::StandardButton button;
        QStringList stored;
        QString context;
        bool editing;
    } cases[] = {
        {QMessageBox::Yes, {"house", "tree"}, "c of a cat", false},
        {QMessageBox::No, {"hose", "tree"}, "c", false},
        {QMessageBox::Cancel, {"hose", "tree"}, "c", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TrevaMain& m = EditFirstOfTwo();
        {
            ModalAnswer question(c.button);
            ClickRow(1);
            ASSERT_TRUE(question.answered());
            EXPECT_EQ(question.text(), Shown("SaveQuestionChanges"));
        }
        EXPECT_EQ(ListedTerms(), c.stored);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.1"),
                                              "context"),
                  c.context);
        EXPECT_EQ(RowTerms(), c.stored);
        if (c.editing) {
            EXPECT_EQ(SelectedRows(), QList<int>{0});
            EXPECT_TRUE(m.CommandButton_SaveChanges->isVisible());
            EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
            EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "c of a cat");
            // Saved now, the edits are the question's, and the next pick asks nothing.
            m.CommandButton_SaveChanges->click();
            EXPECT_EQ(ListedTerms(), QStringList({"house", "tree"}));
        } else {
            EXPECT_EQ(SelectedRows(), QList<int>{1});
            EXPECT_TRUE(m.TextBox_QuestionNewQues->isVisible());
            EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("tree"));
        }
        MessageBoxes none;
        ClickRow(0);
        ClickRow(1);
        EXPECT_TRUE(none.texts.isEmpty());
    }

    // An edit that changed nothing asks nothing.
    TrevaMain& m = Start(Question("hose", "<context>c</context>") + Question("tree"));
    ClickRow(0);
    m.CommandButton_EditQuestion->click();
    MessageBoxes none;
    ClickRow(1);
    EXPECT_TRUE(none.texts.isEmpty());
    EXPECT_EQ(SelectedRows(), QList<int>{1});
}

// Switching the interface language while a listed question is edited keeps what the user typed
// and has not saved, and the edit mode; the stored question stays as it was until it is saved.
TEST_F(QuestionEntryWindow, ALanguageSwitchKeepsTheUnsavedEditsOfAListedQuestion) {
    TrevaMain& m = EditFirstOfTwo();
    ASSERT_TRUE(m.CommandButton_SaveChanges->isVisible());
    // The stored question has no level, which reads as "pro"; the user picks "easy".
    ASSERT_EQ(m.ComboBox_Level->currentIndex(), 1);
    m.ComboBox_Level->setCurrentIndex(0);
    // The specific fields stay empty: the box shows its prompt, in the language of the moment.
    ASSERT_EQ(m.TextBox_SpecificFieldsAsked->text(), OwnText("EnterSpecialFieldsHere"));

    for (const int language : {1, 0}) {
        m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        m.Combo_InterfaceLang->setCurrentIndex(language);
        m.MultiPage1->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_EQ(m.TextBox_TermAsked->text(), "house") << language;
        EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "c of a cat") << language;
        EXPECT_EQ(m.ComboBox_Level->currentIndex(), 0) << language;
        EXPECT_EQ(m.TextBox_SpecificFieldsAsked->text(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "EnterSpecialFieldsHere"))
            << language;
        // Still editing: the entry controls, not the question's view.
        EXPECT_TRUE(m.TextBox_TermAsked->isVisible()) << language;
        EXPECT_FALSE(m.TextBox_QuestionNewQues->isVisible()) << language;
        EXPECT_TRUE(m.CommandButton_SaveChanges->isVisible()) << language;
        EXPECT_TRUE(m.CommandButton_SaveChanges->isEnabled()) << language;
        EXPECT_FALSE(m.CommandButton_EditQuestion->isVisible()) << language;
        EXPECT_EQ(ListedTerms(), QStringList({"hose", "tree"})) << language;
        Grab(&m, QString("asking-edit-%1").arg(language));
    }
    m.CommandButton_SaveChanges->click();
    const QDomElement edited = DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "term"), "house");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "context"), "c of a cat");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "special_field"), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(edited, "level"), "easy");
}

// At the session's end nobody can answer: what the entry holds, unsaved edits of a listed
// question or a question typed and not filed, asks nothing, holds up no closing and is kept: the
// edits in their question, the typed question in the list.
TEST_F(QuestionEntryWindow, AtTheSessionsEndTheEntryAsksNothingAndTheWindowCloses) {
    const std::function<TrevaMain&()> entries[] = {
        [this]() -> TrevaMain& { return EditFirstOfTwo(); },
        [this]() -> TrevaMain& {
            TrevaMain& m = Start();
            TypeTerm("house");
            ChooseLanguages("eng", "deu");
            return m;
        },
    };
    for (const auto& enter : entries) {
        TrevaMain& m = enter();
        MessageBoxRecorder boxes;
        StderrCapture log;
        m.EndSession();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));
        EXPECT_EQ(boxes.texts, QStringList());
        EXPECT_FALSE(log.text().contains(Shown("SaveQuestionChanges"))) << log.text().toStdString();
        EXPECT_TRUE(m.DOMNewQuestions.isNull());
        const QDomDocument saved = ArchiveOnDisk("NewQuestions.xml");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/question/term"), "house");
    }
}

TEST_F(QuestionEntryWindow, FreshEntryAfterASearchIsUnlockedAndEmpty) {
    TrevaMain& m = Start();
    TypeTerm("house");
    ChooseLanguages("eng", "deu");
    // A single search that was not followed by filing leaves its marks in the entry question.
    DOM_XML_parser::SetXMLValue(m.DOMNewQuestionsEntered, m.NewQuestionEnteredNode, "searched",
                                DOM_XML_parser::WriteAttribute, "1");
    DOM_XML_parser::SetXMLValue(m.DOMNewQuestionsEntered, m.NewQuestionEnteredNode, "search_id",
                                DOM_XML_parser::WriteAttribute, "12");
    m.ShowQuestion(true);
    ASSERT_TRUE(LooksLocked(m.TextBox_TermAsked));

    {
        ModalAnswer discard(OwnText("Button_Discard"));
        m.CommandButton_EnterNext->click();
        EXPECT_TRUE(discard.answered());
    }
    EXPECT_FALSE(LooksLocked(m.TextBox_TermAsked));
    EXPECT_FALSE(LooksLocked(m.ComboBox_SourceLang));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_EQ(Entered("searched"), "");
    EXPECT_EQ(Entered("search_id"), "");
    QTest::keyClicks(m.TextBox_TermAsked, "tree");
    EXPECT_EQ(m.TextBox_TermAsked->text(), "tree");
    EXPECT_EQ(Entered("term"), "tree");
}

} // namespace
