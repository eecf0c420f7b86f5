#pragma once

#include "platform/ComServer.h"

#include <QString>
#include <QtGlobal>

// Lets an object become a client of one message of one of this process's windows (a
// widget, known by its handle; platform/WindowMessages.h): the window's messages then
// pass through the installed window procedure, which calls the clients of the message
// in order and passes the message on to the previous procedure, the widget's own
// handling. The bookkeeping lives in properties of the window itself:
//   h           the previous procedure (the widget's class), from the first attachment
//   "C"h        the number of attachments on the window, all messages together
//   h#m"C"      the number of clients of message m
//   h#m#n       the n-th client of message m (its ISubclass address, no counted reference)
// with h the window's handle and m the message, in decimal. A client detaches itself
// before it is released.

// A client of window messages. Setting `handled` keeps the message from the previous
// procedure; the result becomes the window procedure's result.
class ISubclass : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0xAB936B1F, 0xC73F, 0x4521, 0xAC, 0x7E, 0x26, 0x6C, 0x46, 0x02, 0xD4, 0x1A};
    virtual qint32 WindowProc(quint32 hwnd, quint32 msg, quintptr wParam, qintptr lParam, bool& handled) = 0;

protected:
    ~ISubclass() = default;
};

// An error of the subclassing, as the library raises it.
struct SubclassError {
    qint32 Number = 0;
    QString Source;
    QString Description;
};

namespace modSubclass {

// Error codes of AddMessageHandler.
constexpr int CantSubclassWindow = 13081; // no procedure can be installed (cannot arise for widgets)
constexpr int AlreadyHandled = 13082;     // the client is a client of the message already
constexpr int InvalidWindow = 13083;      // no live window has the handle
constexpr int CantModifyExternalWindow =
    13084; // the window is another process's (cannot arise: handles are this process's)

// Makes the client a client of the message of the window; throws SubclassError.
void AddMessageHandler(ISubclass* client, quint32 hwnd, quint32 msg);
// Ends it; a client that is not a client of the message changes nothing.
void RemoveMessageHandler(ISubclass* client, quint32 hwnd, quint32 msg);
// True when the window belongs to this process.
bool IsOwnProcessWindow(quint32 hwnd);
// Throws the error of a code: below 1001 a plain error of that number; otherwise the
// object-error base combined with the code, the source "TrevanetBar.WindowProc" and
// the code's description.
[[noreturn]] void RaiseSubclassError(int code);

// The number the bookkeeping holds under a property name; 0 when it holds none.
quint64 Property(quint32 hwnd, const QString& name);

} // namespace modSubclass
