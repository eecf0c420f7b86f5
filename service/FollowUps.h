#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class OperationWindow;
class QuestionView;

// What a member does about a question after it was asked and answered: review an answer, rebut
// a review, send or request information, grade an answer, add an addendum. Each is one service
// request; the confirmed result is written into the question's elements in `SourceDOM` (nothing of
// it is written before the service confirms) and the window it was started from (`Dialog`, may be
// null) shows the changed answer or review again. Each returns true where what the member typed is
// no longer his to send from the dialog: the service confirmed the request, holds it already, or it
// is on its way (its reply lost, or not answering for it), which he was told; the dialogs close on
// true and stay open on false, where nothing went or the service refused it.
//
// Before the request leaves, the follow-up is marked as on its way (OnItsWay) below its question,
// with the request as it went, and the question's archive is saved at once: where no whole reply
// answers for it, it stays so. While its request may still reach the service, the same follow-up
// (its kind, about the same answer, review or question) is sent by no road, and the member is told
// until when; after that, its send asks the service for the question first ("retrieve_answers"),
// and one the service holds by its own text is taken in from there, the member told, and not sent
// again.
//
// The member who sends is the one logged in: the rebuttal and the grade find him themselves
// (OperationWindow::OwnServiceMember), the others are given him by their callers, found alike. When
// he cannot be found, nothing is sent and the result is false.
//
// The service's and the member's texts reach message boxes only as plain text.
namespace FollowUps {

// "send_review": the reviewer's opinion ("agree", "neutral", "disagree") and comment on an
// answer. The returned vote becomes the answer's first vote.
bool SendReview(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                const QDomElement& ActiveAnswerNode, const QString& UserID, const QString& UserName,
                const QString& ReplyID, const QString& AnswererID, const QString& NotifyAnswerer,
                const QString& Opinion, const QString& Comment, const QString& NotifyMe);

// "send_rebuttal": the answerer's reply to a review of his answer, stored as the vote's
// "rebuttal".
bool SendRebuttalNow(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                     const QDomElement& ActiveQuestionNode, const QDomElement& ActiveAnswerNode,
                     const QDomElement& ActiveVoteNode, const QString& Rebuttal);

// "request_info" when `Mode` is exactly "Request", else "send_info": a titled message about a
// question. The question's texts (`AskerName`, `Term`, `TermContext`) are given as the member reads
// them (QuestionElement::ReadText), as every text that goes back. The service's note is appended to
// the question's notes and, framed, to the view's context box.
bool SendInfoMessage(OperationWindow& main, QuestionView* Dialog, const QString& Mode, QDomDocument SourceDOM,
                     const QDomElement& ActiveQuestionNode, const QString& UserID, const QString& UserName,
                     const QString& TrevaID, const QString& InfoTitle, const QString& InfoText,
                     const QString& AskerID, const QString& AskerName, const QString& Pwd,
                     const QString& Term, const QString& TermContext);

// "send_grade": the asker's grade ("1" to "4") and comment on an answer, with a glossary entry
// only when both of its terms are given. The question is then closed.
bool SendGrade(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
               const QDomElement& ActiveQuestionNode, const QDomElement& ActiveAnswerNode,
               const QString& Grade, const QString& Comment, const QString& GlossarySource,
               const QString& GlossaryTranslation);

// "send_addendum": text added to the member's own answer. The answer's explanation becomes the
// one the service returns, which holds the addendum as the service framed it.
bool SendAddendumNow(OperationWindow& main, QuestionView* Dialog, QDomDocument SourceDOM,
                     const QDomElement& ActiveAnswerNode, const QString& UserID, const QString& UserName,
                     const QString& TrevaID, const QString& ReplyID, const QString& AnswererID,
                     const QString& Addendum);

// The context box's text with a note appended: CR CR, a dash line naming the noter and the
// time (`Variables::FormatServerDate`), "Title: " and the title, the text, a closing dash line.
QString ContextWithNote(const QString& context, const QString& noterName, const QString& timeNoted,
                        const QString& title, const QString& text);

} // namespace FollowUps
