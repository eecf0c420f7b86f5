/*
 * Tests the question-details dialog, its history twin and the history list against a
 * FakeQuestionDialogsWindow that every dialog is given. Each test builds questions as XML, sets a
 * dialog's Mode, QuestionNode, SourceDOM or list selection, then calls PrepareQuestions or shows
 * the dialog. It checks the listed rows, the layout in points, what each command opens and what
 * stays in the document. A command's windows are counted two ways: through the fake window's lists
 * under main.dialogs, or by a short timer that closes any modal at once. Modal details opened by
 * the history are read inside a ModalAnswer callback before being rejected.
 */
#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDetails.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"
#include "tests/dialogs/FakeQuestionDialogsWindow.h"
#include "tests/dialogs/ShownLines.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/EnterKey.h"
#include "tests/support/Grab.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace {

// Five archived questions: the second never sent (only a "search_id"), the fifth with a term
// stored in its own code page.
const char* const Archive =
    "<treva><header><type>My questions</type></header><body>"
    "<question><treva_id>101</treva_id><term>alpha</term><source_lang>eng</source_lang>"
    "<target_lang>deu</target_lang><context>first context</context><asker_id>7</asker_id>"
    "<answers>"
    "<answer><reply_id>1</reply_id><answerer_id>20</answerer_id><answerer_name>Ann</answerer_name>"
    "<answer_term>Alpha1</answer_term><votes/></answer>"
    "<answer><reply_id>2</reply_id><answerer_id>21</answerer_id><answerer_name>Bob</answerer_name>"
    "<answer_term>Alpha2</answer_term><votes><vote><voter_id>30</voter_id><voter_name>Cy</voter_name>"
    "<agreement>agree</agreement><comment>fine</comment></vote></votes></answer>"
    "</answers></question>"
    "<!-- not a question -->"
    "<question><search_id>S2</search_id><term>beta</term><source_lang>eng</source_lang>"
    "<target_lang>deu</target_lang><context>second context</context></question>"
    "<question><treva_id>103</treva_id><term>gamma</term></question>"
    "<question><treva_id>104</treva_id><term>delta</term></question>"
    "<question><treva_id>105</treva_id><term>&#xCF;&#xF0;&#xE8;</term><charset>windows-1251</charset>"
    "<source_lang>rus</source_lang><target_lang>eng</target_lang></question>"
    "</body></treva>";

// Ids the fake lists carry, one per row. The first five name the archive's questions in order, by
// treva_id or, for the unsent one, by its search_id. "999" matches no question, so selecting row 5
// must add nothing to a dialog's list.
const QStringList RowIds = {"101", "S2", "103", "104", "105", "999"};

// The fixture's main is handed to every dialog built in the tests. It holds the my-questions and
// my-answers lists whose selections the dialogs read, the account id, and lists of the dialogs
// that commands asked it to open.
class QuestionDialogsTest : public TrevaTest {
protected:
    // The base SetUp runs first.
    void SetUp() override {
        TrevaTest::SetUp();
        // Archive is parsed twice so the two bodies are distinct nodes. A dialog's QuestionsNode
        // can then be compared to tell whether it read the my-questions body (mode 0) or the
        // my-answers body (mode 2).
        archive = Xml(Archive);
        answersArchive = Xml(Archive);
        main.myQuestionsBody = DOM_XML_parser::GetXMLNode(archive.documentElement(), "body");
        main.myAnswersBody = DOM_XML_parser::GetXMLNode(answersArchive.documentElement(), "body");
        // User 7 is the asker of question 101, so unless a test changes it the member owns the
        // first question.
        main.account.UserId = "7";
    }

    // Counted from 1 through the "question.%1" path, skipping the comment node. For example,
    // question(1) is 101 with its two answers, question(2) the unsent one and question(5) the one
    // with a charset.
    QDomElement question(int n) {
        return DOM_XML_parser::GetXMLNode(main.myQuestionsBody, QString("question.%1").arg(n));
    }

    // Column 0 of each top-level row, top to bottom. An empty list yields an empty QStringList,
    // which the tests compare with {} for nothing listed.
    static QStringList rows(const QTreeWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(0);
        return texts;
    }

    // Converts a pixel offset through NamedControls for that control, so positions can be checked
    // against the layout's point values within half a point.
    static double points(const QWidget* control, int pixels) {
        return NamedControls::ToPoints(control, pixels);
    }

    // The windows a command opens by its button and by its handler: a follow-up dialog, or the
    // history's first question, each closed at once.
    int Opened(QuestionDetails& dialog, QPushButton* button, void (QuestionDetails::*handler)()) {
        // Incremented by the timer for each visible modal it finds and closes.
        int boxes = 0;
        const ArrangedAnswer arranged;
        QTimer closing;
        // The timer runs inside the event loop of any modal the click or handler starts, so such a
        // window is closed and counted instead of blocking the test.
        QObject::connect(&closing, &QTimer::timeout, [&boxes] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
                ++boxes;
                modal->close();
            }
        });
        // Polls every 5 ms until closing goes out of scope at the return.
        closing.start(5);
        // Windows the fake main records instead of showing are counted by how much
        // main.dialogs.opened grows from this size.
        const qsizetype before = main.dialogs.opened.size();
        // The button first, then the handler called directly. The sum is 2 when both act on the
        // chosen row and 0 when neither does, which is how the let-go tests check both paths at
        // once.
        button->click();
        (dialog.*handler)();
        return boxes + int(main.dialogs.opened.size() - before);
    }

    // Passed by reference to every dialog constructed in a test; its lists are refilled per case
    // with FakeQuestionDialogsWindow::fill.
    FakeQuestionDialogsWindow main;
    // Holds the my-questions body; tests that add votes or rebuttals pass it as SourceDOM so the
    // new nodes belong to the same document.
    QDomDocument archive;
    // Only the source of myAnswersBody, kept separate from archive.
    QDomDocument answersArchive;
};

// The list comes out in archive order whatever the order of selection, and an id with no question
// is dropped. For example, {1, 4, 0, 5} picks S2, 105, 101 and 999, listed as 101, S2, 105.
// Selecting only 999, or nothing, lists nothing.
TEST_F(QuestionDialogsTest, SelectedRowsListTheirQuestionsInArchiveOrder) {
    // The text expected in the list for the fifth question when it is read from a member's list in
    // mode 0 or 2.
    const QString cyrillic = QString::fromUtf8("При");
    const struct {
        quint8 mode;
        QList<int> selected;
        QStringList terms;
    } cases[] = {
        {0, {1, 4, 0, 5}, {"alpha", "beta", cyrillic}},
        {2, {4, 2}, {"gamma", cyrillic}},
        {0, {3, 2, 0}, {"alpha", "gamma", "delta"}},
        {0, {5}, {}},
        {0, {}, {}},
    };
    // Both lists are refilled each case, so the list the mode does not read has no selection and
    // cannot add rows.
    for (const auto& c : cases) {
        // Mode 0 reads its selection from myQuestions, mode 2 from myAnswers.
        FakeQuestionDialogsWindow::fill(main.myQuestions, RowIds, c.mode == 0 ? c.selected : QList<int>{});
        FakeQuestionDialogsWindow::fill(main.myAnswers, RowIds, c.mode == 2 ? c.selected : QList<int>{});
        QuestionDetails dialog(main);
        dialog.Mode = c.mode;
        dialog.PrepareQuestions();
        EXPECT_EQ(rows(dialog.ListBox_Questions), c.terms) << int(c.mode);
        // With nothing listed there is no active question, and the checks below would need a first
        // row.
        if (c.terms.isEmpty()) {
            EXPECT_TRUE(dialog.ActiveQuestionNode.isNull());
            continue;
        }
        // Otherwise the first row is chosen, its term fills the term box, and QuestionsNode is the
        // body that matches the mode's list.
        EXPECT_EQ(NamedControls::SelectedRow(dialog.ListBox_Questions), 0);
        EXPECT_EQ(dialog.TextBox_Term->text(), c.terms.first());
        EXPECT_EQ(dialog.QuestionsNode, c.mode == 0 ? main.myQuestionsBody : main.myAnswersBody);
    }
}

// PrepareQuestions builds the list only once per dialog. Refilling the selection and switching to
// mode 99 before a second call still leaves alpha, gamma.
TEST_F(QuestionDialogsTest, QuestionsArePreparedOnceAndModeNinetyNineListsTheStoredTerm) {
    FakeQuestionDialogsWindow::fill(main.myQuestions, RowIds, {0, 2});
    QuestionDetails dialog(main);
    dialog.PrepareQuestions();
    EXPECT_EQ(rows(dialog.ListBox_Questions), (QStringList{"alpha", "gamma"}));
    // The second call below sees a new selection, a new mode and a QuestionNode, yet the rows stay
    // as the first call built them.
    FakeQuestionDialogsWindow::fill(main.myQuestions, RowIds, {3});
    dialog.Mode = 99;
    dialog.QuestionNode = question(5);
    dialog.PrepareQuestions();
    EXPECT_EQ(rows(dialog.ListBox_Questions), (QStringList{"alpha", "gamma"}));

    // A fresh dialog in mode 99 lists QuestionNode alone. Its term appears with the characters
    // exactly as the document stores them, which differs from the text modes 0 and 2 list for the
    // same question.
    QuestionDetails single(main);
    single.Mode = 99;
    single.QuestionNode = question(5);
    single.PrepareQuestions();
    EXPECT_EQ(rows(single.ListBox_Questions), QStringList{QString::fromLatin1("\xcf\xf0\xe8")});
    EXPECT_EQ(single.ActiveQuestionNode, question(5));
}

// A single listed question hides the question list and its label and moves the frame to the left
// edge in every case. Only a never-sent question, one with a search_id and no treva_id, also hides
// its context box and shrinks the dialog.
TEST_F(QuestionDialogsTest, OneQuestionHidesTheListAndIsCompactedOnlyWhenItWasNeverSent) {
    struct Case {
        const char* name;
        quint8 mode;
        int archived; // 1-based question of the archive, listed alone
        bool compacted;
    };
    // Mode 99 gets the question through QuestionNode; modes 0 and 2 select row archived - 1 in
    // their own list. Question 2 is the only never-sent one.
    const Case cases[] = {
        {"sent, one page", 99, 1, false},
        {"never sent, one page", 99, 2, true},
        // A sent question of the member's own lists keeps its context.
        {"sent, my questions", 0, 1, false},
        {"never sent, my questions", 0, 2, true},
        {"sent, my answers", 2, 3, false},
    };
    for (const Case& c : cases) {
        FakeQuestionDialogsWindow::fill(main.myQuestions, RowIds,
                                        c.mode == 0 ? QList<int>{c.archived - 1} : QList<int>{});
        FakeQuestionDialogsWindow::fill(main.myAnswers, RowIds,
                                        c.mode == 2 ? QList<int>{c.archived - 1} : QList<int>{});
        QuestionDetails dialog(main);
        dialog.Mode = c.mode;
        if (c.mode == 99)
            dialog.QuestionNode = question(c.archived);
        // Measured before PrepareQuestions, so the shrink is judged against the untouched layout.
        const int heightBefore = dialog.height();
        const double frameBefore = NamedControls::HeightPoints(dialog.Frame_Details);
        // The frame's height left below the source-language box and a 9-point margin, rounded to
        // whole points. The compacted cases expect 103, the amount taken off both the frame and
        // the dialog.
        const double spare =
            std::nearbyint(frameBefore - (NamedControls::TopPoints(dialog.TextBox_SourceLang) +
                                          NamedControls::HeightPoints(dialog.TextBox_SourceLang) + 9));
        dialog.PrepareQuestions();

        EXPECT_TRUE(dialog.ListBox_Questions->isHidden()) << c.name;
        EXPECT_TRUE(dialog.Label_Questions->isHidden()) << c.name;
        // Checked in points with half-point tolerance: frame at x 6 and 474 wide, term and context
        // boxes 376 wide, target language at x 289 and level at x 420.
        EXPECT_NEAR(points(&dialog, dialog.Frame_Details->x()), 6, 0.5) << c.name;
        EXPECT_NEAR(NamedControls::WidthPoints(dialog.Frame_Details), 474, 0.5) << c.name;
        EXPECT_NEAR(NamedControls::WidthPoints(dialog.TextBox_Term), 376, 0.5) << c.name;
        EXPECT_NEAR(NamedControls::WidthPoints(dialog.TextBox_Context), 376, 0.5) << c.name;
        EXPECT_NEAR(points(&dialog, dialog.TextBox_TargetLang->x()), 289, 0.5) << c.name;
        // The boxes that end a line end with the term box, none beyond it.
        const int termRight = dialog.TextBox_Term->geometry().right();
        EXPECT_NEAR(dialog.TextBox_TargetLang->geometry().right(), termRight, 1) << c.name;
        EXPECT_NEAR(dialog.TextBox_Level->geometry().right(), termRight, 1) << c.name;
        EXPECT_NEAR(points(&dialog, dialog.TextBox_Level->x()), 420, 0.5) << c.name;
        // The asker-history button sits 30 points left of the time-asked box; both sides are
        // compared in pixels after the same conversion.
        EXPECT_EQ(dialog.CommandButton_AskerHistory->x(),
                  dialog.TextBox_TimeAsked->x() - NamedControls::ToPixels(&dialog, 30))
            << c.name;
        EXPECT_EQ(dialog.TextBox_Context->isHidden(), c.compacted) << c.name;
        // When compacted, the dialog loses the spare points converted to pixels. The frame shrinks
        // by the same within 0.8 points of rounding, the results pages start 6 points below the
        // frame, and the bottom buttons share the Help button's row inside the dialog.
        if (c.compacted) {
            EXPECT_EQ(spare, 103);
            EXPECT_EQ(heightBefore - dialog.height(), NamedControls::ToPixels(&dialog, spare)) << c.name;
            EXPECT_NEAR(NamedControls::HeightPoints(dialog.Frame_Details), frameBefore - spare, 0.8)
                << c.name;
            EXPECT_EQ(dialog.MultiPage_Results->y(), dialog.Frame_Details->y() +
                                                         dialog.Frame_Details->height() +
                                                         NamedControls::ToPixels(&dialog, 6))
                << c.name;
            for (QPushButton* button : {dialog.CommandButton_Answer, dialog.CommandButton_ViewInBrowser,
                                        dialog.CommandButton_Cancel})
                EXPECT_EQ(button->y(), dialog.CommandButton_Help->y()) << c.name;
            EXPECT_LE(dialog.CommandButton_Help->y() + dialog.CommandButton_Help->height(), dialog.height());
        } else {
            // A sent question keeps its context box, so nothing moves and the height is unchanged.
            EXPECT_EQ(dialog.height(), heightBefore) << c.name;
        }
    }
}

// The answer list's and the vote list's click handlers reread the document. A vote and a rebuttal
// appended to the active answer therefore appear without rebuilding the dialog.
TEST_F(QuestionDialogsTest, RefreshShowsAReviewAndARebuttalSentInPlace) {
    QuestionDetails dialog(main);
    dialog.Mode = 99;
    dialog.QuestionNode = question(1);
    dialog.SourceDOM = archive;
    dialog.PrepareQuestions();
    // The first answer has an empty votes element, so choosing it lists no vote and leaves none
    // active.
    NamedControls::SelectRow(dialog.ListBox_Answers, 0);
    ASSERT_EQ(dialog.ActiveAnswerNode, dialog.AnswerNodes().at(0));
    EXPECT_EQ(dialog.ListBox_Votes->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.ActiveVoteNode.isNull());

    // What a review's send operation does: the returned vote appended to the answer's votes.
    QDomElement votes = DOM_XML_parser::GetXMLNode(dialog.ActiveAnswerNode, "votes");
    // The vote is created in archive, the document SourceDOM names, with the same four fields the
    // archive's existing vote carries.
    QDomElement vote = archive.createElement("vote");
    for (const auto& [name, text] : {std::pair{"voter_id", "40"}, std::pair{"voter_name", "Dee"},
                                     std::pair{"agreement", "disagree"}, std::pair{"comment", "not quite"}}) {
        QDomElement child = archive.createElement(name);
        child.appendChild(archive.createTextNode(text));
        vote.appendChild(child);
    }
    votes.appendChild(vote);
    // Acts as a click on the already chosen row. The row stays 0, the vote list is rebuilt from
    // the element now holding one vote, and that vote becomes active and fills the comment box.
    dialog.ListBox_Answers_Click();
    EXPECT_EQ(NamedControls::SelectedRow(dialog.ListBox_Answers), 0);
    ASSERT_EQ(dialog.ListBox_Votes->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.ActiveVoteNode, vote);
    EXPECT_TRUE(NamedControls::Value(dialog.TextBox_Comment).contains("not quite"));

    // A rebuttal stored in the review, then the review list's refresh.
    QDomElement rebuttal = archive.createElement("rebuttal");
    rebuttal.appendChild(archive.createTextNode("I stand by it"));
    vote.appendChild(rebuttal);
    // The vote list's click rereads the chosen vote. The comment box now includes the rebuttal's
    // text, and the user box names the new voter.
    dialog.ListBox_Votes_Click();
    EXPECT_EQ(NamedControls::SelectedRow(dialog.ListBox_Votes), 0);
    EXPECT_TRUE(NamedControls::Value(dialog.TextBox_Comment).contains("I stand by it"));
    EXPECT_EQ(dialog.TextBox_User->text(), "Dee");
}

// An answer or review whose row the member unchose (Ctrl+click) is let go: neither its button nor
// its handler opens anything for it, its fields show none of it, and its row chosen again acts on
// it again. Bob (21) answered and was reviewed by Cy; the asker (7) reviews and grades Bob.
TEST_F(QuestionDialogsTest, AnAnswerOrReviewWhoseChoiceWasTakenAwayOpensNothing) {
    using Button = QPushButton* QuestionWindow::*;
    using Handler = void (QuestionDetails::*)();
    // Each case pairs a button member with the handler it runs. Member 21 wrote the second answer
    // and uses the rebuttal, addendum and reviewer-history commands. Member 7 asked the question
    // and uses review, grade and answerer history. review picks which row the Ctrl+click takes
    // away.
    const struct {
        const char* name;
        const char* member;
        bool review; // the review's row unchosen, else the answer's
        Button button;
        Handler handler;
    } cases[] = {
        {"rebuttal, review unchosen", "21", true, &QuestionWindow::CommandButton_SendRebuttal,
         &QuestionWindow::CommandButton_SendRebuttal_Click},
        {"reviewer's history, review unchosen", "21", true, &QuestionWindow::CommandButton_VoterHistory,
         &QuestionDetails::CommandButton_VoterHistory_Click},
        {"rebuttal, answer unchosen", "21", false, &QuestionWindow::CommandButton_SendRebuttal,
         &QuestionWindow::CommandButton_SendRebuttal_Click},
        {"reviewer's history, answer unchosen", "21", false, &QuestionWindow::CommandButton_VoterHistory,
         &QuestionDetails::CommandButton_VoterHistory_Click},
        {"addendum, answer unchosen", "21", false, &QuestionWindow::CommandButton_SendAddendum,
         &QuestionWindow::CommandButton_SendAddendum_Click},
        {"review, answer unchosen", "7", false, &QuestionWindow::CommandButton_SendReview,
         &QuestionWindow::CommandButton_SendReview_Click},
        {"grade, answer unchosen", "7", false, &QuestionWindow::CommandButton_GradeThisAnswer,
         &QuestionWindow::CommandButton_GradeThisAnswer_Click},
        {"answerer's history, answer unchosen", "7", false, &QuestionWindow::CommandButton_AnswererHistory,
         &QuestionDetails::CommandButton_AnswererHistory_Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other case in German.
        const int language = int(&c - cases) % 2;
        TextElements::SetCurrentMenuLanguage(language);
        main.account.UserId = c.member;
        main.dialogs.opened.clear();
        QuestionDetails dialog(main);
        dialog.Mode = 99;
        dialog.QuestionNode = question(1);
        dialog.SourceDOM = archive;
        // Grading is offered so the grade command is reachable for the asker.
        dialog.OffersGrading = true;
        dialog.PrepareQuestions();
        // Shown and exposed because the clicks below go to the real viewport at the items'
        // rectangles.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Clicks the centre of a row as a user does. With Ctrl held, a click on the chosen row
        // takes its choice away, and a second one gives it back.
        const auto clickRow = [](QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                              list->visualItemRect(list->topLevelItem(row)).center());
        };
        // Row 1 is reply 2, whose only vote is voter 30's; choosing the answer also makes that
        // vote active.
        clickRow(dialog.ListBox_Answers, 1, Qt::NoModifier);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(dialog.ActiveAnswerNode, "reply_id"), "2");
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(dialog.ActiveVoteNode, "voter_id"), "30");

        const auto opened = [&] { return Opened(dialog, dialog.*c.button, c.handler); };
        // With the row chosen, both the button and the handler open something.
        EXPECT_EQ(opened(), 2);

        // Review cases unchoose the vote's row 0; the others unchoose the answer's row 1.
        QTreeWidget* list = c.review ? dialog.ListBox_Votes : dialog.ListBox_Answers;
        const int row = c.review ? 0 : 1;
        clickRow(list, row, Qt::ControlModifier);
        ASSERT_TRUE(list->selectedItems().isEmpty());
        // Unchoosing the answer lets go of both answer and vote, while unchoosing the review keeps
        // the answer. The user and comment fields then show nothing, and the button is either
        // disabled or hidden.
        EXPECT_TRUE(dialog.ActiveVoteNode.isNull());
        EXPECT_EQ(dialog.ActiveAnswerNode.isNull(), !c.review);
        EXPECT_EQ(dialog.TextBox_User->text(), "");
        EXPECT_EQ(NamedControls::Value(dialog.TextBox_Comment), "");
        EXPECT_FALSE((dialog.*c.button)->isEnabled() && (dialog.*c.button)->isVisibleTo(&dialog));
        EXPECT_EQ(opened(), 0);
        // Screenshot named by case index, taken while nothing is chosen.
        Grab(&dialog, QString("details-let-go-%1").arg(&c - cases));

        // The second Ctrl+click chooses the row again. For an answer this brings back its vote as
        // active, and both paths open windows again.
        clickRow(list, row, Qt::ControlModifier);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(dialog.ActiveVoteNode, "voter_id"), "30");
        EXPECT_EQ(opened(), 2);
        dialog.reject();
    }
    // Back to language 0 so later tests start from the first language.
    TextElements::SetCurrentMenuLanguage(0);
}

// The details of several questions show the question the user clicked or moved to. Once a
// Ctrl+click took its row's choice away, the question and its answer are let go: every command on
// them is off, and neither its button nor its handler opens anything until a row is chosen again.
TEST_F(QuestionDialogsTest, AQuestionWhoseChoiceWasTakenAwayOpensNothing) {
    using Button = QPushButton* QuestionWindow::*;
    using Handler = void (QuestionDetails::*)();
    // Member 8 is not the asker of question 101, so request info and asker history are his
    // commands. Member 7, the asker, sends info, grades, reviews and opens the answerer's history.
    const struct {
        const char* name;
        const char* member;
        Button button;
        Handler handler;
    } cases[] = {
        {"request info", "8", &QuestionWindow::CommandButton_RequestInfo,
         &QuestionWindow::CommandButton_RequestInfo_Click},
        {"send info", "7", &QuestionWindow::CommandButton_SendInfo,
         &QuestionWindow::CommandButton_SendInfo_Click},
        {"asker's history", "8", &QuestionWindow::CommandButton_AskerHistory,
         &QuestionDetails::CommandButton_AskerHistory_Click},
        {"grade", "7", &QuestionWindow::CommandButton_GradeThisAnswer,
         &QuestionWindow::CommandButton_GradeThisAnswer_Click},
        {"review", "7", &QuestionWindow::CommandButton_SendReview,
         &QuestionWindow::CommandButton_SendReview_Click},
        {"answerer's history", "7", &QuestionWindow::CommandButton_AnswererHistory,
         &QuestionDetails::CommandButton_AnswererHistory_Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other case in German.
        TextElements::SetCurrentMenuLanguage(int(&c - cases) % 2);
        main.account.UserId = c.member;
        // Rows 0 and 2 selected, so the details list alpha and gamma.
        FakeQuestionDialogsWindow::fill(main.myQuestions, RowIds, {0, 2});
        QuestionDetails dialog(main);
        dialog.Mode = 0;
        dialog.SourceDOM = archive;
        dialog.PrepareQuestions();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* questions = dialog.ListBox_Questions;
        ASSERT_EQ(rows(questions), QStringList({"alpha", "gamma"}));

        // A click on a question row switches the shown question.
        ClickListRow(questions, 1);
        EXPECT_EQ(dialog.TextBox_Term->text(), "gamma");
        ClickListRow(questions, 0);
        EXPECT_EQ(dialog.TextBox_Term->text(), "alpha");
        // Answer row 0 is reply 1; the answer commands need an active answer before they are
        // counted.
        ClickListRow(dialog.ListBox_Answers, 0);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(dialog.ActiveAnswerNode, "reply_id"), "1");
        EXPECT_EQ(Opened(dialog, dialog.*c.button, c.handler), 2);

        // Ctrl+click takes the question row's choice away. The term box keeps alpha, but no row is
        // chosen, the answer is let go and the command is off.
        ClickListRow(questions, 0, Qt::ControlModifier);
        ASSERT_EQ(ListChoice::ChosenRow(questions), -1);
        EXPECT_EQ(dialog.TextBox_Term->text(), "alpha");
        EXPECT_TRUE(dialog.ActiveAnswerNode.isNull());
        EXPECT_FALSE((dialog.*c.button)->isEnabled() && (dialog.*c.button)->isVisibleTo(&dialog));
        EXPECT_EQ(Opened(dialog, dialog.*c.button, c.handler), 0);
        Grab(&dialog, QString("details-question-let-go-%1").arg(&c - cases));

        // Arrow keys choose rows again: Down from the let-go row 0 reaches gamma, and Up returns
        // to alpha. An answer is chosen again before the command is counted.
        PressInList(questions, Qt::Key_Down);
        EXPECT_EQ(dialog.TextBox_Term->text(), "gamma");
        PressInList(questions, Qt::Key_Up);
        EXPECT_EQ(dialog.TextBox_Term->text(), "alpha");
        ClickListRow(dialog.ListBox_Answers, 0);
        EXPECT_EQ(Opened(dialog, dialog.*c.button, c.handler), 2);
        dialog.reject();
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// The result lists come from the shown question's search_results. Deleting a link changes only the
// in-memory document, and the file written beforehand stays byte for byte the same.
TEST_F(QuestionDialogsTest, ResultButtonsActOnTheShownQuestionInMemoryOnly) {
    // A saved copy of the same document the dialog is expected to leave untouched.
    const QString path = programDir() + "/MyQuestions.xml";
    QDomDocument doc = Xml("<treva><body><question><treva_id>9</treva_id><term>house</term><search_results>"
                           "<treva><question><treva_id>55</treva_id><term>big house</term></question></treva>"
                           "<internet><leo url=\"http://leo.example/a\"><hit><source>house</source></hit>"
                           "<hit><source>home</source></hit></leo></internet>"
                           "<internet_search><results><r><title>A</title><link>http://a.example/</link></r>"
                           "<r><title>B</title><link>http://b.example/</link></r></results>"
                           "<engines><google url=\"http://g.example/\"/></engines></internet_search>"
                           "</search_results></question></body></treva>");
    writeFile(path, doc.toByteArray());
    // Kept to compare with the file after the delete.
    const QByteArray saved = readFile(path);
    QuestionDetails dialog(main);
    dialog.Mode = 99;
    dialog.SourceDOM = doc;
    dialog.QuestionNode = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
    dialog.PrepareQuestions();
    // The result lists are filled from the shown question: one row per stored hit.
    EXPECT_EQ(dialog.ListBox_Treva->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.ListBox_Internet->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.ListBox_ResultLinks->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.ListBox_ResultEngines->topLevelItemCount(), 1);

    // Row 1 is link B. After the delete only A remains in the document and in the list, and the
    // file still reads as saved.
    NamedControls::SelectRow(dialog.ListBox_ResultLinks, 1);
    dialog.CommandButton_DeleteLink->click();
    const QDomElement results =
        DOM_XML_parser::GetXMLNode(dialog.ActiveQuestionNode, "search_results/internet_search/results");
    ASSERT_EQ(results.childNodes().size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(results.firstChildElement(), "title"), "A");
    EXPECT_EQ(dialog.ListBox_ResultLinks->topLevelItemCount(), 1);
    EXPECT_EQ(readFile(path), saved);

    // The second dictionary hit opens a mini browser, recorded by the fake main. It starts at
    // index 0 and is given the question's internet element as its engines node.
    NamedControls::SelectRow(dialog.ListBox_Internet, 1);
    dialog.CommandButton_SpecialViewSearchResult->click();
    ASSERT_EQ(main.dialogs.miniBrowsers.size(), 1);
    // The second hit is LEO's, the link browser's only row.
    EXPECT_EQ(main.dialogs.miniBrowsers[0].StartIndex, 0);
    EXPECT_EQ(main.dialogs.miniBrowsers[0].EnginesNode,
              DOM_XML_parser::GetXMLNode(dialog.ActiveQuestionNode, "search_results/internet"));

    // The row for the matching question 55 asks for history details in mode 3 with that question
    // active; the request is recorded, not shown.
    NamedControls::SelectRow(dialog.ListBox_Treva, 0);
    dialog.CommandButton_TrevaDetails->click();
    ASSERT_EQ(main.dialogs.historyDetails.size(), 1);
    const HistoryQuestionDetailsMembers match = main.dialogs.historyDetails[0];
    EXPECT_EQ(match.Mode, 3);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(match.ActiveQuestionNode, "treva_id"), "55");

    // The match opens alone, with its stored term, in the one-question arrangement.
    HistoryQuestionDetails details(main);
    // The recorded members are copied into a real history twin.
    details.Mode = match.Mode;
    details.SourceDOM = match.SourceDOM;
    details.ActiveQuestionNode = match.ActiveQuestionNode;
    // No PrepareQuestions call: the history twin fills its list when shown and the events are
    // processed. Its one-question frame is 464 points wide, 10 fewer than the details' 474.
    details.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(details.ListBox_Questions), QStringList{"big house"});
    EXPECT_TRUE(details.ListBox_Questions->isHidden());
    EXPECT_NEAR(NamedControls::WidthPoints(details.Frame_Details), 464, 0.5);
    EXPECT_EQ(details.TextBox_Term->text(), "big house");

    // The free function and the member agree on view kind 1 for the details and 2 for the history
    // twin. Only the details have an asker-history button, and its caption is set.
    EXPECT_EQ(Miscelleanous::GetQuestionViewKind(&dialog), 1);
    EXPECT_EQ(Miscelleanous::GetQuestionViewKind(&details), 2);
    EXPECT_EQ(dialog.QuestionViewKind(), 1);
    EXPECT_EQ(details.QuestionViewKind(), 2);
    EXPECT_EQ(details.findChild<QWidget*>("CommandButton_AskerHistory"), nullptr);
    EXPECT_FALSE(dialog.CommandButton_AskerHistory->text().isEmpty());
}

// The details' result lists act on the row the user clicked or moved to: Delete takes that row's
// entry, and none once a Ctrl+click took the row's choice away.
TEST_F(QuestionDialogsTest, ResultListsDeleteTheRowChosenAndNoneWhoseChoiceWasTakenAway) {
    using List = QTreeWidget* QuestionDetails::*;
    using Button = QPushButton* QuestionDetails::*;
    // Each case gives the list, its delete button, the path of its entries under the question and
    // the child field whose text identifies an entry. Both lists start with entries A then B.
    const struct {
        const char* name;
        List list;
        Button remove;
        const char* entries;
        const char* shown;
    } cases[] = {
        {"dictionary hits", &QuestionDetails::ListBox_Internet,
         &QuestionDetails::CommandButton_DeleteInternet, "search_results/internet/leo", "source"},
        {"web hits", &QuestionDetails::ListBox_ResultLinks, &QuestionDetails::CommandButton_DeleteLink,
         "search_results/internet_search/results", "title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument doc =
            Xml("<treva><body><question><treva_id>9</treva_id><term>house</term><search_results>"
                "<internet><leo url=\"http://leo.example/a\"><hit><source>A</source></hit>"
                "<hit><source>B</source></hit></leo></internet>"
                "<internet_search><results><r><title>A</title><link>http://a.example/</link></r>"
                "<r><title>B</title><link>http://b.example/</link></r></results></internet_search>"
                "</search_results></question></body></treva>");
        QuestionDetails dialog(main);
        dialog.Mode = 99;
        dialog.SourceDOM = doc;
        dialog.QuestionNode = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
        dialog.PrepareQuestions();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* list = dialog.*c.list;
        // The pages that hold the list are shown, as the user shows them.
        for (QWidget* page = list; page != nullptr; page = page->parentWidget())
            if (auto* pages = qobject_cast<QTabWidget*>(
                    page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
                pages->setCurrentWidget(page);
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->isVisible());
        // The identifying field of each remaining entry in document order, joined by spaces;
        // before any delete this is "A B".
        const auto left = [&] {
            QStringList texts;
            const QDomElement entries = DOM_XML_parser::GetXMLNode(dialog.ActiveQuestionNode, c.entries);
            for (QDomElement e = entries.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                texts << DOM_XML_parser::GetXMLValue(e, c.shown);
            return texts.join(' ').toStdString();
        };
        // Row 1 is chosen and then unchosen by Ctrl+click, so Delete finds no chosen row and
        // removes nothing.
        ClickListRow(list, 1);
        ClickListRow(list, 1, Qt::ControlModifier);
        QTest::mouseClick(dialog.*c.remove, Qt::LeftButton);
        EXPECT_EQ(left(), "A B");
        // Up moves from the current row 1 to row 0 and chooses it, so Delete then takes A.
        PressInList(list, Qt::Key_Up);
        QTest::mouseClick(dialog.*c.remove, Qt::LeftButton);
        EXPECT_EQ(left(), "B");
        dialog.reject();
    }
}

// The history opens its selected rows in one modal HistoryQuestionDetails, listed in archive
// order. When it closes, focus returns to the list and the selection is kept.
TEST_F(QuestionDialogsTest, HistoryOpensTheSelectedRowsAndGetsItsListBack) {
    QDomDocument history = Xml(Archive);
    History dialog(main);
    dialog.SourceDOM = history;
    dialog.QuestionsNode = DOM_XML_parser::GetXMLNode(history.documentElement(), "body");
    dialog.ListBox_Questions->setColumnCount(6);
    // Rows 4, 0 and 1 selected, that is questions 105, 101 and S2.
    FakeQuestionDialogsWindow::fill(dialog.ListBox_Questions, RowIds, {4, 0, 1});
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();

    QStringList listed;
    bool gradeHidden = false;
    {
        // The callback gets the modal details. It reads the list and the grade button, then
        // rejects the window so ShowQuestions can return.
        ModalAnswer look([&](QWidget* modal) {
            auto* details = qobject_cast<HistoryQuestionDetails*>(modal);
            ASSERT_NE(details, nullptr);
            QCoreApplication::processEvents();
            listed = rows(details->ListBox_Questions);
            gradeHidden = details->CommandButton_GradeThisAnswer->isHidden();
            details->reject();
        });
        dialog.ShowQuestions();
        EXPECT_TRUE(look.answered());
    }
    // Archive order, not selection order. The history twin also hides grading.
    EXPECT_EQ(listed, (QStringList{"alpha", "beta", QString::fromUtf8("При")}));
    EXPECT_TRUE(gradeHidden);
    EXPECT_EQ(dialog.focusWidget(), dialog.ListBox_Questions);
    EXPECT_EQ(dialog.ListBox_Questions->selectedItems().size(), 3);

    // One selected row: the one-question arrangement of the history twin.
    FakeQuestionDialogsWindow::fill(dialog.ListBox_Questions, RowIds, {2});
    double frameWidth = 0;
    bool listHidden = false;
    {
        ModalAnswer look([&](QWidget* modal) {
            auto* details = qobject_cast<HistoryQuestionDetails*>(modal);
            ASSERT_NE(details, nullptr);
            QCoreApplication::processEvents();
            frameWidth = NamedControls::WidthPoints(details->Frame_Details);
            listHidden = details->ListBox_Questions->isHidden();
            details->reject();
        });
        // The button path, which shows the history twin's one-question layout.
        dialog.CommandButton_ViewSelected->click();
        EXPECT_TRUE(look.answered());
    }
    EXPECT_NEAR(frameWidth, 464, 0.5);
    EXPECT_TRUE(listHidden);
}

// A member's history may list an id twice: each selected row opens its own question alone.
TEST_F(QuestionDialogsTest, HistoryOpensTheOwnQuestionOfARowWhoseIdRepeats) {
    // Two questions share treva_id 7, so an id lookup alone cannot tell them apart.
    QDomDocument history =
        Xml("<treva><body><question><treva_id>7</treva_id><term>first</term></question>"
            "<question><treva_id>7</treva_id><term>second</term></question></body></treva>");
    History dialog(main);
    dialog.SourceDOM = history;
    dialog.QuestionsNode = DOM_XML_parser::GetXMLNode(history.documentElement(), "body");
    dialog.ListBox_Questions->setColumnCount(6);
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();
    // Row 1 first, so a lookup that stops at the first match of the id would show the wrong term.
    for (int row : {1, 0}) {
        FakeQuestionDialogsWindow::fill(dialog.ListBox_Questions, {"7", "7"}, {row});
        QString shown;
        {
            ModalAnswer look([&](QWidget* modal) {
                auto* details = qobject_cast<HistoryQuestionDetails*>(modal);
                ASSERT_NE(details, nullptr);
                QCoreApplication::processEvents();
                shown = details->TextBox_Term->text();
                EXPECT_EQ(details->QuestionNodes().size(), 1);
                details->reject();
            });
            QTest::mouseClick(dialog.CommandButton_ViewSelected, Qt::LeftButton);
            EXPECT_TRUE(look.answered());
        }
        // Each row opens its own question and only that one: row 0 "first", row 1 "second".
        EXPECT_EQ(shown, row == 0 ? "first" : "second");
    }
}

// With no row chosen there is nothing to view: "View selected" is not offered, and neither it, Enter
// nor a double click beside the rows opens the details. Details that list nothing offer no action
// on a question or an answer, and their handlers, reached any way, open no dialog.
TEST_F(QuestionDialogsTest, WithNoRowChosenTheHistoryOpensNothingAndEmptyDetailsOfferNoAction) {
    QDomDocument history = Xml(Archive);
    const QDomElement body = DOM_XML_parser::GetXMLNode(history.documentElement(), "body");
    History dialog(main);
    dialog.SourceDOM = history;
    dialog.QuestionsNode = body;
    dialog.ListBox_Questions->setColumnCount(6);
    // One row, question 101, selected, so View selected starts enabled.
    FakeQuestionDialogsWindow::fill(dialog.ListBox_Questions, {"101"}, {0});
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(dialog.CommandButton_ViewSelected->isEnabled());

    // The only row deselected as a user does it.
    QTreeWidget* list = dialog.ListBox_Questions;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_TRUE(list->selectedItems().isEmpty());
    // With the only row unchosen, View selected is disabled.
    EXPECT_FALSE(dialog.CommandButton_ViewSelected->isEnabled());
    {
        // Any window that would open is counted and closed at once.
        int opened = 0;
        QTimer closing;
        QObject::connect(&closing, &QTimer::timeout, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
                ++opened;
                modal->close();
            }
        });
        closing.start(5);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // The double-click lands near the viewport's bottom-left corner, below the single row, so
        // it hits no item.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(4, list->viewport()->height() - 4));
        // The handler called directly must open nothing either.
        dialog.ShowQuestions();
        EXPECT_EQ(opened, 0);
    }

    // Mode 0 with the history's body and its list, which has nothing chosen, so the twin lists no
    // question.
    HistoryQuestionDetails details(main);
    details.Mode = 0;
    details.SourceDOM = history;
    details.HistoryBody = body;
    details.HistoryList = list;
    details.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(details.ListBox_Questions->topLevelItemCount(), 0);
    // Question and answer actions are hidden, and the view buttons are disabled.
    for (QPushButton* action : {details.CommandButton_SendAddendum, details.CommandButton_SendInfo,
                                details.CommandButton_RequestInfo, details.CommandButton_SendReview,
                                details.CommandButton_SendRebuttal, details.CommandButton_GradeThisAnswer})
        EXPECT_FALSE(action->isVisibleTo(&details)) << action->objectName().toStdString();
    for (QPushButton* view : {details.CommandButton_ViewInBrowser, details.CommandButton_ViewAsker,
                              details.CommandButton_ViewAnswerer})
        EXPECT_FALSE(view->isEnabled()) << view->objectName().toStdString();
    // The handlers called directly record no addendum, info request or grade in the fake main.
    details.CommandButton_SendAddendum_Click();
    details.CommandButton_SendInfo_Click();
    details.CommandButton_RequestInfo_Click();
    details.CommandButton_GradeThisAnswer_Click();
    EXPECT_TRUE(main.dialogs.addenda.isEmpty());
    EXPECT_TRUE(main.dialogs.moreInfos.isEmpty());
    EXPECT_TRUE(main.dialogs.grades.isEmpty());
    details.reject();
    dialog.reject();
}

// Enter in a box of the history opens the selected rows, as a double click does, never the help.
TEST_F(QuestionDialogsTest, EnterInTheHistoryOpensTheSelectedRows) {
    // The dialog has no SourceDOM; the test only checks which button Enter presses.
    History dialog(main);
    dialog.ListBox_Questions->setColumnCount(6);
    FakeQuestionDialogsWindow::fill(dialog.ListBox_Questions, RowIds, {0});
    // The user-name box gets text so Enter is pressed in a filled box too.
    dialog.TextBox_UserName->setText("Dee");
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Exactly two one-line boxes are expected in the history.
    const QList<QWidget*> boxes = OneLineBoxes(&dialog);
    ASSERT_EQ(boxes.size(), 2);
    // For each box, the names of the buttons that Enter pressed there; only View selected may
    // appear.
    for (const auto& [box, pressed] : PressEnterIn(&dialog, boxes))
        EXPECT_EQ(pressed, QStringList{"CommandButton_ViewSelected"}) << box.toStdString();
    dialog.reject();
}

// After ChangeLang(1) the title and the user label read in German. The field label, the my-answer
// label and the close button keep the texts shown, and View selected reads "Details".
TEST_F(QuestionDialogsTest, HistoryCaptionsFollowTheMainWindowButForTitleAndMember) {
    History dialog(main);
    int german = 1;
    dialog.ChangeLang(german);
    EXPECT_EQ(dialog.windowTitle(), "Verlauf");
    EXPECT_EQ(dialog.Label_User->text(), "Name des Benutzers:");
    EXPECT_EQ(dialog.Label_Field->text(), "Field:");
    EXPECT_EQ(dialog.Label_MyAnswer->text(), "My answer");
    EXPECT_EQ(dialog.CommandButton_Close->text(), "Close");
    EXPECT_EQ(dialog.CommandButton_ViewSelected->text(), "Details");
}

// After ChangeLang(1) some details buttons share a caption with another button. The term label
// stays as shown, while the cancel button and the search-engines tab read in German.
TEST_F(QuestionDialogsTest, DetailsCaptionsComeFromTheTableAndTheMainWindow) {
    QuestionDetails dialog(main);
    int german = 1;
    dialog.ChangeLang(german);
    EXPECT_EQ(dialog.CommandButton_DeleteEngine->text(), dialog.CommandButton_DeleteTreva->text());
    EXPECT_EQ(dialog.CommandButton_ViewRef1->text(), dialog.CommandButton_ViewAnswerer->text());
    EXPECT_EQ(dialog.CommandButton_VoterHistory->text(), dialog.CommandButton_AskerHistory->text());
    EXPECT_EQ(dialog.Label_Term->text(), "Term asked:");
    EXPECT_EQ(dialog.CommandButton_Cancel->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(dialog.MultiPage_InternetSearchResults->tabText(1), "Suchmaschinen");
}

// Another member's term and name of a megabyte, as a history brings them, show their first part
// and "…" in the list of questions and on the asker's button, each of which they would hold for
// seconds. Three times the bound first: without the bound the test stops there.
TEST_F(QuestionDialogsTest, ATermAndANameOfAMegabyteShowTheirFirstPart) {
    // 3 × LineBound first, then 1 MiB. The term is "Begriff" repeated size / 7 times; for 1 MiB
    // that is 149796 copies, 1048572 characters. The name is "Name" 262144 times, exactly 1048576.
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const QString term = QString("Begriff").repeated(size / 7);
        const QString name = QString("Name").repeated(size / 4);
        QDomDocument doc = Xml("<question><treva_id>1</treva_id><term>" + term +
                               "</term><asker_id>8</asker_id>"
                               "<asker_name>" +
                               name + "</asker_name></question>");
        QuestionDetails dialog(main);
        dialog.Mode = 99;
        dialog.QuestionNode = doc.documentElement();
        dialog.PrepareQuestions();
        const QStringList listed = rows(dialog.ListBox_Questions);
        ASSERT_EQ(listed.size(), 1);
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(listed[0] == term.left(ShownText::LineBound) + QChar(0x2026)) << listed[0].size();
        // The asker's button shows the start of his name, cut at its end where the button ends.
        const QString caption = dialog.CommandButton_ViewAsker->text();
        ASSERT_TRUE(caption.endsWith(QChar(0x2026)) && name.startsWith(caption.chopped(1)))
            << caption.toStdString();
        // By the button's own font metrics, the cut caption fits inside its width.
        EXPECT_LE(dialog.CommandButton_ViewAsker->fontMetrics().horizontalAdvance(caption),
                  dialog.CommandButton_ViewAsker->width());
    }
}

// The member texts are escaped in the XML, so their values are literal tags. They show as typed,
// and every label in the dialog uses plain text, so no member text is read as rich text.
TEST_F(QuestionDialogsTest, MemberTextsStayPlainText) {
    QDomDocument doc =
        Xml("<question><treva_id>1</treva_id><term>&lt;b&gt;bold&lt;/b&gt;</term>"
            "<asker_id>8</asker_id><asker_name>&lt;i&gt;Eve&lt;/i&gt;</asker_name></question>");
    QuestionDetails dialog(main);
    dialog.Mode = 99;
    dialog.QuestionNode = doc.documentElement();
    dialog.PrepareQuestions();
    EXPECT_EQ(dialog.TextBox_Term->text(), "<b>bold</b>");
    EXPECT_EQ(dialog.CommandButton_ViewAsker->text(), "<i>Eve</i>");
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// The details of a question whose term, asker, special field, answerer, answer, references and
// reviewer are a megabyte long, or a letter with 40,000 accents: every one-line box, button and
// label shows a line of each, the dialog is no wider than the screen, and the question and what a
// box's larger view shows keep them whole.
TEST_F(QuestionDialogsTest, OutsideTextsOfAMegabyteOrOfManyAccentsShowALineOfEachAndStayWhole) {
    // The megabyte text runs in language 0 and the accented letter in language 1.
    for (const auto& [text, language] : {std::pair{MegabyteText(), 0}, std::pair{AccentsText(), 1}}) {
        const QString& outside = text;
        SCOPED_TRACE(outside.size());
        TextElements::SetCurrentMenuLanguage(language);
        QDomDocument doc =
            Xml("<question><treva_id>1</treva_id><asker_id>8</asker_id><charset>utf-16</charset>"
                "<source_lang>eng</source_lang><target_lang>deu</target_lang><answers><answer>"
                "<reply_id>1</reply_id><answerer_id>20</answerer_id><charset>utf-16</charset>"
                "<votes><vote><voter_id>30</voter_id><agreement>agree</agreement></vote></votes>"
                "</answer></answers></question>");
        const QDomElement question = doc.documentElement();
        const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
        const QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");
        const struct {
            QDomElement node;
            const char* field;
        } fields[] = {{question, "term"},          {question, "asker_name"}, {question, "special_field"},
                      {answer, "answerer_name"},   {answer, "answer_term"},  {answer, "reference_link1"},
                      {answer, "reference_link2"}, {vote, "voter_name"}};
        // The same text goes into eight fields across the question, its answer and the vote. They
        // are read back at the end to confirm the dialog left them whole.
        for (const auto& [node, field] : fields)
            DOM_XML_parser::SetXMLValue(doc, node, field, DOM_XML_parser::WriteElement, outside);
        QuestionDetails dialog(main);
        dialog.Mode = 99;
        dialog.QuestionNode = question;
        dialog.SourceDOM = doc;
        dialog.PrepareQuestions();
        // The answer and the vote are chosen so the answerer, reference and reviewer fields are
        // filled.
        NamedControls::SelectRow(dialog.ListBox_Answers, 0);
        NamedControls::SelectRow(dialog.ListBox_Votes, 0);
        dialog.show();
        QCoreApplication::processEvents();
        // Every shown line stays within the bound and the dialog within the screen. The values
        // behind the reference and user boxes still equal the whole text.
        EXPECT_LE(LongestLineShown(&dialog), MostShownOfALine);
        EXPECT_LE(dialog.frameGeometry().width(), ScreenWidth());
        EXPECT_TRUE(NamedControls::Value(dialog.TextBox_References1) == outside);
        EXPECT_TRUE(NamedControls::Value(dialog.TextBox_User) == outside);
        // The screenshot's name follows the size: under 100,000 characters it is the accented
        // letter.
        Grab(&dialog, outside.size() < 100000 ? "details-accents" : "details-megabyte");

        // A member's history comes under his name whole, not under the line its box shows.
        main.download = [](QString&, QString&, QDomDocument& doc, QDomElement& body, QString&, QString&,
                           QString&, QString&, QString&, QString&) {
            // The download adds one empty question to the body and returns 1.
            body.appendChild(doc.createElement("question"));
            return 1;
        };
        main.dialogs.histories.clear();
        // Each of the three history buttons records a history whose UserName is the whole text.
        for (QPushButton* history : {dialog.CommandButton_AskerHistory, dialog.CommandButton_AnswererHistory,
                                     dialog.CommandButton_VoterHistory})
            AskForTheHistory(history);
        ASSERT_EQ(main.dialogs.histories.size(), 3);
        for (const HistoryMembers& members : main.dialogs.histories)
            EXPECT_TRUE(members.UserName == outside) << members.UserName.size();
        // The history shows a line of the name.
        History history(main);
        // A real History prepared from the first record also shows only a line of the name.
        history.Prepare(main.dialogs.histories[0]);
        history.show();
        QCoreApplication::processEvents();
        EXPECT_LE(LongestLineShown(&history), MostShownOfALine);
        EXPECT_LE(history.frameGeometry().width(), ScreenWidth());
        // The document still holds every field whole after both dialogs.
        for (const auto& [node, field] : fields)
            EXPECT_TRUE(DOM_XML_parser::GetXMLValue(node, field) == outside) << field;
    }
}

// A reference opens as the answer holds it, whatever its box shows of it: the View buttons and a
// double-click on the box, in the details and in the history's details, open a reference of 1,500
// characters and one of a letter with 40,000 accents whole, and Ctrl+C copies it whole.
TEST_F(QuestionDialogsTest, TheReferencesOpenAndCopyAsTheAnswerHoldsThem) {
    // The URL handler collects each URL it gets and returns true, so the references are recorded
    // rather than opened.
    QStringList opened;
    DesktopServices::SetUrlHandler([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    // Restores an empty handler when the test ends, including when an assertion returns early.
    const auto restore = qScopeGuard([] { DesktopServices::SetUrlHandler({}); });
    const QString site = "http://dict.example.org/";
    // The first pair is 24 + 1476 + 4 = 1504 and 24 + 1476 = 1500 characters. In the accented pair
    // the second starts with "b" in place of the first character, so the two references differ.
    const QStringList stored[] = {
        {site + QString("Gew").repeated(492) + "1234", site + QString("w").repeated(1476)},
        {site + AccentsText(), site + "b" + AccentsText().mid(1)}};
    for (const QStringList& references : stored) {
        SCOPED_TRACE(references[0].size());
        // Each first reference is longer than 1476 characters, well beyond what its box shows.
        ASSERT_GT(references[0].size(), 1476);
        QDomDocument doc = Xml("<question><treva_id>1</treva_id><asker_id>8</asker_id><term>Haus</term>"
                               "<answers><answer><reply_id>1</reply_id><answerer_id>20</answerer_id>"
                               "<answer_term>house</answer_term></answer></answers></question>");
        const QDomElement answer = DOM_XML_parser::GetXMLNode(doc.documentElement(), "answers/answer");
        DOM_XML_parser::SetXMLValue(doc, answer, "reference_link1", DOM_XML_parser::WriteElement,
                                    references[0]);
        DOM_XML_parser::SetXMLValue(doc, answer, "reference_link2", DOM_XML_parser::WriteElement,
                                    references[1]);

        QuestionDetails details(main);
        details.Mode = 99;
        details.QuestionNode = doc.documentElement();
        details.SourceDOM = doc;
        details.PrepareQuestions();
        HistoryQuestionDetails history(main);
        history.Mode = 3;
        history.SourceDOM = doc;
        history.ActiveQuestionNode = doc.documentElement();
        // The same checks run in the details and in the history twin; the twin is given mode 3 and
        // its active question and fills itself when shown.
        for (QuestionWindow* window : std::initializer_list<QuestionWindow*>{&details, &history}) {
            SCOPED_TRACE(window->metaObject()->className());
            window->show();
            QCoreApplication::processEvents();
            ClickListRow(window->ListBox_Answers, 0);
            ASSERT_TRUE(window->CommandButton_ViewRef1->isEnabled());
            // The box shows fewer than 1100 characters, a cut of the stored reference.
            ASSERT_LT(window->TextBox_References1->text().size(), 1100);
            opened.clear();
            QTest::mouseClick(window->CommandButton_ViewRef1, Qt::LeftButton);
            QTest::mouseClick(window->CommandButton_ViewRef2, Qt::LeftButton);
            QTest::mouseDClick(window->TextBox_References1, Qt::LeftButton);
            QTest::mouseDClick(window->TextBox_References2, Qt::LeftButton);
            // The two buttons, then the two double-clicks, must open the stored references in the
            // order 1, 2, 1, 2, each whole.
            EXPECT_TRUE(opened == references + references) << opened.join(' ').left(300).toStdString();

            // The clipboard is cleared first so an earlier text cannot satisfy the check.
            QGuiApplication::clipboard()->clear();
            // Ctrl+A then Ctrl+C in the second box must copy the whole stored reference, not the
            // cut it shows.
            QTest::keyClick(window->TextBox_References2, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window->TextBox_References2, Qt::Key_C, Qt::ControlModifier);
            EXPECT_TRUE(QGuiApplication::clipboard()->text() == references[1])
                << QGuiApplication::clipboard()->text().size();
            // Hidden before the next window is shown.
            window->hide();
        }
    }
}

} // namespace
