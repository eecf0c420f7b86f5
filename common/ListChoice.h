#pragma once

#include <QList>
#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QWidget;

// The row a command of a list acts on: the row the user chose, whatever signal carries the
// choice. A click, an arrow key, Space or the program's own selection chooses the row it makes
// current and selected; a Ctrl+click or Ctrl+Space on it takes its choice away, and from then on
// nothing acts on it although it stays current. A move of the current row alone (Ctrl with an
// arrow key) leaves the chosen row chosen while it stays selected.
//
// A choice is the member's alone. Where Qt moves the selection by itself (the rows of the chosen
// row removed, the list cleared or its model reset) that move chooses nothing: the row Qt selects
// in its place is let go again, and no row is chosen until the member chooses one; a list taking
// the focus makes no row current. A list whose current row is not chosen is chosen from the
// keyboard as the member expects: without a current row, Space, an arrow key, Home and Page Up
// choose the first row, End and Page Down the last; Space chooses the current row; the first arrow
// key chooses the row Qt made current in place of a removed row where it stands; every other
// arrow, Home, End and the page keys choose the row they reach, also where that is the current
// row (a list of one row).
namespace ListChoice {

// Holds the choice of `list` from now on by the rules above; once for a list, later calls change
// nothing. Every function below that takes a list that is not yet held holds it.
void Keep(QAbstractItemView* list);

// The chosen item (its first column); invalid when there is none or its choice was taken away.
QModelIndex ChosenIndex(const QAbstractItemView* list);
// The row of the chosen item; -1 for none.
int ChosenRow(const QAbstractItemView* list);
// Whether top-level row `row` is selected, asked of the selection itself: an item's own flag
// follows it only through signals, which a window may hold back while it removes rows.
bool IsSelected(const QAbstractItemView* list, int row);

// Runs `chosen` with the chosen row each time the choice goes to another row or to none, once the
// gesture that moved it is done: a click, a Ctrl+click, a key, or the program's own selection. A
// click on the row already chosen runs nothing.
void OnChoice(QAbstractItemView* list, std::function<void(int row)> chosen);

// Keeps `controls` enabled only while the list has a chosen row for which `applies` holds (any
// chosen row without it), from now on.
void EnableWhileChosen(QAbstractItemView* list, const QList<QWidget*>& controls,
                       std::function<bool(int row)> applies = {});

// A combo box changes its value by the member's choice alone: the wheel turned over one that has
// not the focus (the member scrolling the window past it) neither changes its value nor gives it
// the focus. Holds every combo box inside `window` by that rule from now on: the routine that shows
// every dialog (Window::ExecOwned) gives it each dialog, and each window that is no dialog gives it
// itself once its controls are built. Calls for a combo box held already change nothing.
void KeepComboChoices(QWidget* window);

} // namespace ListChoice
