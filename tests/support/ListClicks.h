#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>

// A list driven as the user drives it: a click on a row where it shows (Ctrl to take the row's
// choice away or give it back), a key pressed in the list. Each gesture is followed by the event
// loop, as it is for the user, so that what the gesture chose has settled.

inline void ClickListRow(QAbstractItemView* list, const QModelIndex& index,
                         Qt::KeyboardModifiers modifiers = {}) {
    list->scrollTo(index);
    const QRect rect = list->visualRect(index).intersected(list->viewport()->rect());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    QCoreApplication::processEvents();
}

inline void ClickListRow(QAbstractItemView* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    ClickListRow(list, list->model()->index(row, 0), modifiers);
}

inline void PressInList(QAbstractItemView* list, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    list->setFocus();
    QTest::keyClick(list, key, modifiers);
    QCoreApplication::processEvents();
}

// A node of a tree, clicked where it shows.
inline void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {}) {
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item).intersected(tree->viewport()->rect());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, rect.center());
    QCoreApplication::processEvents();
}
