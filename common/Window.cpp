#include "common/Window.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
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

QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> window;
    return window;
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

void SetMainWindow(QWidget* window) {
    mainWindow() = window;
}

QWidget* ActiveOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A dialog just closed can stay the active window until its deletion, and the welcome window
    // closes by itself: a window owned by either would be deleted with it while still open.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible() && active->windowType() != Qt::SplashScreen)
        return active;
    return mainWindow();
}

int ExecOwned(QDialog* dialog) {
    QWidget* owner = ActiveOwner();
    if (owner != nullptr && owner != dialog->parentWidget() && owner != dialog &&
        !dialog->isAncestorOf(owner))
        dialog->setParent(owner, dialog->windowFlags());
    return dialog->exec();
}

void RemoveSystemMenuEntry() {
    // The mini browser took one entry out of its window's system menu on Windows. Qt
    // windows have no system menu of the program's own (the window manager draws it),
    // so there is nothing to remove.
}

} // namespace Window
