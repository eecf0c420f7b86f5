#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// The context menu of `target` opened as the member opens it (a right click on its middle, or the
// menu key), and its Copy clicked where it shows. The menu must offer Copy, and offer it enabled.
inline void CopyFromContextMenu(QWidget* target, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
    const QPoint at = target->rect().center();
    QContextMenuEvent open(reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&Copy"))
            copy = action;
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
}
