#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>

// Updating known questions ("retrieve_answers"): the service answers each question of the
// request, by its "treva_id", with its status, glossary entry, answers and notes, which are
// merged into the archive that holds the question.
namespace AnswerUpdates {

struct Result {
    QString log;               // one block per request question
    int updated = 0;           // archive questions merged
    QList<QDomElement> merged; // those questions, in the order of the request
};

// Called for each request question whose reply brought answers: its id, the reply question and
// the number of its answers. The window refreshes the list row of that question.
using AnswersArrived = std::function<void(const QString& trevaId, const QDomElement& reply, int answers)>;

// Goes through the request's questions in order: logs "Question: ", the term in double quotes,
// " (", the id, ")" and CR, then "AnswersUpdated" (with the number of answers), "NoAnswersSubmitted"
// or, for a question the reply lacks, "XMLError", then CR CR; and merges each reply question
// into the first archive question of the same id.
Result Apply(const QDomElement& requestBody, const QDomElement& replyBody, QDomDocument archive,
             const QDomElement& archiveBody, int language, const AnswersArrived& answersArrived = {});

// The number of child nodes of the reply question's "answers"; 0 without one.
int AnswerCount(const QDomElement& reply);

// Writes the reply question's "status", "term_gloss", "answer_term_gloss" and "charset_gloss"
// into `question` as elements (a value the reply lacks as an empty element) and replaces its
// "answers" and "notes" by copies of the reply's where the reply has them. Everything else of
// the question stays.
void MergeIntoQuestion(QDomDocument archive, const QDomElement& question, const QDomElement& reply);

} // namespace AnswerUpdates
