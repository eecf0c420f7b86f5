#include "common/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>

namespace Window {

namespace {

struct WindowListEntry {
    QWidget* Handle = nullptr;
    QString Title;
};

// The program's top-level windows, rebuilt by every search: first those that have a
// platform window, in the order they got it, then the ones never shown, so that the
// order does not depend on how Qt happens to keep its widgets.
QList<WindowListEntry> collectWindows() {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    QHash<const QWindow*, QWidget*> widgetOfWindow;
    for (QWidget* widget : widgets) {
        if (const QWindow* handle = widget->windowHandle())
            widgetOfWindow.insert(handle, widget);
    }
    QList<WindowListEntry> list;
    for (const QWindow* handle : QGuiApplication::topLevelWindows()) {
        if (QWidget* widget = widgetOfWindow.value(handle))
            list.append({widget, widget->windowTitle()});
    }
    for (QWidget* widget : widgets) {
        if (widget->windowHandle() == nullptr)
            list.append({widget, widget->windowTitle()});
    }
    return list;
}

} // namespace

QWidget* FindWindowByTitle(const QString& titlePart) {
    const QString wanted = titlePart.toLower();
    for (const WindowListEntry& entry : collectWindows()) {
        if (entry.Title.toLower().contains(wanted))
            return entry.Handle;
    }
    return nullptr;
}

QWidget* ActiveOwner(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A dialog just closed can stay the active window until its deletion: a window owned by it
    // would be deleted with it while still open.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : fallback;
}

void RemoveSystemMenuEntry() {
    // The mini browser took one entry out of its window's system menu on Windows. Qt
    // windows have no system menu of the program's own (the window manager draws it),
    // so there is nothing to remove.
}

} // namespace Window
