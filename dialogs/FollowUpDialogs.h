#pragma once

#include "presentation/DialogOpener.h"

class OperationWindow;
class PresentationWindow;

// The five follow-up dialogs opened the way the presentation's openers ask for them: loaded,
// given their members, shown modally and freed when they close. The main window's dialog opener
// forwards to these.
namespace FollowUpDialogs {

void ShowSendPeerReview(OperationWindow& main, const SendPeerReviewMembers& members);
void ShowSendRebuttal(OperationWindow& main, const SendRebuttalMembers& members);
void ShowGradeAnswer(OperationWindow& main, PresentationWindow& presentation,
                     const GradeAnswerMembers& members);
void ShowMoreInfo(OperationWindow& main, PresentationWindow& presentation, const MoreInfoMembers& members);
void ShowSendAddendum(OperationWindow& main, const SendAddendumMembers& members);

} // namespace FollowUpDialogs
