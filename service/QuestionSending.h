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

} // namespace QuestionSending
