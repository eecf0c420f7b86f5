#include "service/QuestionSending.h"

#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "service/QuestionElement.h"

#include <QHash>

namespace QuestionSending {

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");

} // namespace

QList<Outcome> MatchReply(const QDomElement& requestBody, const QDomElement& replyBody) {
    // The first reply question of each pairing number answers.
    QHash<QString, QDomElement> replies;
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = QuestionElement::ReadField(rp, "asker_term_id");
        if (!replies.contains(id))
            replies.insert(id, rp);
    }

    QList<Outcome> outcomes;
    for (QDomElement rq = requestBody.firstChildElement(); !rq.isNull(); rq = rq.nextSiblingElement()) {
        Outcome o;
        o.askerTermId = QuestionElement::ReadField(rq, "asker_term_id");
        o.term = QuestionElement::ReadField(rq, "term");
        const auto found = replies.constFind(o.askerTermId);
        if (found != replies.constEnd()) {
            const QDomElement& rp = *found;
            o.replied = true;
            o.trevaId = QuestionElement::ReadField(rp, "treva_id");
            // The service's reason is shown in the log: decoded, with the question's languages
            // as hints, as every text of the service.
            o.error = QuestionElement::ReadText(rp, "treva_error", rq);
            o.pwd = QuestionElement::ReadField(rp, "pwd");
            o.timeAsked = QuestionElement::ReadField(rp, "time_asked");
        }
        outcomes.append(o);
    }
    return outcomes;
}

QString LogEntry(const Outcome& outcome, int language) {
    // The term and the service's error are fields of the log's lines: their line breaks and
    // directions end with them.
    QString entry =
        TextElements::GetText(language, Group, "Term") + ": \"" + ShownText::FieldLine(outcome.term) + "\"\r";
    if (outcome.replied && !outcome.error.isEmpty())
        entry += ShownText::FieldLine(outcome.error);
    else if (outcome.replied && !outcome.trevaId.isEmpty())
        entry += TextElements::GetText(language, Group, "SuccessfullySent");
    else
        entry += TextElements::GetText(language, Group, "XMLError");
    return entry + "\r\r";
}

void WriteAcceptedFields(QDomDocument doc, const QDomElement& question, const Outcome& outcome,
                         const QString& askerId, const QString& askerName) {
    if (question.isNull())
        return;
    QuestionElement::WriteElement(doc, question, "treva_id", outcome.trevaId);
    QDomElement target = question;
    target.setAttribute("pwd", outcome.pwd);
    target.setAttribute("asker_id", askerId);
    target.setAttribute("asker_name", askerName);
    target.setAttribute("time_asked", outcome.timeAsked);
}

} // namespace QuestionSending
