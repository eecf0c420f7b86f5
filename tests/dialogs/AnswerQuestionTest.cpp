/*
 * Tests the answer dialog against a fake answering page that holds the downloaded questions as an
 * XML document and their rows as a table of cells. Each test loads the Downloaded template, with
 * or without a my_answer draft, opens an AnswerQuestion for the selected row, drives it with
 * simulated keys and clicks, and then compares the fake's document, rows and flags. Message boxes
 * the dialog raises are answered by ModalAnswer objects, which must exist before the click that
 * raises them. Dialogs delete themselves on close; the fixture keeps guarded pointers so those
 * still alive are deleted in TearDown, while the fake page they report to still exists.
 */
#include "dialogs/AnswerQuestion.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/QuestionMatching.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"
#include "tests/dialogs/ShownLines.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/Grab.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextOption>

#include <functional>
#include <vector>

namespace {

// The answering page: the list of downloaded questions with one row selected.
class FakeAnsweringWindow : public AnsweringWindow, public DialogHost {
public:
    // The fake is its own dialog host and records the dialog name set on it.
    DialogHost* AnsweringHost() override { return this; }
    void SetCurrentDialogName(const QString& name) override { dialogName = name; }
    // -1 stands for no row selected.
    int DownloadedSelectedRow() override { return selected; }
    // A row or column out of range reads as empty text.
    QString DownloadedCell(int row, int column) override { return rows.value(row).value(column); }
    void SetDownloadedCell(int row, int column, const QString& text) override { rows[row][column] = text; }
    QDomDocument& QuestionsToAnswerDocument() override { return doc; }
    QDomElement QuestionsToAnswerBody() override { return doc.documentElement().firstChildElement("body"); }
    // The rows stand for the questions of their ids (column 4) in turn, as the page's list does.
    QDomElement DownloadedQuestionOfRow(int row) override {
        // Take is called for every row up to the asked one, so rows sharing an id get that id's
        // questions in turn: with rows 0 and 1 both naming "5", row 1 gets the second question
        // with id 5.
        QuestionMatching::IdentifierIndex index(QuestionsToAnswerBody());
        QDomElement question;
        for (int r = 0; r <= row && r < rows.size(); ++r)
            question = index.Take(rows[r].value(4));
        // A row past the list gives a null element, and so does -1, for which the loop never runs.
        return row < rows.size() ? question : QDomElement();
    }
    void SetActiveQuestionToAnswerNode(const QDomElement& question) override { active = question; }
    void SetActiveMyAnswerNode(const QDomElement&) override {}
    void EnableSendAnswers() override { sendEnabled = true; }
    // The copy goes after the question, its row after the question's, and becomes the selected one.
    QDomElement NewAnswerQuestion(const QDomElement& answered) override {
        QDomElement copy = answered.cloneNode(true).toElement();
        // The copy starts without the accepted draft.
        copy.removeChild(copy.firstChildElement("my_answer"));
        QuestionsToAnswerBody().insertAfter(copy, answered);
        // The new row keeps the term, the languages and the id, leaves both status columns empty,
        // and becomes the selected row so the dialog goes on with the copy.
        rows.insert(selected + 1, {rows[selected][0], rows[selected][1], "", "", rows[selected][4]});
        ++selected;
        return copy;
    }
    // Counts how often the dialog asked for the question list to be shown again.
    void ListBox_DownloadedQuestions_Click() override { ++shownAgain; }
    void FocusAnswerBox() override {}
    // Files the dialog reported as changed; tests that write nothing expect none here.
    void ArchiveChanged(const QString& fileName) override { changed << fileName; }

    QDomDocument doc;
    QStringList changed;
    QList<QStringList> rows;
    int selected = 0;
    QDomElement active;
    bool sendEnabled = false;
    int shownAgain = 0;
    QString dialogName;
};

// %1 takes a my_answer draft or nothing. The escaped ampersand in asker_name parses to "B&B", and
// treva_id 5 is the id the row's column 4 names.
const QString Downloaded =
    "<treva><header/><body>"
    "<question asker_id=\"900\" asker_name=\"B&amp;B\" time_asked=\"2004-05-02 "
    "12:00:00\"><treva_id>5</treva_id>"
    "<term>heart</term><context>a sound heart</context><charset>utf-8</charset><source_lang>eng</source_lang>"
    "<target_lang>deu</target_lang><field>3</field><level>pro</level>%1</question></body></treva>";

class AnswerQuestionTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        // The answerer's id and name, which a saved draft is expected to carry.
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", "4711"));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", "Anna"));
        load({});
    }

    void load(const QString& draft) {
        main.doc = Parse(Downloaded.arg(draft));
        // One row, selected by default, whose status column 2 starts empty and whose column 4
        // names question 5.
        main.rows = {{"heart", "eng > deu", "", "", "5"}};
    }

    // A dialog still waiting for its deletion reports its activation to the main window: it goes
    // with the test, whose main window it knows.
    void TearDown() override {
        for (const QPointer<AnswerQuestion>& dialog : opened)
            delete dialog.data();
        TrevaTest::TearDown();
    }

    AnswerQuestion* open() {
        auto* dialog = new AnswerQuestion(main, presentation);
        // Closing deletes the dialog later through the event loop, so tests read its result right
        // after the click; the guarded pointers in opened turn null once that has happened.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        opened << dialog;
        return dialog;
    }

    QDomElement draft() {
        // Null while the first question holds no draft.
        return DOM_XML_parser::GetXMLNode(main.QuestionsToAnswerBody(), "question/my_answer");
    }

    FakeAnsweringWindow main;
    FakeMainWindow presentation;
    QList<QPointer<AnswerQuestion>> opened;
};

TEST_F(AnswerQuestionTest, ACompleteAnswerIsStoredAsTheDraftAndEnablesSending) {
    AnswerQuestion* dialog = open();
    EXPECT_EQ(dialog->TextBox_Asker->text(), "B&B");
    // The ampersand is doubled on the button so it shows as text instead of marking a shortcut.
    EXPECT_EQ(dialog->CommandButton_ViewAsker->text(), "B&&B");
    // The explanation stays disabled until an answer is typed.
    EXPECT_FALSE(dialog->TextBox_Explanation->isEnabled());
    QTest::keyClicks(dialog->TextBox_Answer, "Herz");
    EXPECT_TRUE(dialog->TextBox_Explanation->isEnabled());
    QTest::keyClicks(dialog->TextBox_Explanation, "the organ");
    // The first confidence option stores 5; the drafts below with 4 check the second option.
    QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QDomElement answer = draft();
    EXPECT_EQ(ChildNames(answer),
              (QStringList{"answer_term", "answerer_id", "answerer_name", "answer_explanation",
                           "reply_confidence", "reference_link1", "reference_link2", "notify_peer_grade"}));
    EXPECT_EQ(answer.firstChildElement("answer_term").text(), "Herz");
    EXPECT_EQ(answer.firstChildElement("answerer_id").text(), "4711");
    EXPECT_EQ(answer.firstChildElement("reply_confidence").text(), "5");
    EXPECT_EQ(answer.firstChildElement("notify_peer_grade").text(), "y"); // the setting's default
    // "+" in the status column marks a complete draft.
    EXPECT_EQ(main.rows[0][2], "+");
    EXPECT_TRUE(main.sendEnabled);
    // The list is shown again once after saving.
    EXPECT_EQ(main.shownAgain, 1);
}

// The draft the service accepted is the answer as sent: shown, never edited, OK writes nothing
// and lights no "Send answers". "New answer" starts a draft of its own in a copy of the question,
// and the accepted draft stays as it is.
TEST_F(AnswerQuestionTest, AnAcceptedDraftShowsAsSentAndANewAnswerIsADraftOfItsOwn) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        // The setting and the current menu language are both switched, for the captions compared
        // below.
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        TextElements::SetCurrentMenuLanguage(language);
        load("<my_answer><answer_term>Herz</answer_term><answerer_id>4711</"
             "answerer_id><answer_explanation>the "
             "organ</answer_explanation><reply_confidence>4</reply_confidence><notify_peer_grade>y"
             "</notify_peer_grade><saved>2004-05-03 10:00:00</saved></my_answer>");
        // load resets the document and the row but not these fields, so each round sets them.
        main.rows[0][2] = "+";
        main.sendEnabled = false;
        main.selected = 0;
        // Snapshot to prove that OK on the accepted draft writes nothing.
        const QString before = main.doc.toString();
        AnswerQuestion* dialog = open();
        EXPECT_EQ(dialog->TextBox_Answer->text(), "Herz");
        EXPECT_TRUE(dialog->TextBox_Answer->isReadOnly());
        EXPECT_TRUE(dialog->TextBox_Explanation->isReadOnly());
        EXPECT_TRUE(dialog->TextBox_References1->isReadOnly());
        EXPECT_EQ(dialog->TextBox_Explanation->toPlainText(), "the organ");
        EXPECT_TRUE(dialog->OptionButton_Confidence2->isChecked());
        EXPECT_FALSE(dialog->OptionButton_Confidence2->isEnabled());
        EXPECT_FALSE(dialog->CheckBox_NotifyMe->isEnabled());
        EXPECT_EQ(dialog->Frame_Answer->title(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "Frame_AnswerSent"));
        EXPECT_EQ(dialog->CommandButton_Clear->text(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "Button_NewAnswer"));
        Grab(dialog, "answer-sent");
        // Typing reaches nothing; OK and Esc write nothing and ask nothing.
        QTest::keyClicks(dialog->TextBox_Answer, "en");
        EXPECT_EQ(dialog->TextBox_Answer->text(), "Herz");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(main.doc.toString(), before);
        EXPECT_FALSE(main.sendEnabled);
        EXPECT_TRUE(main.changed.isEmpty());

        // Opened again because OK closed the first dialog.
        dialog = open();
        // On an accepted draft this button reads "New answer"; it empties the boxes, yet the check
        // below finds no copy in the document so far.
        QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
        EXPECT_FALSE(dialog->TextBox_Answer->isReadOnly());
        EXPECT_TRUE(dialog->TextBox_Answer->text().isEmpty());
        EXPECT_EQ(dialog->Frame_Answer->title(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "Frame_Answer"));
        EXPECT_EQ(main.doc.toString(), before);
        QTest::keyClicks(dialog->TextBox_Answer, "Kern");
        QTest::keyClicks(dialog->TextBox_Explanation, "the core");
        QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
        Grab(dialog, "answer-new-after-sent");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        // The questions in document order: the accepted one, then its copy.
        const QList<QDomElement> questions = [this] {
            QList<QDomElement> list;
            for (QDomElement q = main.QuestionsToAnswerBody().firstChildElement("question"); !q.isNull();
                 q = q.nextSiblingElement("question"))
                list << q;
            return list;
        }();
        ASSERT_EQ(questions.size(), 2);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(questions[0], "my_answer/answer_term"), "Herz");
        // The accepted draft keeps its saved stamp; the new one has none yet.
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(questions[0], "my_answer/saved"), "2004-05-03 10:00:00");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(questions[1], "my_answer/answer_term"), "Kern");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(questions[1], "my_answer/saved"), "");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(questions[1], "treva_id"), "5");
        EXPECT_EQ(main.rows.size(), 2);
        EXPECT_EQ(main.rows[1][2], "+");
        EXPECT_TRUE(main.sendEnabled);
        // The copy, not the accepted question, is now the active one.
        EXPECT_EQ(main.active, questions[1]);
        // Emptied so the next language starts with no reported file.
        main.changed.clear();
    }
}

// A new answer to a question whose draft the service accepted gets its copy of the question only
// once there is something of it to keep: cleared again, or confirmed empty with OK, it leaves the
// downloaded questions as they were.
TEST_F(AnswerQuestionTest, ANewAnswerWithNothingInItMakesNoCopyOfTheQuestion) {
    const QString accepted = "<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id>"
                             "<answer_explanation>the organ</answer_explanation><reply_confidence>4"
                             "</reply_confidence><saved>2004-05-03 10:00:00</saved></my_answer>";
    const struct Road {
        const char* name;
        // Finishes the dialog one way after "New answer" has been pressed.
        std::function<void(AnswerQuestion*)> leave;
    } roads[] = {
        {"cleared, then Cancel",
         [](AnswerQuestion* dialog) {
             QTest::keyClicks(dialog->TextBox_Answer, "Kern");
             QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
             EXPECT_TRUE(dialog->TextBox_Answer->text().isEmpty());
             QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
         }},
        {"cleared, then OK",
         [](AnswerQuestion* dialog) {
             QTest::keyClicks(dialog->TextBox_Answer, "Kern");
             QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
             // Answers Yes to the question about an answer with nothing in it, which must still
             // make no copy.
             ModalAnswer yes(QMessageBox::Yes);
             QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
             EXPECT_TRUE(yes.answered());
         }},
        {"OK at once",
         [](AnswerQuestion* dialog) {
             ModalAnswer yes(QMessageBox::Yes);
             QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
             EXPECT_TRUE(yes.answered());
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        load(accepted);
        main.rows[0][2] = "+";
        main.selected = 0;
        main.changed.clear();
        const QString before = main.doc.toString();
        AnswerQuestion* dialog = open();
        // Starts the new answer; the boxes must become editable before each road is taken.
        QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
        ASSERT_FALSE(dialog->TextBox_Answer->isReadOnly());
        road.leave(dialog);
        EXPECT_EQ(main.doc.toString(), before);
        EXPECT_EQ(main.rows.size(), 1);
        // Nothing was written, so no file may be reported as changed.
        EXPECT_TRUE(main.changed.isEmpty()) << main.changed.join(", ").toStdString();
    }
}

TEST_F(AnswerQuestionTest, CancelAfterTypingChangesNothing) {
    load("<my_answer><answer_term>Kern</answer_term></my_answer>");
    // A status value that Cancel must leave in place.
    main.rows[0][2] = "~";
    const QString before = main.doc.toString();
    AnswerQuestion* dialog = open();
    QTest::keyClicks(dialog->TextBox_Answer, "x");
    QTest::mouseClick(dialog->OptionButton_Confidence2, Qt::LeftButton);
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(main.doc.toString(), before);
    EXPECT_EQ(main.rows[0][2], "~");
}

// Esc with an answer typed asks, as a message closing the dialog does: Cancel keeps it open with
// the answer, "Save" keeps the answer as the draft.
TEST_F(AnswerQuestionTest, EscWithATypedAnswerAsksWhetherToSaveItAsTheDraft) {
    AnswerQuestion* dialog = open();
    // The Save path closes the dialog, which may then be deleted; the guard tells whether it still
    // exists.
    QPointer<AnswerQuestion> alive(dialog);
    QTest::keyClicks(dialog->TextBox_Answer, "Herz");
    {
        // Answers by button text, with the dialog's Cancel caption.
        ModalAnswer cancel(TextElements::GetText(0, "Dialogs", "Button_Cancel"));
        QTest::keyClick(dialog->TextBox_Answer, Qt::Key_Escape);
        ASSERT_TRUE(cancel.answered());
        EXPECT_EQ(ModalAnswer::asShown(cancel.text()),
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotSaved")));
    }
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->TextBox_Answer->text(), "Herz");
    // Cancelling the question stores nothing.
    EXPECT_TRUE(draft().isNull());
    {
        ModalAnswer save(TextElements::GetText(0, "Dialog_MorvTreva", "Button_Save"));
        QTest::keyClick(dialog->TextBox_Answer, Qt::Key_Escape);
        ASSERT_TRUE(save.answered());
    }
    // Either already deleted, or at least hidden.
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(draft().firstChildElement("answer_term").text(), "Herz");
}

TEST_F(AnswerQuestionTest, AnIncompleteAnswerIsQuestionedAndNoKeepsTheDialogOpen) {
    AnswerQuestion* dialog = open();
    // Three blanks and nothing else.
    QTest::keyClicks(dialog->TextBox_Answer, "   ");
    // Blanks count as an answer for the enabling, not for completeness.
    EXPECT_TRUE(dialog->TextBox_Explanation->isEnabled());
    // No keeps the dialog open and stores nothing; the Yes below stores the answer anyway.
    ModalAnswer no(QMessageBox::No);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    ASSERT_TRUE(no.answered());
    EXPECT_EQ(ModalAnswer::asShown(no.text()),
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotComplete")));
    EXPECT_EQ(no.title(), TextElements::GetMsgBoxTitle(1, 0));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(draft().isNull());

    ModalAnswer yes(QMessageBox::Yes);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_TRUE(yes.answered());
    // The blanks are stored as an empty term, the row gets no "+" and sending stays off.
    EXPECT_EQ(draft().firstChildElement("answer_term").text(), "");
    EXPECT_EQ(main.rows[0][2], "");
    EXPECT_FALSE(main.sendEnabled);
}

TEST_F(AnswerQuestionTest, ADraftWithLettersBeyondAsciiReopensIntact) {
    load(
        "<my_answer><answer_term>Straße</answer_term><answer_explanation>Fußweg und Müll</answer_explanation>"
        "<reply_confidence>4</reply_confidence><notify_peer_grade>n</notify_peer_grade></my_answer>");
    AnswerQuestion* dialog = open();
    EXPECT_EQ(dialog->TextBox_Answer->text(), "Straße");
    EXPECT_EQ(dialog->TextBox_Explanation->toPlainText(), "Fußweg und Müll");
    // A confidence of 4 checks the second option, and "n" leaves the notification box unchecked.
    EXPECT_TRUE(dialog->OptionButton_Confidence2->isChecked());
    EXPECT_FALSE(dialog->CheckBox_NotifyMe->isChecked());
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(draft().firstChildElement("answer_term").text(), "Straße");
}

// A draft's term and references longer than the 32,767 characters a line box takes by default
// reopen whole, and OK stores them whole again, with what the member typed after them.
TEST_F(AnswerQuestionTest, ADraftLongerThanALineBoxTakesReopensAndIsSavedWhole) {
    // 40001 and 40020 characters, both above the 32767 default.
    const QString term = "T" + QString("e").repeated(40000);
    const QString reference = "https://example.org/" + QString("r").repeated(40000);
    load("<my_answer><answer_term>" + term +
         "</answer_term><answer_explanation>why</answer_explanation>"
         "<reply_confidence>4</reply_confidence><reference_link1>" +
         reference + "</reference_link1><reference_link2>" + reference + "2</reference_link2></my_answer>");
    AnswerQuestion* dialog = open();
    EXPECT_EQ(dialog->TextBox_Answer->text(), term);
    EXPECT_EQ(dialog->TextBox_References1->text(), reference);
    // The cursor goes to the end without selecting, so the typed "x" is appended and the stored
    // reference ends in "2x".
    dialog->TextBox_References2->end(false);
    QTest::keyClicks(dialog->TextBox_References2, "x");
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(draft().firstChildElement("answer_term").text(), term);
    EXPECT_EQ(draft().firstChildElement("reference_link1").text(), reference);
    EXPECT_EQ(draft().firstChildElement("reference_link2").text(), reference + "2x");
}

TEST_F(AnswerQuestionTest, ARowThatNamesNoDownloadedQuestionWritesNothing) {
    // Id 999 names no downloaded question, so no question is made active.
    main.rows[0][4] = "999";
    const QString before = main.doc.toString();
    AnswerQuestion* dialog = open();
    EXPECT_TRUE(main.active.isNull());
    EXPECT_TRUE(dialog->TextBox_Term->text().isEmpty());
    // Clear and a confirmed OK still write nothing.
    QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
    ModalAnswer yes(QMessageBox::Yes);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(main.doc.toString(), before);
    EXPECT_FALSE(main.sendEnabled);
}

// Typing that could never be saved is not offered: without a question the answer cannot be
// entered, the box says why, and only Cancel closes.
TEST_F(AnswerQuestionTest, WithoutAQuestionTheAnswerCannotBeEnteredAndTheBoxSaysWhy) {
    // Two ways to have no question: a row whose id names none, and no selected row, for which
    // DownloadedQuestionOfRow(-1) gives a null element.
    const std::vector<std::pair<const char*, std::function<void()>>> rows = {
        {"a row naming no downloaded question", [this] { main.rows[0][4] = "999"; }},
        {"no row selected", [this] { main.selected = -1; }},
    };
    for (const auto& [name, choose] : rows) {
        SCOPED_TRACE(name);
        load({});
        // Reset because the previous round may have set -1.
        main.selected = 0;
        choose();
        const QString before = main.doc.toString();
        AnswerQuestion* dialog = open();
        EXPECT_FALSE(dialog->TextBox_Answer->isEnabled());
        EXPECT_EQ(dialog->TextBox_Answer->placeholderText(),
                  TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNoQuestion"));
        EXPECT_FALSE(dialog->CommandButton_OK->isEnabled());
        EXPECT_FALSE(dialog->CommandButton_Clear->isEnabled());
        EXPECT_FALSE(dialog->TextBox_Explanation->isEnabled());
        QTest::keyClicks(dialog->TextBox_Answer, "Herz");
        EXPECT_EQ(dialog->TextBox_Answer->text(), "");
        // Return does not accept the dialog while OK is disabled.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(main.doc.toString(), before);
    }
}

TEST_F(AnswerQuestionTest, ClearStoresTheEmptyDraftAndDisablesTheAnswer) {
    load("<my_answer><answer_term>Herz</answer_term><answer_explanation>organ</answer_explanation>"
         "<reply_confidence>5</reply_confidence></my_answer>");
    AnswerQuestion* dialog = open();
    // On a draft not yet sent, Clear empties the stored draft in place, unlike "New answer" on an
    // accepted one.
    QTest::mouseClick(dialog->CommandButton_Clear, Qt::LeftButton);
    EXPECT_FALSE(dialog->TextBox_Answer->isEnabled());
    EXPECT_FALSE(dialog->OptionButton_Confidence1->isEnabled());
    EXPECT_EQ(draft().firstChildElement("answer_term").text(), "");
    EXPECT_EQ(draft().firstChildElement("reply_confidence").text(), "");
    // The row loses its "+".
    EXPECT_EQ(main.rows[0][2], "");
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
}

// Another member's context may hold a word of absurd length, which Qt would lay out in time that
// grows with its square: its lines break anywhere.
TEST_F(AnswerQuestionTest, AContextWithAWordOfAbsurdLengthBreaksItsLinesAnywhere) {
    // 9000 letters and a non-breaking space, three times: 27003 characters with no place to break
    // between words.
    const QString word = (QString(9000, u'a') + QChar::Nbsp).repeated(3);
    main.doc = Parse(QString(Downloaded).replace("a sound heart", word).arg(QString()));
    AnswerQuestion* dialog = open();
    EXPECT_GE(dialog->TextBox_Context->toPlainText().size(), word.size());
    // This word switches the context box to breaking anywhere; the ordinary context below keeps
    // the default.
    EXPECT_EQ(dialog->TextBox_Context->wordWrapMode(), QTextOption::WrapAnywhere);
    dialog->close();

    load({});
    dialog = open();
    EXPECT_EQ(dialog->TextBox_Context->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    dialog->close();
}

TEST_F(AnswerQuestionTest, DoubleClickingInsideTheContextOrExplanationOpensItInTheContentViewer) {
    load("<my_answer><answer_term>Herz</answer_term><answer_explanation>The organ.</answer_explanation>"
         "</my_answer>");
    AnswerQuestion* dialog = open();
    ASSERT_TRUE(dialog->TextBox_Explanation->isEnabled());
    // Where the user double-clicks: inside the box, which is its viewport.
    QString shown;
    // The handler reads the viewer's text and closes it with Escape, so the context stays as it
    // was.
    ModalAnswer look([&](QWidget* modal) {
        shown = modal->findChild<TextView*>("TextBox_Content")->Text();
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    QTest::mouseDClick(dialog->TextBox_Context->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_TRUE(look.answered());
    EXPECT_EQ(shown, "a sound heart");

    // This handler replaces the content and confirms with OK, so the explanation takes the new
    // text.
    ModalAnswer edit([](QWidget* modal) {
        auto* content = modal->findChild<TextView*>("TextBox_Content");
        content->SetContent("The heart.");
        modal->findChild<QPushButton*>("CommandButton_OK")->click();
    });
    QTest::mouseDClick(dialog->TextBox_Explanation->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_TRUE(edit.answered());
    EXPECT_EQ(dialog->TextBox_Explanation->toPlainText(), "The heart.");
    // Cancelled: the edit is not kept, and nothing asks.
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

// The answer the service accepted, opened with a double click in any of its boxes, is shown in the
// larger box as it was sent, not edited: what is typed there reaches neither the box, nor OK, nor
// the draft. In English and German.
TEST_F(AnswerQuestionTest, AnAcceptedAnswerOpenedInTheLargerBoxIsShownNotEdited) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        load("<my_answer><answer_term>Herz</answer_term><answerer_id>4711</answerer_id><answer_explanation>"
             "the organ</answer_explanation><reference_link1>a.example.org</reference_link1>"
             "<reference_link2>b.example.org</reference_link2><reply_confidence>4</reply_confidence>"
             "<saved>2004-05-03 10:00:00</saved></my_answer>");
        const QString before = main.doc.toString();
        AnswerQuestion* dialog = open();
        // Each answer box, the widget to double-click, and the text that was sent.
        const struct Box {
            QWidget* box;
            QWidget* clicked; // where the user double-clicks: a plain-text box in its viewport
            QString sent;
        } boxes[] = {
            {dialog->TextBox_Answer, dialog->TextBox_Answer, "Herz"},
            {dialog->TextBox_Explanation, dialog->TextBox_Explanation->viewport(), "the organ"},
            {dialog->TextBox_References1, dialog->TextBox_References1, "a.example.org"},
            {dialog->TextBox_References2, dialog->TextBox_References2, "b.example.org"},
        };
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.box->objectName().toStdString());
            QString shown;
            bool readOnly = false;
            ModalAnswer edit([&](QWidget* modal) {
                auto* content = modal->findChild<TextView*>("TextBox_Content");
                shown = content->Text();
                readOnly = content->isReadOnly();
                Grab(modal, "answer-sent-larger-box");
                // Typing into the read-only viewer and pressing OK must leave both the box and the
                // draft unchanged.
                QTest::keyClicks(content, "changed");
                modal->findChild<QPushButton*>("CommandButton_OK")->click();
            });
            QTest::mouseDClick(box.clicked, Qt::LeftButton, {}, QPoint(10, 8));
            ASSERT_TRUE(edit.answered());
            EXPECT_EQ(shown, box.sent);
            EXPECT_TRUE(readOnly);
            // The value read back from the box is still the sent text.
            EXPECT_EQ(NamedControls::Value(box.box), box.sent);
        }
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // OK on the accepted answer writes nothing to the document.
        EXPECT_EQ(main.doc.toString(), before);
        EXPECT_TRUE(main.changed.isEmpty());
    }
}

TEST_F(AnswerQuestionTest, TheNotificationChoiceIsStoredAtOnce) {
    AnswerQuestion* dialog = open();
    QTest::keyClicks(dialog->TextBox_Answer, "Herz");
    // Checked when no choice is stored.
    EXPECT_TRUE(dialog->CheckBox_NotifyMe->isChecked());
    // On its box, as the user clicks: the row is wider than its text.
    QTest::mouseClick(dialog->CheckBox_NotifyMe, Qt::LeftButton, {},
                      QPoint(8, dialog->CheckBox_NotifyMe->height() / 2));
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    // Cancel does not undo the click: the setting was written when the box changed.
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "NotifyReview", "").toString(),
              "False");
    EXPECT_TRUE(draft().isNull());
}

// A question whose term, asker and special field are a megabyte long, or a letter with 40,000
// accents: the dialog opens showing a line of each, on a button too, no wider than the screen,
// and the question keeps them whole.
TEST_F(AnswerQuestionTest, OutsideTextsOfAMegabyteOrOfManyAccentsShowALineOfEachAndStayWhole) {
    // Each long text is paired with a language, so both caption sets are laid out with it.
    for (const auto& [outside, language] : {std::pair{MegabyteText(), 0}, std::pair{AccentsText(), 1}}) {
        SCOPED_TRACE(outside.size());
        TextElements::SetCurrentMenuLanguage(language);
        main.doc =
            Parse("<treva><header/><body><question asker_id=\"900\"><treva_id>5</treva_id>"
                  "<charset>utf-16</charset><source_lang>eng</source_lang><target_lang>deu</target_lang>"
                  "</question></body></treva>");
        QDomElement question = main.QuestionsToAnswerBody().firstChildElement("question");
        // The text goes into term, special field and asker name as elements.
        for (const char* field : {"term", "special_field", "asker_name"})
            DOM_XML_parser::SetXMLValue(main.doc, question, field, DOM_XML_parser::WriteElement, outside);
        AnswerQuestion* dialog = open();
        // No line shown is longer than MostShownOfALine, and the dialog fits the screen width.
        EXPECT_LE(LongestLineShown(dialog), MostShownOfALine);
        EXPECT_LE(dialog->frameGeometry().width(), ScreenWidth());
        Grab(dialog, "answer-outside-texts");
        // The asker's history comes under his name whole.
        presentation.download = [](QString&, QString&, QDomDocument& doc, QDomElement& body, QString&,
                                   QString&, QString&, QString&, QString&, QString&) {
            // The fake download hands back one empty question and reports 1.
            body.appendChild(doc.createElement("question"));
            return 1;
        };
        presentation.dialogs.histories.clear();
        // Exactly one history dialog is recorded, for the asker named in the question.
        AskForTheHistory(dialog->CommandButton_AskerHistory);
        ASSERT_EQ(presentation.dialogs.histories.size(), 1);
        // A comparison rather than EXPECT_EQ, so a failure does not print a megabyte of text.
        EXPECT_TRUE(presentation.dialogs.histories[0].UserName == outside);
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
        // After Cancel the question's three fields are still whole.
        for (const char* field : {"term", "special_field", "asker_name"})
            EXPECT_TRUE(DOM_XML_parser::GetXMLValue(question, field) == outside) << field;
    }
}

} // namespace
