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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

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
        main.myAnswersBody = main.myQuestionsBody;
    }

    // What the dialog that opens next shows, read before it is closed.
    struct Seen {
        bool opened = false;
        QString className;
        int mode = -1;
        QStringList rows;
        bool gradeShown = false, reviewShown = false, answerShown = false;
        QString answerCaption;
    };
    static ModalAnswer::Action look(Seen* seen) {
        return [seen](QWidget* modal) {
            QCoreApplication::processEvents();
            seen->opened = true;
            seen->className = QString::fromLatin1(modal->metaObject()->className());
            if (auto* details = qobject_cast<QuestionDetails*>(modal)) {
                seen->mode = details->Mode;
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

TEST_F(QuestionDialogOpenersTest, SelectedItemsOpenOnlyWithAUsableSelection) {
    const QStringList ids = {"1", "2", "S3"};
    const struct {
        QList<int> selected;
        bool opens;
    } cases[] = {{{}, false}, {{1, 2}, true}, {{0}, true}};
    for (const auto& c : cases) {
        FakeQuestionDialogsWindow::fill(main.myQuestions, ids, c.selected);
        Seen seen;
        {
            ModalAnswer answer(look(&seen));
            QuestionDialogOpeners::ShowSelectedItems(main);
        }
        EXPECT_EQ(seen.opened, c.opens);
        if (c.opens) {
            EXPECT_EQ(seen.mode, 0);
            EXPECT_EQ(seen.rows.size(), c.selected.size());
            // Without answers the renderer hides the send buttons, whatever the opener set.
            EXPECT_FALSE(seen.reviewShown);
        }
    }
    // A current first row that is not selected is no selection.
    FakeQuestionDialogsWindow::fill(main.myAnswers, ids, {});
    main.myAnswers->setCurrentItem(main.myAnswers->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    Seen none;
    {
        ModalAnswer answer(look(&none));
        QuestionDialogOpeners::ShowMyAnswers(main);
    }
    EXPECT_FALSE(none.opened);
    FakeQuestionDialogsWindow::fill(main.myAnswers, ids, {2});
    Seen answers;
    {
        ModalAnswer answer(look(&answers));
        QuestionDialogOpeners::ShowMyAnswers(main);
    }
    EXPECT_EQ(answers.mode, 2);
    EXPECT_EQ(answers.rows, QStringList{"three"});
    EXPECT_FALSE(answers.gradeShown);
}

TEST_F(QuestionDialogOpenersTest, DetailsOfOneQuestionTakeTheAnswerButtonsCaption) {
    QTreeWidget list;
    const QDomElement question = DOM_XML_parser::GetXMLNode(main.myQuestionsBody, "question.2");
    Seen empty;
    {
        ModalAnswer answer(look(&empty));
        QuestionDialogOpeners::ShowDetails(main, &list, archive, question, nullptr);
    }
    EXPECT_FALSE(empty.opened);

    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"two"}));
    list.setCurrentItem(list.topLevelItem(0));
    QPushButton answerButton("Answer now");
    Seen seen;
    {
        ModalAnswer answer(look(&seen));
        QuestionDialogOpeners::ShowDetails(main, &list, archive, question, &answerButton);
    }
    EXPECT_EQ(seen.mode, 99);
    EXPECT_EQ(seen.rows, QStringList{"two"});
    EXPECT_TRUE(seen.answerShown);
    EXPECT_EQ(seen.answerCaption, "Answer now");
    EXPECT_FALSE(seen.gradeShown);

    Seen withoutButton;
    {
        ModalAnswer answer(look(&withoutButton));
        QuestionDialogOpeners::ShowDetails(main, &list, archive, question, nullptr);
    }
    EXPECT_FALSE(withoutButton.answerShown);
}

TEST_F(QuestionDialogOpenersTest, HistoryTakesTheMainListsColumnsAndTheHeadingsOfItsKind) {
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
        EXPECT_EQ(dialog.Label_MyAnswer->isHidden(), questions) << mode;
        EXPECT_EQ(dialog.Label_TermAsked3->isHidden(), questions) << mode;
        EXPECT_FALSE(dialog.Label_TermAsked2->isHidden());
        if (questions) {
            EXPECT_EQ(dialog.ListBox_Questions->columnWidth(0), NamedControls::ToPixels(&dialog, 215));
            EXPECT_EQ(dialog.ListBox_Questions->columnWidth(5), 0);
            EXPECT_EQ(dialog.Label_TermAsked2->y(), dialog.Label_MyAnswer->y());
        } else {
            EXPECT_NE(dialog.Label_TermAsked2->y(), dialog.Label_MyAnswer->y());
        }
    }
}

TEST_F(QuestionDialogOpenersTest, AServiceMatchOpensAloneAndClosesByName) {
    HistoryQuestionDetailsMembers members;
    members.SourceDOM = archive;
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
            look (&seen)(modal);
        });
        QuestionDialogOpeners::ShowHistoryQuestionDetails(main, members);
    }
    EXPECT_EQ(seen.className, "HistoryQuestionDetails");
    EXPECT_EQ(rows, QStringList{"three"});
    EXPECT_TRUE(gradeHidden);
}

} // namespace
