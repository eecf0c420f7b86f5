#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// Sending new questions ("send_questions"): the service answers each question of the request,
// found by its pairing number "asker_term_id", with its id, a password and the time it
// registered the question, or with the reason it refused it.
namespace QuestionSending {

// What the reply says of one question of the request.
struct Outcome {
    QString askerTermId;
    QString term;         // as the request carried it
    bool replied = false; // the reply holds a question with the same pairing number
    QString trevaId;      // empty when refused
    QString error;        // "treva_error": the reason for refusing it, decoded
    QString pwd;
    QString timeAsked;
    bool accepted() const { return !trevaId.isEmpty(); }
};

// Each "question" of the request's body, in order, with the first reply question of the same
// pairing number. A null reply body answers none of them.
QList<Outcome> MatchReply(const QDomElement& requestBody, const QDomElement& replyBody);

// The log block of one question in `language`: "Term", ": ", the term in double quotes, CR, then
// the service's reason, "SuccessfullySent" or "XMLError", then CR CR.
QString LogEntry(const Outcome& outcome, int language);

// Writes what the service gave an accepted question into `question` in place: "treva_id" as an
// element, "pwd", "asker_id", "asker_name" and "time_asked" as attributes. Everything else the
// question holds (its search results among them) stays.
void WriteAcceptedFields(QDomDocument doc, const QDomElement& question, const Outcome& outcome,
                         const QString& askerId, const QString& askerName);

// ---- Questions on their way ----
//
// A question goes to the service from the asking list, marked on its way (OnItsWay) in its file
// before the request leaves. A reply that answers for it settles it; else it stays on its way: no
// road sends it again while its request may still reach the service, and after that the next send
// asks the service for the member's questions first and settles it by its own text.

// Whether `question` is on its way: marked, and not known to the service by an id of its own.
bool IsOnItsWay(const QDomElement& question);
// Whether `question` went to the service: it has the service's id, or is on its way. Such a
// question is never sent by a send that has not settled it first.
bool WentToService(const QDomElement& question);

// Marks `question` (of `doc`) as on its way, with the service's ids of the member's questions of
// its own text (SameText) that `archives` (the bodies of his question archives) hold: none of those
// is ever taken for it.
void MarkOnItsWay(QDomDocument doc, const QDomElement& question, const QList<QDomElement>& archives);

// Whether the question `held` at the service is `own` as the member asked it: the same term and
// context, as the service may respace, escape or compose them, and the same languages.
bool SameText(const QDomElement& held, const QDomElement& own);

// For each of `onTheirWay`, the question among the member's questions at the service (the body of
// a "retrieve_my_questions" reply) that is it: of its own text (SameText), none his archives knew
// when it went (MarkOnItsWay), none whose id `taken` names (held by another question of his), each
// taken for one question at most, in the order of `onTheirWay` and of the reply. Null where none is.
QList<QDomElement> FindAtService(const QList<QDomElement>& onTheirWay, const QDomElement& replyBody,
                                 const QStringList& taken);

// Settles `question` (of `doc`) by its copy `held` at the service: it takes the service's id,
// password and time, the member named as its asker, and leaves its way.
void SettleAsHeld(QDomDocument doc, const QDomElement& question, const QDomElement& held);

} // namespace QuestionSending
