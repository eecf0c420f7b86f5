/*
 * Reads a "send_questions" reply against its request and writes what the service gave back into
 * the member's questions. MatchReply pairs each request question with its reply by "asker_term_id"
 * into an Outcome, which LogEntry turns into log text and WriteAcceptedFields stores in the
 * question. A question that got no settling reply stays marked on its way; MarkOnItsWay records
 * which service ids already belonged to questions of the same text, so FindAtService can later
 * find it in a "retrieve_my_questions" reply and SettleAsHeld can store the service's id and leave
 * the mark.
 */
#include "service/QuestionSending.h"

#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "service/OnItsWay.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"

#include <QHash>

namespace QuestionSending {

namespace {

// The group that LogEntry looks up its "Term", "SuccessfullySent" and "XMLError" texts in.
const QString Group = QStringLiteral("Dialog_MorvTreva");

// The attribute of the mark that names the service's ids of the member's questions of the same
// text that his archives held when the question went, separated by blanks.
const QString KnownQuestionsAttribute = QStringLiteral("known_questions");

// Reads the field `name` (a Latin-1 literal) through QuestionElement::ReadField.
QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QString::fromLatin1(name));
}

} // namespace

QList<Outcome> MatchReply(const QDomElement& requestBody, const QDomElement& replyBody) {
    // The first reply question of each pairing number answers.
    QHash<QString, QDomElement> replies;
    // Only the first reply with a given id is stored: for two replies with id "7", the second is
    // never looked at.
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = QuestionElement::ReadField(rp, "asker_term_id");
        if (!replies.contains(id))
            replies.insert(id, rp);
    }

    QList<Outcome> outcomes;
    for (QDomElement rq = requestBody.firstChildElement(); !rq.isNull(); rq = rq.nextSiblingElement()) {
        // A request question without a reply keeps replied false and every service field empty.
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
    // A reason takes precedence over an id; a reply holding neither logs the same "XMLError" as a
    // missing reply.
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
    // The id is written before the attributes so the question counts as known to the service
    // (IsOnItsWay turns false). Attributes are set even when their values are empty.
    QuestionElement::WriteElement(doc, question, "treva_id", outcome.trevaId);
    // A non-const handle to the same node, needed because setAttribute cannot be called through
    // the const reference.
    QDomElement target = question;
    target.setAttribute("pwd", outcome.pwd);
    target.setAttribute("asker_id", askerId);
    target.setAttribute("asker_name", askerName);
    target.setAttribute("time_asked", outcome.timeAsked);
}

bool IsOnItsWay(const QDomElement& question) {
    // A marked question that already holds "treva_id" has been settled and is no longer on its
    // way.
    return OnItsWay::IsMarked(question) && Field(question, "treva_id").isEmpty();
}

bool WentToService(const QDomElement& question) {
    return !Field(question, "treva_id").isEmpty() || IsOnItsWay(question);
}

bool SameText(const QDomElement& held, const QDomElement& own) {
    // Languages must match exactly; only term and context are compared in KeptForm.
    if (Field(held, "source_lang") != Field(own, "source_lang") ||
        Field(held, "target_lang") != Field(own, "target_lang"))
        return false;
    for (const char* text : {"term", "context"}) {
        const QString name = QString::fromLatin1(text);
        // Each text is decoded with its own element as the source of hints.
        if (!QuestionMerge::KeptAlike(QuestionElement::ReadText(held, name, held),
                                      QuestionElement::ReadText(own, name, own)))
            return false;
    }
    return true;
}

void MarkOnItsWay(QDomDocument doc, const QDomElement& question, const QList<QDomElement>& archives) {
    QStringList known;
    for (const QDomElement& body : archives)
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
            const QString id = Field(q, "treva_id");
            // Ids are gathered once each, even when several archives hold the same question.
            if (!id.isEmpty() && !known.contains(id) && SameText(q, question))
                known << id;
        }
    QDomElement mark = OnItsWay::Mark(std::move(doc), question);
    // With no earlier question of the same text, the mark carries no attribute.
    if (!known.isEmpty())
        mark.setAttribute(KnownQuestionsAttribute, known.join(u' '));
}

QList<QDomElement> FindAtService(const QList<QDomElement>& onTheirWay, const QDomElement& replyBody,
                                 const QStringList& taken) {
    QList<QDomElement> found;
    // Grows with each match, so one question at the service settles at most one question of the
    // member.
    QStringList used = taken;
    for (const QDomElement& own : onTheirWay) {
        const QStringList known =
            OnItsWay::MarkOf(own).attribute(KnownQuestionsAttribute).split(u' ', Qt::SkipEmptyParts);
        QDomElement match;
        // The first suitable question in reply order is taken.
        for (QDomElement held = replyBody.firstChildElement(); !held.isNull() && match.isNull();
             held = held.nextSiblingElement()) {
            const QString id = Field(held, "treva_id");
            if (!id.isEmpty() && !known.contains(id) && !used.contains(id) && SameText(held, own))
                match = held;
        }
        if (!match.isNull())
            used << Field(match, "treva_id");
        // A null element is appended too, so the result lines up index for index with
        // `onTheirWay`.
        found << match;
    }
    return found;
}

void SettleAsHeld(QDomDocument doc, const QDomElement& question, const QDomElement& held) {
    Outcome outcome;
    outcome.trevaId = Field(held, "treva_id");
    outcome.pwd = Field(held, "pwd");
    outcome.timeAsked = Field(held, "time_asked");
    WriteAcceptedFields(doc, question, outcome, Field(held, "asker_id"),
                        QuestionElement::ReadText(held, QStringLiteral("asker_name"), held));
    // Unmarking comes after the fields are written, so the question never loses its mark while it
    // still lacks the service's id.
    OnItsWay::Unmark(question);
}

} // namespace QuestionSending
