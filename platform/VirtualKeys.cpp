#include "platform/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace VirtualKeys {

namespace {

class KeyDownForwarder : public QObject {
public:
    KeyDownForwarder(QWidget* window, std::function<bool(int, int)> handler)
        : QObject(window), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key the focused widget leaves alone travels on to its parents; only the
        // widget that got it first reports it, so each press is forwarded once.
        if (event->type() == QEvent::KeyPress) {
            auto* window = static_cast<QWidget*>(parent());
            QWidget* focus = QApplication::focusWidget();
            const bool focusInside = focus != nullptr && (focus == window || window->isAncestorOf(focus));
            if (watched == focus || (!focusInside && watched == window)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                return m_handler(KeyCode(*key), ShiftState(key->modifiers()));
            }
        }
        return false;
    }

private:
    std::function<bool(int, int)> m_handler;
};

// The platform's scan code of the key beside the left Shift (evdev code 86 + 8).
constexpr quint32 Oem102ScanCode = 94;

} // namespace

int KeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (event.nativeScanCode() == Oem102ScanCode)
        return Oem102;
    // Without a scan code (a synthesized event) the key is known by what it types.
    if (event.nativeScanCode() == 0 && (key == Qt::Key_Less || key == Qt::Key_Greater || key == Qt::Key_Bar))
        return Oem102;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // Qt's codes of letters and digits are their ASCII codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

Qt::Key QtKey(int keyCode) {
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return Qt::Key(keyCode);
    if (keyCode >= F1 && keyCode < F1 + 24)
        return Qt::Key(Qt::Key_F1 + (keyCode - F1));
    // The named keys, looked up through KeyCode so both directions share one table.
    static constexpr Qt::Key Named[] = {
        Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Shift,    Qt::Key_Control, Qt::Key_Alt,
        Qt::Key_Escape,    Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,     Qt::Key_Home,
        Qt::Key_Left,      Qt::Key_Up,    Qt::Key_Right,  Qt::Key_Down,     Qt::Key_Insert,  Qt::Key_Delete,
    };
    for (Qt::Key key : Named)
        if (keyCode != 0 && KeyCode(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)) == keyCode)
            return key;
    return Qt::Key_unknown;
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

void ForwardKeyDowns(QWidget* window, std::function<void(int keyCode, int shift)> handler) {
    InterceptKeyDowns(window, [handler = std::move(handler)](int keyCode, int shift) {
        handler(keyCode, shift);
        return false;
    });
}

void InterceptKeyDowns(QWidget* window, std::function<bool(int keyCode, int shift)> handler) {
    auto* forwarder = new KeyDownForwarder(window, std::move(handler));
    window->installEventFilter(forwarder);
    for (QWidget* widget : window->findChildren<QWidget*>())
        widget->installEventFilter(forwarder);
}

} // namespace VirtualKeys
