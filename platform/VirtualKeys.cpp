#include "platform/VirtualKeys.h"

#include "platform/X11Desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isOnItsWayUp(watched, *key))
                return false;
            QWidget* focus = QApplication::focusWidget();
            const bool focusInside = focus != nullptr && (focus == window || window->isAncestorOf(focus));
            if (watched == focus || (!focusInside && watched == window)) {
                m_reported = {key, watched, key->timestamp(), key->key(), key->modifiers()};
                return m_handler(KeyCode(*key), ShiftState(key->modifiers()));
            }
        }
        return false;
    }

private:
    struct Reported {
        const QKeyEvent* Event = nullptr;
        QPointer<QObject> Receiver;
        quint64 Timestamp = 0;
        int Key = 0;
        Qt::KeyboardModifiers Modifiers;
    };

    // Whether this is the press reported last, reaching a parent of the widget that got
    // it. On its way up it may meet a focus that the handler moved meanwhile (a dialog
    // it showed and closed, another program it brought to the front); it was reported.
    bool isOnItsWayUp(QObject* watched, const QKeyEvent& key) const {
        auto* receiver = qobject_cast<QWidget*>(m_reported.Receiver.data());
        auto* widget = qobject_cast<QWidget*>(watched);
        return &key == m_reported.Event && receiver != nullptr && widget != nullptr && widget != receiver &&
               widget->isAncestorOf(receiver) && key.timestamp() == m_reported.Timestamp &&
               key.key() == m_reported.Key && key.modifiers() == m_reported.Modifiers;
    }

    std::function<bool(int, int)> m_handler;
    Reported m_reported;
};

// The platform's scan code of the key beside the left Shift (evdev code 86 + 8).
constexpr quint32 Oem102ScanCode = 94;

class KeyCapture : public QObject {
public:
    KeyCapture(QWidget* field, std::function<void(int, int)> handler, AfterCapture after)
        : QObject(field), m_handler(std::move(handler)), m_after(after) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool dialogKey =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        if (dialogKey && m_after == AfterCapture::DialogKeys)
            return false;
        m_handler(KeyCode(*key), ShiftState(key->modifiers()));
        const bool movesFocus = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        return !movesFocus;
    }

private:
    std::function<void(int, int)> m_handler;
    AfterCapture m_after;
};

std::function<bool()>& keyStateProbe() {
    static std::function<bool()> probe;
    return probe;
}

// The digit that a symbol of the digit row stands for, or 0. With a native scan code
// the key's position decides, whatever the layout: X key codes 10 to 19 are the keys
// 1 to 9 and 0. Without one, the symbols that Shift gives on the digit row of the US
// layout.
int digitRowKey(const QKeyEvent& event) {
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode != 0)
        return scanCode >= 10 && scanCode <= 18 ? int('1' + (scanCode - 10)) : scanCode == 19 ? int('0') : 0;
    if (!(event.modifiers() & Qt::ShiftModifier))
        return 0;
    switch (event.key()) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        return 0;
    }
}

// The keypad's operator keys, by the key when the event says it comes from the keypad,
// else by the key's place (X key codes of the keypad).
int keypadKey(const QKeyEvent& event) {
    switch (event.nativeScanCode()) {
    case 63:
        return Multiply;
    case 82:
        return Subtract;
    case 86:
        return Add;
    case 91:
        return Decimal;
    case 106:
        return Divide;
    default:
        break;
    }
    if (!(event.modifiers() & Qt::KeypadModifier))
        return 0;
    switch (event.key()) {
    case Qt::Key_Asterisk:
        return Multiply;
    case Qt::Key_Plus:
        return Add;
    case Qt::Key_Minus:
        return Subtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return Decimal;
    case Qt::Key_Slash:
        return Divide;
    default:
        return 0;
    }
}

// The punctuation keys. Without Shift a key is known by what it types; the codes are those
// of the US layout's keys that type it. A shifted symbol is another key's on every layout,
// so it is known by the key's place where the event has one (X key codes), else by the
// symbols that Shift gives on the US layout.
int punctuationKey(const QKeyEvent& event) {
    const bool shifted = event.modifiers() & Qt::ShiftModifier;
    if (shifted && event.nativeScanCode() != 0) {
        switch (event.nativeScanCode()) {
        case 20:
            return OemMinus;
        case 21:
            return OemPlus;
        case 34:
            return Oem4;
        case 35:
            return Oem6;
        case 47:
            return Oem1;
        case 48:
            return Oem7;
        case 49:
            return Oem3;
        case 51:
            return Oem5;
        case 59:
            return OemComma;
        case 60:
            return OemPeriod;
        case 61:
            return Oem2;
        default:
            return 0;
        }
    }
    switch (event.key()) {
    case Qt::Key_Comma:
        return OemComma;
    case Qt::Key_Period:
        return OemPeriod;
    case Qt::Key_Minus:
        return OemMinus;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return OemPlus;
    case Qt::Key_Semicolon:
        return Oem1;
    case Qt::Key_Slash:
        return Oem2;
    case Qt::Key_QuoteLeft:
        return Oem3;
    case Qt::Key_BracketLeft:
        return Oem4;
    case Qt::Key_Backslash:
        return Oem5;
    case Qt::Key_BracketRight:
        return Oem6;
    case Qt::Key_Apostrophe:
        return Oem7;
    default:
        break;
    }
    if (!shifted)
        return 0;
    switch (event.key()) {
    case Qt::Key_Colon:
        return Oem1;
    case Qt::Key_Question:
        return Oem2;
    case Qt::Key_AsciiTilde:
        return Oem3;
    case Qt::Key_BraceLeft:
        return Oem4;
    case Qt::Key_BraceRight:
        return Oem6;
    case Qt::Key_QuoteDbl:
        return Oem7;
    case Qt::Key_Underscore:
        return OemMinus;
    default:
        return 0;
    }
}

int namedKey(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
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
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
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
    case Qt::Key_Print:
        return 42;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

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
    if (const int code = namedKey(key))
        return code;
    if (const int code = keypadKey(event))
        return code;
    if (const int code = digitRowKey(event))
        return code;
    return punctuationKey(event);
}

Qt::Key QtKey(int keyCode) {
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return Qt::Key(keyCode);
    if (keyCode >= F1 && keyCode < F1 + 24)
        return Qt::Key(Qt::Key_F1 + (keyCode - F1));
    // The named keys, looked up through KeyCode so both directions share one table.
    static constexpr Qt::Key Named[] = {
        Qt::Key_Backspace, Qt::Key_Tab,         Qt::Key_Return,    Qt::Key_Shift,        Qt::Key_Control,
        Qt::Key_Alt,       Qt::Key_Escape,      Qt::Key_Space,     Qt::Key_PageUp,       Qt::Key_PageDown,
        Qt::Key_End,       Qt::Key_Home,        Qt::Key_Left,      Qt::Key_Up,           Qt::Key_Right,
        Qt::Key_Down,      Qt::Key_Insert,      Qt::Key_Delete,    Qt::Key_Pause,        Qt::Key_CapsLock,
        Qt::Key_Print,     Qt::Key_Help,        Qt::Key_NumLock,   Qt::Key_ScrollLock,   Qt::Key_Semicolon,
        Qt::Key_Equal,     Qt::Key_Comma,       Qt::Key_Minus,     Qt::Key_Period,       Qt::Key_Slash,
        Qt::Key_QuoteLeft, Qt::Key_BracketLeft, Qt::Key_Backslash, Qt::Key_BracketRight, Qt::Key_Apostrophe,
    };
    for (Qt::Key key : Named)
        if (keyCode != 0 && KeyCode(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)) == keyCode)
            return key;
    return Qt::Key_unknown;
}

bool IsShortcutKey(int keyCode) {
    return keyCode >= 1 && keyCode <= 255 && keyCode != 16 && keyCode != 17 && keyCode != 18;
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

void CaptureKeyDowns(QWidget* field, std::function<void(int keyCode, int shift)> handler,
                     AfterCapture after) {
    field->installEventFilter(new KeyCapture(field, std::move(handler), after));
}

bool AnyKeyDown() {
    if (keyStateProbe())
        return keyStateProbe()();
    if (const std::optional<bool> down = X11Desktop::AnyKeyDown())
        return *down;
    return QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier;
}

void SetKeyStateProbe(std::function<bool()> probe) {
    keyStateProbe() = std::move(probe);
}

} // namespace VirtualKeys
