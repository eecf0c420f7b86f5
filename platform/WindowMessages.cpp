/*
 * Carries window messages between widgets as synchronous Qt events and hands out numeric widget
 * handles. A process-wide table maps each handle to a guarded widget pointer, and the widget keeps
 * its own handle in a dynamic property, so asking twice gives the same number. Key messages are
 * turned into key press events rather than message events.
 */
#include "platform/WindowMessages.h"

#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace WindowMessages {

namespace {

constexpr quint32 WM_KEYDOWN = 256;
constexpr quint32 WM_CHAR = 258;
constexpr quint32 WM_SYSKEYDOWN = 260;
constexpr quint32 WM_SYSCHAR = 261;

// Made on first use as a function-local static. Its QPointer entries turn null when their widget
// is destroyed, and WidgetOf drops such entries when it meets them.
struct Handles {
    QHash<quint32, QPointer<QWidget>> widgets;
    // Handles count up from here, so HandleOf never gives 0, which stands for a null widget.
    quint32 next = 0x10000;
};

Handles& handles() {
    static Handles h;
    return h;
}

// Stored on the widget itself, so a widget asked for again finds its handle without searching the
// table.
const char HandleProperty[] = "_treva_window_handle";

} // namespace

MessageEvent::MessageEvent(quint32 msg_, quintptr wParam_, qintptr lParam_)
    : QEvent(EventType()), msg(msg_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type MessageEvent::EventType() {
    // Registered once and shared by every MessageEvent, so receivers can tell message events apart
    // by comparing against EventType().
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

qintptr SendMessage(QWidget* target, quint32 msg, quintptr wParam, qintptr lParam) {
    if (!target)
        return 0;
    MessageEvent event(msg, wParam, lParam);
    // sendEvent delivers before it returns, so a result the handler wrote into this stack event is
    // still there to read.
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}

quint32 HandleOf(QWidget* widget) {
    if (!widget)
        return 0;
    const QVariant known = widget->property(HandleProperty);
    if (known.isValid())
        return known.toUInt();
    Handles& h = handles();
    const quint32 handle = h.next++;
    h.widgets.insert(handle, widget);
    widget->setProperty(HandleProperty, handle);
    return handle;
}

QWidget* WidgetOf(quint32 handle) {
    Handles& h = handles();
    const auto found = h.widgets.constFind(handle);
    if (found == h.widgets.constEnd())
        return nullptr;
    // The widget is gone: its stale entry is erased, so later lookups fail at once.
    if (found->isNull()) {
        h.widgets.erase(found);
        return nullptr;
    }
    return found->data();
}

bool SendKeyMessage(QWidget* target, quint32 msg, quintptr wParam) {
    if (!target)
        return false;
    const Qt::KeyboardModifiers modifiers =
        msg == WM_SYSKEYDOWN || msg == WM_SYSCHAR ? Qt::AltModifier : Qt::NoModifier;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        const Qt::Key key = VirtualKeys::QtKey(int(wParam));
        if (key == Qt::Key_unknown)
            return false;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
        return true;
    }
    if (msg == WM_CHAR || msg == WM_SYSCHAR) {
        // Example: WM_CHAR with wParam 97 ('a') gives the key Qt::Key_A from the upper case 'A'
        // with the text "a"; wParam 13 gives Qt::Key_Return with a carriage return as text.
        const QChar character{char16_t(wParam)};
        // Control characters stand for the keys that type them.
        const Qt::Key key = wParam == 8    ? Qt::Key_Backspace
                            : wParam == 9  ? Qt::Key_Tab
                            : wParam == 13 ? Qt::Key_Return
                            : wParam == 27 ? Qt::Key_Escape
                                           : Qt::Key(character.toUpper().unicode());
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(character));
        QCoreApplication::sendEvent(target, &event);
        return true;
    }
    return false;
}

} // namespace WindowMessages
