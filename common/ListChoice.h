#pragma once

#include <QList>
#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QWidget;

// The row a command of a list acts on: the row the user chose, whatever signal carries the
// choice. That is the list's current row while it is selected. A click, an arrow key or the
// program's own selection chooses a row; a Ctrl+click or Ctrl+Space on it takes its choice away,
// and from then on nothing acts on it although it stays current. The current row alone does not
// tell the choice, and neither does the moment it changes: a click makes its row current before
// it selects it.
namespace ListChoice {

// The current item while it is selected; invalid when there is none or its choice was taken away.
QModelIndex ChosenIndex(const QAbstractItemView* list);
// The row of the chosen item; -1 for none.
int ChosenRow(const QAbstractItemView* list);
// Whether top-level row `row` is selected, asked of the selection itself: an item's own flag
// follows it only through signals, which a window may hold back while it removes rows.
bool IsSelected(const QAbstractItemView* list, int row);

// Runs `chosen` with the chosen row each time the choice goes to another row or to none, once the
// gesture that moved it is done: a click, a Ctrl+click, an arrow key, Ctrl+Space, or the program's
// own selection. A click on the row already chosen runs nothing.
void OnChoice(QAbstractItemView* list, std::function<void(int row)> chosen);

// Keeps `controls` enabled only while the list has a chosen row for which `applies` holds (any
// chosen row without it), from now on.
void EnableWhileChosen(QAbstractItemView* list, const QList<QWidget*>& controls,
                       std::function<bool(int row)> applies = {});

} // namespace ListChoice
