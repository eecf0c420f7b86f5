#pragma once

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Which archived questions a list selection stands for. A list row carries its question's id in
// column 5: the "treva_id", or the "search_id" of a question that was never sent.
namespace QuestionMatching {

// The id a list row carries for `question`.
QString QuestionId(const QDomElement& question);

// The column-5 ids of the selected rows of `list` (a tree widget), in row order.
QStringList SelectedIds(const QWidget* list);

// The element children of `body` whose id is among `selectedIds`, in the order of the body; a
// child whose id is selected twice is listed twice. One pass over the body: the ids are looked up
// in a table, not compared row by row.
QList<QDomElement> MatchSelectedQuestions(const QDomElement& body, const QStringList& selectedIds);

} // namespace QuestionMatching
