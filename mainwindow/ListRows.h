#pragma once

#include <QTreeWidget>

// The rows of a list box. A list's index is its current row, which is kept apart from the
// selection: setting it selects nothing, as the window's operations select rows themselves.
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

// Asked of the selection itself: an item's own flag follows it only through signals, which the
// window holds back while it removes rows.
inline bool IsSelected(const QTreeWidget* list, int row) {
    return row >= 0 && row < list->topLevelItemCount() &&
           list->selectionModel()->isSelected(list->model()->index(row, 0));
}

// Selects `row` alone (none for -1).
inline void SelectOnly(QTreeWidget* list, int row) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(i == row);
}

} // namespace ListRows
