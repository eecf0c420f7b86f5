#include "dialogs/QuestionDialogOpeners.h"

#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "presentation/DialogOpener.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace QuestionDialogOpeners {

namespace {

// A history page list with a usable selection: rows, a current row, and that row selected
// unless it is a later one.
bool hasUsableSelection(const QTreeWidget* list) {
    if (list == nullptr || list->topLevelItemCount() == 0)
        return false;
    const int current = list->indexOfTopLevelItem(list->currentItem());
    if (current < 0)
        return false;
    return current != 0 || list->topLevelItem(0)->isSelected();
}

void showSelected(QuestionDialogsWindow& main, quint8 mode) {
    const QString listName =
        mode == 0 ? QStringLiteral("ListBox_MyQuestions") : QStringLiteral("ListBox_MyAnswers");
    QPointer<QTreeWidget> list =
        qobject_cast<QTreeWidget*>(NamedControls::Find(main.Presentation().MainWidget(), listName));
    if (!hasUsableSelection(list))
        return;
    auto* dialog = new QuestionDetails(main);
    dialog->Mode = mode;
    dialog->CommandButton_GradeThisAnswer->setVisible(mode == 0);
    dialog->CommandButton_SendRebuttal->hide();
    dialog->CommandButton_SendReview->setVisible(mode != 0);
    dialog->SourceDOM = (mode == 0 ? main.MyQuestionsNode() : main.MyAnswersNode()).ownerDocument();
    dialog->PrepareQuestions();
    dialog->ShowModal();
    if (list && mode != 0)
        list->setFocus();
}

} // namespace

void ShowDetails(QuestionDialogsWindow& main, QWidget* list, const QDomDocument& SourceDOM,
                 const QDomElement& QuestionNode, const QPushButton* answerButton) {
    if (NamedControls::RowCount(list) == 0 || NamedControls::SelectedRow(list) < 0)
        return;
    QPointer<QWidget> focusBack = list;
    auto* dialog = new QuestionDetails(main);
    dialog->Mode = 99;
    dialog->CommandButton_GradeThisAnswer->hide();
    dialog->CommandButton_SendRebuttal->hide();
    dialog->CommandButton_SendReview->show();
    if (answerButton == nullptr) {
        dialog->CommandButton_Answer->hide();
    } else {
        dialog->CommandButton_Answer->show();
        dialog->CommandButton_Answer->setText(answerButton->text());
    }
    dialog->QuestionNode = QuestionNode;
    dialog->SourceDOM = SourceDOM;
    dialog->PrepareQuestions();
    dialog->ShowModal();
    if (focusBack)
        focusBack->setFocus();
}

void ShowMyAnswers(QuestionDialogsWindow& main) {
    showSelected(main, 2);
}

void ShowSelectedItems(QuestionDialogsWindow& main) {
    showSelected(main, 0);
}

void ShowHistory(QuestionDialogsWindow& main, const HistoryMembers& members) {
    auto* dialog = new History(main);
    dialog->Prepare(members);
    dialog->ShowModal();
}

void ShowHistoryQuestionDetails(QuestionDialogsWindow& main, const HistoryQuestionDetailsMembers& members) {
    auto* dialog = new HistoryQuestionDetails(main);
    dialog->Mode = members.Mode;
    dialog->CommandButton_GradeThisAnswer->setVisible(members.CommandButton_GradeThisAnswer);
    dialog->CommandButton_SendRebuttal->setVisible(members.CommandButton_SendRebuttal);
    dialog->CommandButton_SendReview->setVisible(members.CommandButton_SendReview);
    dialog->SourceDOM = members.SourceDOM;
    dialog->ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->ShowModal();
}

} // namespace QuestionDialogOpeners
