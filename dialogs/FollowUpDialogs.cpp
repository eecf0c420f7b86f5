/*
 * Opens the five follow-up dialogs: each function creates its dialog over the main window, copies
 * the opener's members into the dialog's Members, and shows it modally. Only the rebuttal prefills
 * a text box and only MoreInfo gets a mode; grading and more info also get the presentation
 * window.
 */
#include "dialogs/FollowUpDialogs.h"

#include "dialogs/GradeAnswer.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "platform/UnbrokenRuns.h"

#include <QPlainTextEdit>

namespace FollowUpDialogs {

void ShowSendPeerReview(OperationWindow& main, const SendPeerReviewMembers& members) {
    // The dialog is made with new and never deleted here.
    auto* dialog = new SendPeerReview(main);
    dialog->Members.SourceForm = members.Dialog;
    dialog->Members.ActiveAnswerNode = members.ActiveAnswerNode;
    dialog->Members.SourceDOM = members.SourceDOM;
    dialog->ShowModal();
}

void ShowSendRebuttal(OperationWindow& main, const SendRebuttalMembers& members) {
    auto* dialog = new SendRebuttal(main);
    // The rebuttal text passed in is put in the box before the members are given.
    SetPlainTextWithinBounds(dialog->TextBox_Rebuttal, members.TextBox_Rebuttal);
    dialog->Members.SourceForm = members.Dialog;
    dialog->Members.ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->Members.ActiveAnswerNode = members.ActiveAnswerNode;
    dialog->Members.ActiveVoteNode = members.ActiveVoteNode;
    dialog->Members.SourceDOM = members.SourceDOM;
    dialog->ShowModal();
}

void ShowGradeAnswer(OperationWindow& main, PresentationWindow& presentation,
                     const GradeAnswerMembers& members) {
    auto* dialog = new GradeAnswer(main, presentation);
    dialog->Members.SourceForm = members.Dialog;
    dialog->Members.ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->Members.ActiveAnswerNode = members.ActiveAnswerNode;
    dialog->Members.SourceDOM = members.SourceDOM;
    dialog->ShowModal();
}

void ShowMoreInfo(OperationWindow& main, PresentationWindow& presentation, const MoreInfoMembers& members) {
    auto* dialog = new MoreInfo(main, presentation);
    // The mode is set along with the members, before the dialog is shown.
    dialog->Mode = members.Mode;
    dialog->Members.SourceForm = members.Dialog;
    dialog->Members.ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->Members.SourceDOM = members.SourceDOM;
    dialog->ShowModal();
}

void ShowSendAddendum(OperationWindow& main, const SendAddendumMembers& members) {
    auto* dialog = new SendAddendum(main);
    dialog->Members.SourceForm = members.Dialog;
    dialog->Members.ActiveAnswerNode = members.ActiveAnswerNode;
    dialog->Members.ActiveQuestionNode = members.ActiveQuestionNode;
    dialog->Members.SourceDOM = members.SourceDOM;
    dialog->ShowModal();
}

} // namespace FollowUpDialogs
