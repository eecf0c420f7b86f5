#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class PresentationWindow;

namespace Miscelleanous {

// The request kinds of a member's history.
namespace HistoryModes {
inline const QString Questions = QStringLiteral("retrieve_my_questions"); // the questions the member asked
inline const QString Answers = QStringLiteral("retrieve_my_answers");     // the questions the member answered
} // namespace HistoryModes

// Shows what another member did on the service: after the user has confirmed, asks for the
// last 50 questions the member `UserID` asked (Mode "retrieve_my_questions") or answered (any
// other Mode), restricted to the field and languages of `QuestionNode` when the user wants,
// merges them into `Document` (a temporary archive made when it holds none) and lists them in
// the history dialog. Once that dialog has closed, the window's history documents are
// released, so that the next history starts anew. An empty id does nothing; a request that
// fails ends it with the round trip's own message.
void ShowUserHistory(const QString& UserID, const QString& UserName, const QString& Mode,
                     QDomDocument& Document, const QDomElement& QuestionNode, PresentationWindow& main);

} // namespace Miscelleanous
