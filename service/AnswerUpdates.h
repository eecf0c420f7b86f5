#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>

// Updating known questions ("retrieve_answers"): the service answers each question of the
// request, by its "treva_id", with its status, glossary entry, answers and notes, which are
// merged into the archive question the request was made for.
namespace AnswerUpdates {

// The most questions one request of an update asks for; an update of more asks in parts. The
// service lists at most as many questions in one reply, and a reply of so many questions in full
// (some tens of thousands of nodes, a few megabytes) stays well within the bounds every reply is
// loaded in.
inline constexpr int MaxQuestionsPerRequest = 500;

struct Result {
    QString log;               // one block per request question
    int updated = 0;           // archive questions merged
    int missing = 0;           // request questions the reply lacks
    QList<QDomElement> merged; // those questions, in the order of the request
};

// Called for each request question whose reply brought answers: its position among the request's
// questions (from 0), the reply question and the number of its answers. The window refreshes the
// list row of that question.
using AnswersArrived = std::function<void(qsizetype position, const QDomElement& reply, int answers)>;

// Goes through the request's questions in order: logs "Question: ", the term in double quotes,
// " (", the id, ")" and CR, then "AnswersUpdated" (with the number of answers), "NoAnswersSubmitted"
// or, for a question the reply lacks, "XMLError", then CR CR; and merges each reply question into
// the archive question that request question stands for: `questions` holds them in the request's
// order (a null one, or none, takes nothing). Ids may repeat in an archive, so the caller, which
// knows the questions its rows stand for, names them.
Result Apply(const QDomElement& requestBody, const QDomElement& replyBody, QDomDocument archive,
             const QList<QDomElement>& questions, int language, const AnswersArrived& answersArrived = {});

// The number of child nodes of the reply question's "answers"; 0 without one.
int AnswerCount(const QDomElement& reply);

// Merges the reply question's "status", "term_gloss", "answer_term_gloss", "charset_gloss",
// "answers" and "notes" into `question` (QuestionMerge, the service's state standing where the
// data cannot tell the newer). Everything else of the question stays.
void MergeIntoQuestion(QDomDocument archive, const QDomElement& question, const QDomElement& reply);

} // namespace AnswerUpdates
