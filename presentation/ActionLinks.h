#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class PresentationWindow;
struct MemberAccount;

// The clickable ranges of the question and answer views. A renderer writes some words of a
// view in square brackets and records for each a TextCommand: where the word lies in the view's
// text and what to do with which nodes. A click hands the caret position and the view's table to
// ExecuteTextCommand, which runs the action under it.
namespace Miscelleanous {

// Action words of a TextCommand.
namespace Actions {
inline const QString ViewUser = QStringLiteral("ViewUser");
inline const QString ShowHistory = QStringLiteral("ShowHistory");
inline const QString SendInfo = QStringLiteral("SendInfo");
inline const QString RequestInfo = QStringLiteral("RequestInfo");
inline const QString SendReview = QStringLiteral("SendReview");
inline const QString SendRebuttal = QStringLiteral("SendRebuttal");
inline const QString SendGrade = QStringLiteral("SendGrade");
inline const QString SendAddendum = QStringLiteral("SendAddendum");
} // namespace Actions

// One clickable range. Positions count the characters of the view's text as it was built,
// from 0, both bounds inclusive; an unused record is (0, 0) with no action.
struct TextCommand {
    qint32 Start = 0;
    qint32 End = 0;
    QString Action;
    QString UserID;               // the asker, answerer or reviewer the action concerns
    QString UserName;             // for "ShowHistory"
    QString Mode;                 // for "ShowHistory": "retrieve_my_questions" or "retrieve_my_answers"
    QPointer<QWidget> Dialog;     // the window showing the text, refreshed after sending
    QPointer<QWidget> AnswerList; // a list whose selection the action requires, or none
    QDomDocument SourceDOM;       // the document holding the question
    QDomElement QuestionNode;
    QDomElement AnswerNode;
    QDomElement VoteNode;
    QDomElement VotesNode;
    QList<QDomElement> AnswerNodes; // the question's answers in the order of the answer list
};

// The table of one text view, indexed from 0; record 0 stays unused.
using TextCommands = QList<TextCommand>;

// Runs the action of the first record (in index order) whose range holds `position`; a table
// of one record or none does nothing. A "ShowHistory" record fetches into the main window's
// history document of its kind, never into the record's own document.
void ExecuteTextCommand(qint32 position, const TextCommands& commands, PresentationWindow& main);

// The openers of the follow-up dialogs, for the links and for the dialogs' and pages' buttons.
// Each checks that the action is allowed (telling the member when not) and opens the dialog
// through the main window's DialogOpener. `AnswerList`, when given, must have a selected row.
void OpenSendPeerReview(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                        QWidget* AnswerList, const QDomElement& AnswerNode, const QDomElement& VotesNode);
void OpenSendRebuttal(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                      QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                      const QDomElement& VoteNode, const QDomElement& VotesNode);
void OpenGradeAnswer(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                     QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                     const QList<QDomElement>& AnswerNodes);
// Whose `id` (an asker's, answerer's or reviewer's) is: the member's own, his id being `memberId`,
// or another member's. A member not known yet (no id: after another login, until the service
// names him) owns nothing and is nobody else either: every decision that tells his questions,
// answers and reviews from other members' asks here.
bool IsOwn(const QString& id, const QString& memberId);
bool IsOthers(const QString& id, const QString& memberId);
// Whether `answer` is the member's own answer not sent yet (a "my_answer" element).
bool IsOwnDraft(const QDomElement& answer);
// Whether an addendum to `answer`, the member's own, can be sent: the request names the answer by
// the service's "reply_id", which his answer as he sent it lacks until an update brings it.
bool MayAddAddendum(const QDomElement& answer);
// Whether grading `answer` is offered: the member `memberId` grades the sent answers to his own
// question until it is closed. Every view of the answer offers it alike.
bool MayGrade(const QDomElement& question, const QDomElement& answer, const QString& memberId);
void OpenRequestInfo(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                     const QDomElement& QuestionNode);
void OpenSendInfo(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                  const QDomElement& QuestionNode);
void OpenSendAddendum(PresentationWindow& main, QWidget* Dialog, const QDomDocument& SourceDOM,
                      QWidget* AnswerList, const QDomElement& QuestionNode, const QDomElement& AnswerNode);

// True, after telling the member, when the account may not request information: a level of
// "1" or below (as text) without moderator or administrator rights. The service grants the
// right; the client only spares a request it would refuse.
bool CheckMembershipLevel(const MemberAccount& account);
// False, after a warning, for an empty user id.
bool CheckUserID(const QString& userId);

} // namespace Miscelleanous
