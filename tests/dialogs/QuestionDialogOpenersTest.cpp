/*
 * Checks that the question-dialog openers build their dialogs from a three-question archive held
 * by a fake main window. Each test that opens a modal installs a ModalAnswer whose action runs
 * against the open dialog. The action records what the dialog shows into a Seen, then closes it by
 * object name through DialogUnloading, so the opener call returns and the checks run afterwards.
 * The History test instead builds its dialog directly, calls Prepare, and checks the columns, the
 * text boxes, which headings show and how they line up with the list.
 */
#include "dialogs/QuestionDialogOpeners.h"

#include "common/DOM_XML_parser.h"
#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDetails.h"
#include "presentation/NamedControls.h"
#include "service/DialogUnloading.h"
#include "tests/dialogs/FakeQuestionDialogsWindow.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The third question carries a search_id rather than a treva_id; the tests pick questions by their
// terms one, two and three.
const char* const Archive = "<treva><body>"
                            "<question><treva_id>1</treva_id><term>one</term></question>"
                            "<question><treva_id>2</treva_id><term>two</term></question>"
                            "<question><search_id>S3</search_id><term>three</term></question>"
                            "</body></treva>";

class QuestionDialogOpenersTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        archive = Xml(Archive);
        main.myQuestionsBody = DOM_XML_parser::GetXMLNode(archive.documentElement(), "body");
        // Both bodies point at the same node, so questions and answers are looked up in one list
        // of three questions.
        main.myAnswersBody = main.myQuestionsBody;
    }

    // What the dialog that opens next shows, read before it is closed.
    struct Seen {
        bool opened = false;
        QString className;
        // Stays -1 when the modal is not a QuestionDetails, so a dialog of the wrong type fails
        // the mode check.
        int mode = -1;
        QStringList rows;
        bool gradeShown = false, reviewShown = false, answerShown = false;
        QString answerCaption;
    };
    static ModalAnswer::Action look(Seen* seen) {
        return [seen](QWidget* modal) {
            // Lets pending events run so the dialog's list and buttons are in place before they
            // are read.
            QCoreApplication::processEvents();
            seen->opened = true;
            seen->className = QString::fromLatin1(modal->metaObject()->className());
            if (auto* details = qobject_cast<QuestionDetails*>(modal)) {
                seen->mode = details->Mode;
                // Only column 0 is read, which holds the question's term.
                for (int row = 0; row < details->ListBox_Questions->topLevelItemCount(); ++row)
                    seen->rows << details->ListBox_Questions->topLevelItem(row)->text(0);
                seen->gradeShown = !details->CommandButton_GradeThisAnswer->isHidden();
                seen->reviewShown = !details->CommandButton_SendReview->isHidden();
                seen->answerShown = !details->CommandButton_Answer->isHidden();
                seen->answerCaption = details->CommandButton_Answer->text();
            }
            // Closed by name, as the main window does before it handles a remote message.
            DialogUnloading::UnloadDialog(modal->objectName());
        };
    }

    FakeQuestionDialogsWindow main;
    QDomDocument archive;
};

// The members choose the questions listed and the buttons shown; the page has checked its list.
TEST_F(QuestionDialogOpenersTest, TheDetailsListTheQuestionsAndShowTheButtonsTheMembersChoose) {
    const QStringList ids = {"1", "2", "S3"};
    // The ids follow archive order; the expected rows below are the entries at positions 1 and 2
    // (two, three) for the questions list and position 2 (three) for the answers list.
    FakeQuestionDialogsWindow::fill(main.myQuestions, ids, {1, 2});
    FakeQuestionDialogsWindow::fill(main.myAnswers, ids, {2});

    DetailsDialogMembers selectedItems;
    selectedItems.Mode = 0;
    selectedItems.SourceDOM = archive;
    selectedItems.CommandButton_SendReview = false;
    DetailsDialogMembers myAnswers;
    myAnswers.Mode = 2;
    myAnswers.SourceDOM = archive;
    DetailsDialogMembers answering;
    // Path question.2 names the second question, whose term is "two", the only row the page cases
    // expect.
    answering.QuestionNode = DOM_XML_parser::GetXMLNode(main.myQuestionsBody, "question.2");
    answering.SourceDOM = archive;
    answering.CommandButton_Answer = true;
    answering.AnswerCaption = "Answer now";
    // A copy of the answering members differing only in the answer button, so any difference in
    // the dialog comes from that flag.
    DetailsDialogMembers asking = answering;
    asking.CommandButton_Answer = false;

    const struct {
        const char* opener;
        DetailsDialogMembers members;
        QStringList rows;
        bool answer;
    } cases[] = {
        {"selected items", selectedItems, {"two", "three"}, false},
        {"my answers", myAnswers, {"three"}, false},
        {"answering page", answering, {"two"}, true},
        {"asking page", asking, {"two"}, false},
    };
    for (const auto& c : cases) {
        Seen seen;
        {
            // The inner braces end the ModalAnswer before the checks, so its action applies to
            // this opening only.
            ModalAnswer answer(look(&seen));
            QuestionDialogOpeners::ShowQuestionDetails(main, c.members);
        }
        EXPECT_TRUE(seen.opened) << c.opener;
        // The page cases never set Mode, so this checks that the dialog keeps whatever default the
        // members carry.
        EXPECT_EQ(seen.mode, c.members.Mode) << c.opener;
        EXPECT_EQ(seen.rows, c.rows) << c.opener;
        EXPECT_EQ(seen.answerShown, c.answer) << c.opener;
        if (c.answer) {
            EXPECT_EQ(seen.answerCaption, "Answer now");
        }
        // Without answers the renderer hides the send and grade buttons, whatever the opener set.
        EXPECT_FALSE(seen.reviewShown) << c.opener;
        EXPECT_FALSE(seen.gradeShown) << c.opener;
    }
}

TEST_F(QuestionDialogOpenersTest, HistoryTakesTheMainListsColumnsAndTheHeadingsOfItsKind) {
    // Six widths in points, one per column; the last is 0 pt, so column 5 should come out with no
    // width.
    main.myQuestions->setProperty("Tag", "215 pt;110 pt;110 pt;50 pt;14 pt;0 pt");
    for (const char* mode : {"retrieve_my_questions", "retrieve_my_answers"}) {
        History dialog(main);
        HistoryMembers members;
        members.SourceDOM = archive;
        members.QuestionsNode = main.myQuestionsBody;
        members.Mode = mode;
        members.UserID = "5";
        members.UserName = "Eve";
        members.FieldName = "Law";
        dialog.Prepare(members);
        const bool questions = QString(mode) == "retrieve_my_questions";
        EXPECT_EQ(dialog.ListBox_Questions->columnCount(), 6) << mode;
        EXPECT_EQ(dialog.TextBox_UserName->text(), "Eve");
        EXPECT_EQ(dialog.TextBox_Field->text(), "Law");
        // Only the headings of the kind show, on the row right above the list, each over its
        // column; the columns keep their designed widths but for the term's, which gives way so
        // that all of them fit.
        EXPECT_EQ(dialog.Label_MyAnswer->isHidden(), questions) << mode;
        EXPECT_EQ(dialog.Label_TermAsked3->isHidden(), questions) << mode;
        EXPECT_EQ(dialog.Label_TermAsked2->isHidden(), !questions) << mode;
        QTreeWidget* list = dialog.ListBox_Questions;
        if (questions) {
            // ToPixels turns points into pixels for this dialog: column 1 keeps its 110 pt while
            // column 0 shrinks below 215 pt.
            EXPECT_EQ(list->columnWidth(1), NamedControls::ToPixels(&dialog, 110));
            EXPECT_LT(list->columnWidth(0), NamedControls::ToPixels(&dialog, 215));
            EXPECT_EQ(list->columnWidth(5), 0);
        }
        // Width minus the frame on both sides is the inside of the list, so the header's total
        // length must fit there.
        EXPECT_LE(list->header()->length(), list->width() - 2 * list->frameWidth()) << mode;
        const QLabel* graded = questions ? dialog.Label_Graded : dialog.Label_Grade;
        // A QRect's bottom() is its last pixel row, so bottom() + 1 is the row just below the
        // label, which must be the list's top.
        EXPECT_EQ(graded->geometry().bottom() + 1, list->y()) << mode;
        // The heading starts where column 3 starts: the list's x, plus its frame, plus section 3's
        // position in the header.
        EXPECT_EQ(graded->x(), list->x() + list->frameWidth() + list->header()->sectionPosition(3)) << mode;
    }
}

TEST_F(QuestionDialogOpenersTest, AServiceMatchOpensAloneAndClosesByName) {
    HistoryQuestionDetailsMembers members;
    members.SourceDOM = archive;
    // Path question.3 picks the search_id question, whose term "three" is the single row expected.
    members.ActiveQuestionNode = DOM_XML_parser::GetXMLNode(main.myQuestionsBody, "question.3");
    Seen seen;
    QStringList rows;
    bool gradeHidden = false;
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* details = qobject_cast<HistoryQuestionDetails*>(modal);
            ASSERT_NE(details, nullptr);
            for (int row = 0; row < details->ListBox_Questions->topLevelItemCount(); ++row)
                rows << details->ListBox_Questions->topLevelItem(row)->text(0);
            gradeHidden = details->CommandButton_GradeThisAnswer->isHidden();
            // Reuses the recorder to take the class name and close the dialog by name, after the
            // list and grade button were read here.
            look (&seen)(modal);
        });
        QuestionDialogOpeners::ShowHistoryQuestionDetails(main, members);
    }
    EXPECT_EQ(seen.className, "HistoryQuestionDetails");
    EXPECT_EQ(rows, QStringList{"three"});
    EXPECT_TRUE(gradeHidden);
}

} // namespace
