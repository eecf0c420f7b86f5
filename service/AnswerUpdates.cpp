#include "service/AnswerUpdates.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "service/QuestionElement.h"

#include <QHash>

namespace AnswerUpdates {

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");

// Replaces the child `name` of `question` by a copy of `replacement`, in its place; appends the
// copy when the question has none.
void ReplaceChild(QDomDocument archive, const QDomElement& question, const QString& name,
                  const QDomElement& replacement) {
    QDomElement target = question;
    const QDomNode copy = archive.importNode(replacement, true);
    const QDomElement old = DOM_XML_parser::GetXMLNode(question, name);
    if (old.isNull())
        target.appendChild(copy);
    else
        target.replaceChild(copy, old);
}

// The first question of `body` for each id, so that a reply of many questions costs one pass.
QHash<QString, QDomElement> IndexById(const QDomElement& body) {
    QHash<QString, QDomElement> index;
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        const QString id = QuestionElement::ReadField(q, "treva_id");
        if (!id.isEmpty() && !index.contains(id))
            index.insert(id, q);
    }
    return index;
}

} // namespace

int AnswerCount(const QDomElement& reply) {
    return DOM_XML_parser::GetXMLNode(reply, "answers").childNodes().count();
}

void MergeIntoQuestion(QDomDocument archive, const QDomElement& question, const QDomElement& reply) {
    for (const char* field : {"status", "term_gloss", "answer_term_gloss", "charset_gloss"})
        QuestionElement::WriteElement(archive, question, field, QuestionElement::ReadField(reply, field));
    for (const char* part : {"answers", "notes"}) {
        const QDomElement replacement = DOM_XML_parser::GetXMLNode(reply, part);
        if (!replacement.isNull())
            ReplaceChild(archive, question, part, replacement);
    }
}

Result Apply(const QDomElement& requestBody, const QDomElement& replyBody, QDomDocument archive,
             const QDomElement& archiveBody, int language, const AnswersArrived& answersArrived) {
    QHash<QString, QDomElement> replies;
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = QuestionElement::ReadField(rp, "treva_id");
        if (!replies.contains(id))
            replies.insert(id, rp);
    }
    const QHash<QString, QDomElement> archived = IndexById(archiveBody);

    Result result;
    for (QDomElement rq = requestBody.firstChildElement(); !rq.isNull(); rq = rq.nextSiblingElement()) {
        const QString id = QuestionElement::ReadField(rq, "treva_id");
        result.log += "Question: \"" + QuestionElement::ReadField(rq, "term") + "\" (" + id + ")\r";
        const auto found = replies.constFind(id);
        if (found == replies.constEnd()) {
            result.log += TextElements::GetText(language, Group, "XMLError") + "\r\r";
            continue;
        }
        const QDomElement& rp = *found;
        const int answers = AnswerCount(rp);
        if (answers != 0)
            result.log += TextElements::GetText(language, Group, "AnswersUpdated")
                              .replace("{v1}", QString::number(answers));
        else
            result.log += TextElements::GetText(language, Group, "NoAnswersSubmitted");
        if (answers > 0 && answersArrived)
            answersArrived(id, rp, answers);
        if (const QDomElement dq = archived.value(id); !dq.isNull()) {
            ++result.updated;
            result.merged.append(dq);
            MergeIntoQuestion(archive, dq, rp);
        }
        result.log += "\r\r";
    }
    return result;
}

} // namespace AnswerUpdates
