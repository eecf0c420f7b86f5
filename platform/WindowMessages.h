#pragma once

#include <QEvent>
#include <QtGlobal>

class QWidget;

// Window messages between widgets of this process, as the toolbar band and its hidden
// window exchange them: a message is an event that carries the message number and its
// two parameters and takes a result, delivered synchronously (sendEvent). A widget is
// known to message senders by a handle, a number that stays unique while the process
// runs.
namespace WindowMessages {

constexpr quint32 WM_NOTIFY = 78;
constexpr quint32 WM_COMMAND = 273;

class MessageEvent : public QEvent {
public:
    MessageEvent(quint32 msg, quintptr wParam, qintptr lParam);
    static QEvent::Type EventType();

    quint32 msg;
    quintptr wParam;
    qintptr lParam;
    qintptr result = 0;
};

// Sends the message to the widget and returns its result (0 when nothing set one).
qintptr SendMessage(QWidget* target, quint32 msg, quintptr wParam, qintptr lParam);

// A command record: the control id in the low word, the notification code in the high word.
constexpr quintptr MakeCommandParam(quint16 id, quint16 code) {
    return (quintptr(code) << 16) | id;
}

// The record a toolbar notification (WM_NOTIFY) points to in lParam.
struct NotifyRecord {
    quint32 hwndFrom = 0;
    quintptr idFrom = 0;
    qint32 code = 0;
    qint32 iItem = 0; // the button's command id, for toolbar notifications
};

// The widget's handle, given on first request; 0 for null.
quint32 HandleOf(QWidget* widget);
// The widget of a handle while it lives; null for 0, for an unknown handle and for a
// destroyed widget.
QWidget* WidgetOf(quint32 handle);

// Hands a keyboard message (WM_KEYDOWN, WM_CHAR and their system forms) to the widget
// as the key it stands for, so the widget reacts as to a typed key. False for other
// messages and for keys without a counterpart.
bool SendKeyMessage(QWidget* target, quint32 msg, quintptr wParam);

} // namespace WindowMessages
