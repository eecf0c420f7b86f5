/*
 * Each opener creates a new dialog with no parent, copies the caller's members into it and shows
 * it modally. The details opener sets Mode, QuestionNode and SourceDOM before calling
 * PrepareQuestions, which reads them. The history question details opener sets ActiveQuestionNode
 * directly and calls no prepare step.
 */
#include "dialogs/QuestionDialogOpeners.h"

#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "presentation/DialogOpener.h"

#include <QPushButton>

namespace QuestionDialogOpeners {

void ShowQuestionDetails(QuestionDialogsWindow& main, const DetailsDialogMembers& members) {
    auto* dialog = new QuestionDetails(main);
    dialog->Mode = members.Mode;
    dialog->CommandButton_SendRebuttal->setVisible(members.CommandButton_SendRebuttal);
    dialog->CommandButton_SendReview->setVisible(members.CommandButton_SendReview);
    dialog->CommandButton_Answer->setVisible(members.CommandButton_Answer);
    // The caption is applied only when the answer button is shown; otherwise the button keeps the
    // text it was built with.
    if (members.CommandButton_Answer)
        dialog->CommandButton_Answer->setText(members.AnswerCaption);
    dialog->QuestionNode = members.QuestionNode;
    dialog->SourceDOM = members.SourceDOM;
    // Must follow the member assignments above and come before ShowModal, so the dialog opens with
    // its questions listed.
    dialog->PrepareQuestions();
    dialog->ShowModal();
}

void ShowHistory(QuestionDialogsWindow& main, const HistoryMembers& members) {
    auto* dialog = new History(main);
    dialog->Prepare(members);
    dialog->ShowModal();
}

void ShowHistoryQuestionDetails(QuestionDialogsWindow& main, const HistoryQuestionDetailsMembers& members) {
    auto* dialog = new HistoryQuestionDetails(main);
    dialog->Mode = members.Mode;
    dialog->OffersGrading = members.CommandButton_GradeThisAnswer;
    dialog->CommandButton_SendRebuttal->setVisible(members.CommandButton_SendRebuttal);
    dialog->CommandButton_SendReview->setVisible(members.CommandButton_SendReview);
    dialog->SourceDOM = members.SourceDOM;
    dialog->ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->ShowModal();
}

} // namespace QuestionDialogOpeners
