/*
 * Pairs each question of a request with the reply question of the same "treva_id", writes one log
 * block per request question and merges the reply's fields into the archive question the caller
 * names for that position. Apply drives the walk; AnswerCount and MergeIntoQuestion do the
 * counting and merging for it.
 */
#include "service/AnswerUpdates.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"

#include <QHash>

namespace AnswerUpdates {

namespace {

// The text group whose entries give the log's localised lines.
const QString Group = QStringLiteral("Dialog_MorvTreva");

} // namespace

int AnswerCount(const QDomElement& reply) {
    return DOM_XML_parser::GetXMLNode(reply, "answers").childNodes().count();
}

void MergeIntoQuestion(QDomDocument archive, const QDomElement& question, const QDomElement& reply) {
    static const QStringList fields = {"status",        "term_gloss", "answer_term_gloss",
                                       "charset_gloss", "answers",    "notes"};
    QuestionMerge::MergeReply(std::move(archive), question, reply, fields);
}

Result Apply(const QDomElement& requestBody, const QDomElement& replyBody, QDomDocument archive,
             const QList<QDomElement>& questions, int language, const AnswersArrived& answersArrived) {
    QHash<QString, QDomElement> replies;
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = QuestionElement::ReadField(rp, "treva_id");
        // Where the reply repeats an id, only its first question is kept.
        if (!replies.contains(id))
            replies.insert(id, rp);
    }
    Result result;
    // Counts every request question, missing ones too, so it stays the index into `questions` and
    // the position given to the callback.
    qsizetype position = 0;
    for (QDomElement rq = requestBody.firstChildElement(); !rq.isNull();
         rq = rq.nextSiblingElement(), ++position) {
        const QString id = QuestionElement::ReadField(rq, "treva_id");
        // The term and the id are fields of the log's line: the line breaks and directions of each
        // end with it.
        result.log += "Question: \"" + ShownText::FieldLine(QuestionElement::ReadField(rq, "term")) + "\" (" +
                      ShownText::FieldLine(id) + ")\r";
        const auto found = replies.constFind(id);
        if (found == replies.constEnd()) {
            // A missing reply question is neither reported nor merged.
            ++result.missing;
            result.log += TextElements::GetText(language, Group, "XMLError") + "\r\r";
            continue;
        }
        const QDomElement& rp = *found;
        const int answers = AnswerCount(rp);
        if (answers != 0)
            result.log += TextElements::GetCountText(language, Group, "AnswersUpdated", answers);
        else
            result.log += TextElements::GetText(language, Group, "NoAnswersSubmitted");
        if (answers > 0 && answersArrived)
            answersArrived(position, rp, answers);
        // Past the end of `questions`, value() yields a null element, so those request questions
        // merge nothing.
        if (const QDomElement dq = questions.value(position); !dq.isNull()) {
            ++result.updated;
            result.merged.append(dq);
            MergeIntoQuestion(archive, dq, rp);
        }
        result.log += "\r\r";
    }
    return result;
}

} // namespace AnswerUpdates
