#include "common/Window.h"

#include "common/ListChoice.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QMetaObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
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

// The dialogs ExecOwned shows, the one on top last.
QList<QPointer<QDialog>>& shownDialogs() {
    static QList<QPointer<QDialog>> dialogs;
    return dialogs;
}

// The screen a window is shown on: its owner's, where it has one.
QScreen* screenOf(const QWidget* window) {
    const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    return owner != nullptr ? owner->screen() : window->screen();
}

// Qt forgets that a dialog is modal when it makes the dialog's native window anew while the dialog
// is shown, as it does when a view the graphics card draws (a web page's) first appears in it: the
// windows below it then take the member's clicks and keys, and the desktop's request to close, as
// soon as any other dialog closes. A dialog that Qt no longer holds modal is shown again, which
// makes it modal again. One with a dialog of its own open above it is looked at once that closes.
void keepModal(QDialog* dialog) {
    QWindow* window = dialog->windowHandle();
    if (shownDialogs().isEmpty() || shownDialogs().last() != dialog || !dialog->isVisible() ||
        !dialog->isModal() || window == nullptr || !window->isVisible())
        return;
    for (const QWindow* top = QGuiApplication::modalWindow(); top != nullptr; top = top->transientParent())
        if (top == window)
            return;
    window->setVisible(false);
    window->setVisible(true);
    dialog->activateWindow();
}

// Qt makes a dialog's native window anew without telling the windows the dialog owns: they lose
// their owner, and the desktop no longer keeps them above it, so a click on the dialog would bring it
// over the one the member has to answer first. They are given their owner again, and shown again,
// for the desktop reads the owner as a window is shown.
void keepOwnedAbove(QDialog* dialog) {
    QWindow* window = dialog->windowHandle();
    if (window == nullptr)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* owned = widget->windowHandle();
        if (owned == nullptr || owned == window || owned->transientParent() != nullptr ||
            widget->parentWidget() == nullptr || widget->parentWidget()->window() != dialog)
            continue;
        owned->setTransientParent(window);
        if (owned->isVisible()) {
            owned->setVisible(false);
            owned->setVisible(true);
            if (widget == QApplication::activeModalWidget())
                widget->activateWindow();
        }
    }
}

// Watches a dialog that ExecOwned shows: places it on the screen as it is first shown, and again
// once the desktop has given it its frame where that frame would reach off the screen; and keeps it
// modal while it is open.
class ShownDialog : public QObject {
public:
    explicit ShownDialog(QDialog* dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_dialog)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Before the window reaches the screen, and before QDialog would place it itself.
            if (!m_placed) {
                m_placed = true;
                PlaceOnScreen(m_dialog);
            }
            break;
        case QEvent::WindowActivate:
            if (!m_framed) {
                m_framed = true;
                if (const QScreen* screen = screenOf(m_dialog);
                    screen != nullptr && !screen->availableGeometry().contains(m_dialog->frameGeometry()))
                    PlaceOnScreen(m_dialog);
            }
            break;
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceCreated &&
                m_dialog->isVisible())
                // The new window is shown once Qt has made it.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        keepOwnedAbove(m_dialog);
                        keepModal(m_dialog);
                    },
                    Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QDialog* m_dialog;
    bool m_placed = false;
    bool m_framed = false;
};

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
    ListChoice::KeepComboChoices(dialog);
    auto* watch = new ShownDialog(dialog);
    shownDialogs().append(dialog);
    // The dialog may be deleted while it is open, with its watch.
    const QPointer<ShownDialog> watching(watch);
    const int result = dialog->exec();
    delete watching.data();
    shownDialogs().removeAll(dialog);
    shownDialogs().removeAll(nullptr);
    if (!shownDialogs().isEmpty())
        keepModal(shownDialogs().last());
    return result;
}

void PlaceOnScreen(QWidget* window) {
    const QScreen* screen = screenOf(window);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    // The desktop's frame around the window: until the window is on the screen only its owner's is
    // known, which is the same.
    QMargins frame = window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && owner != nullptr && owner->windowHandle() != nullptr)
        frame = owner->windowHandle()->frameMargins();
    const QSize room = available.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(owner != nullptr ? owner->frameGeometry().center() : available.center());
    // A window larger than the screen keeps its title bar and its left edge on it.
    outer.moveLeft(qBound(available.left(), outer.left(), available.right() + 1 - outer.width()));
    outer.moveTop(qBound(available.top(), outer.top(), available.bottom() + 1 - outer.height()));
    window->move(outer.topLeft());
}

void RemoveSystemMenuEntry() {
    // The mini browser took one entry out of its window's system menu on Windows. Qt
    // windows have no system menu of the program's own (the window manager draws it),
    // so there is nothing to remove.
}

} // namespace Window
