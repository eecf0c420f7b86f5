#pragma once

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

class QWidget;

// Which archived questions the rows of a list stand for. A list row carries its question's id in
// column 5: the "treva_id", or the "search_id" of a question that was never sent. The two number
// ranges overlap and an archive may hold an id twice, so an id alone does not name a question:
// the rows list the body's questions in document order, and the rows of one id stand for the
// questions of that id in that order.
namespace QuestionMatching {

// The id a list row carries for `question`.
QString QuestionId(const QDomElement& question);

// The "question" children of a body by id. Each is taken at most once, the first of those that
// share an id first, so rows walked in list order find their own questions even where ids repeat.
class IdentifierIndex {
public:
    explicit IdentifierIndex(const QDomNode& body);
    // The first question with this id not taken yet; null when there is none left.
    QDomElement Take(const QString& identifier);

private:
    // The questions in document order; those of one id are chained from the first not taken yet.
    struct Chain {
        qsizetype next = -1;
        qsizetype last = -1;
    };
    QList<QDomElement> m_questions;
    QList<qsizetype> m_sameId;
    QHash<QString, Chain> m_chains;
};

// The question each row of `list` (a tree widget that lists the questions of `body`, each row
// with its question's id in column `idColumn`) stands for, in row order; null for a row whose id
// names no question left.
QList<QDomElement> RowQuestions(const QWidget* list, int idColumn, const QDomNode& body);

// The questions of the selected rows of `list` (a tree widget that lists the questions of
// `body`), each row's own, in row order.
QList<QDomElement> SelectedQuestions(const QWidget* list, const QDomElement& body);

} // namespace QuestionMatching
