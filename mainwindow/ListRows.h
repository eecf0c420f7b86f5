#pragma once

#include "common/ListChoice.h"

#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

// The rows of a list box. A list's index is its current row, which is kept apart from the
// selection: setting it selects nothing, as the window's operations select rows themselves.
//
// Every action and every opener of a list acts on the rows the user chose, its selected rows:
// `SelectedRows` for an action on all of them, `ChosenRow` for one that acts on the row shown.
// A current row whose choice was taken away (a Ctrl+click) is none of them, and what it stood for
// is let go (`FollowChoice`). Which row is chosen is every list's one rule (common/ListChoice.h).
namespace ListRows {

// The current row; -1 for none.
inline int ListIndex(const QTreeWidget* list) {
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Makes `row` the current row (-1 for none) without changing the selection.
inline void SetListIndex(QTreeWidget* list, int row) {
    const QModelIndex index = row >= 0 ? list->model()->index(row, 0) : QModelIndex();
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

using ListChoice::IsSelected;

// The selected rows in ascending order: `IsSelected` for every row, read from the selection's
// ranges at once rather than asked row by row, which costs the number of ranges for each row.
inline QList<int> SelectedRows(const QTreeWidget* list) {
    QList<int> rows;
    const QAbstractItemModel* model = list->model();
    for (const QItemSelectionRange& range : list->selectionModel()->selection())
        if (range.isValid() && !range.parent().isValid() && range.left() == 0)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (model->flags(model->index(row, 0)) & Qt::ItemIsSelectable)
                    rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

using ListChoice::ChosenRow;

// Selects `row` alone (none for -1).
inline void SelectOnly(QTreeWidget* list, int row) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(i == row);
}

// Makes `row` current so that the list reports the change even when `row` was current already:
// the entry shown follows the row, which may now stand for another question. The row is chosen
// alone first unless `choose` is false: a row made current without its choice is not shown.
inline void MakeCurrentAnew(QTreeWidget* list, int row, bool choose = true) {
    {
        const QSignalBlocker quiet(list->selectionModel());
        SetListIndex(list, -1);
    }
    if (choose)
        SelectOnly(list, row);
    SetListIndex(list, row);
}

// What the chosen row of a list of one choice stands for (an answer, a review) follows its
// choice, so that no opener of any view can act on a row the user unchose: `letGo` runs as soon
// as the current row's choice is taken away (a Ctrl+click, Ctrl+Space). The row chosen again is
// shown anew by the list's click, as a first choice shows it.
inline void FollowChoice(QTreeWidget* list, std::function<void()> letGo) {
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [list, letGo = std::move(letGo)] {
                         if (ChosenRow(list) < 0)
                             letGo();
                     });
}

} // namespace ListRows
