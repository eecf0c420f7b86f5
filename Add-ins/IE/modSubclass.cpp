#include "Add-ins/IE/modSubclass.h"

#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace modSubclass {

namespace {

const char ProcedureName[] = "SubclassWindowProc";

QString handleText(quint32 hwnd) {
    return QString::number(hwnd);
}
QString windowCount(quint32 hwnd) {
    return u'C' + handleText(hwnd);
}
QString clientCount(quint32 hwnd, quint32 msg) {
    return handleText(hwnd) + u'#' + QString::number(msg) + u'C';
}
QString clientEntry(quint32 hwnd, quint32 msg, quint64 n) {
    return handleText(hwnd) + u'#' + QString::number(msg) + u'#' + QString::number(n);
}

void setProperty(QWidget* window, const QString& name, quint64 value) {
    window->setProperty(name.toLatin1().constData(), QVariant::fromValue(value));
}
void removeProperty(QWidget* window, const QString& name) {
    window->setProperty(name.toLatin1().constData(), QVariant());
}

quint64 addressOf(ISubclass* client) {
    return quint64(reinterpret_cast<quintptr>(client));
}

// The installed window procedure of one window: it takes the window's messages before
// the window's own handling, which it calls as the previous procedure.
//
// A client's handling may wait in nested event loops (a toolbar command waits for the program it
// starts), and meanwhile its last client may leave (the band is closed): the procedure is then
// retired, no longer a procedure of the window, and lives on until the handling returns into it.
class SubclassWindowProc : public QObject {
public:
    explicit SubclassWindowProc(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(ProcedureName));
        window->installEventFilter(this);
    }

    // Ends the procedure: at once, or when the message it is handling returns into it.
    void Retire() {
        if (m_handling == 0) {
            delete this;
            return;
        }
        if (m_window)
            m_window->removeEventFilter(this);
        setObjectName(QString());
        // Without a parent, neither the window's end ends it while it is in use.
        setParent(nullptr);
        m_retired = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_passing || watched != m_window || event->type() != WindowMessages::MessageEvent::EventType())
            return false;
        auto* message = static_cast<WindowMessages::MessageEvent*>(event);
        const quint32 hwnd = WindowMessages::HandleOf(m_window);
        const quint64 count = Property(hwnd, clientCount(hwnd, message->msg));
        if (count < 1)
            return false;
        ++m_handling;
        qintptr result = 0;
        for (quint64 n = 1; n <= count; ++n) {
            const quint64 entry = Property(hwnd, clientEntry(hwnd, message->msg, n));
            if (entry == 0) {
                result = callPrevious(message);
                continue;
            }
            auto* client = reinterpret_cast<ISubclass*>(quintptr(entry));
            client->AddRef();
            bool handled = false;
            result = client->WindowProc(hwnd, message->msg, message->wParam, message->lParam, handled);
            // Only the last client can keep the message from the previous procedure.
            if (n == count && !handled)
                result = callPrevious(message);
            client->Release();
        }
        message->result = result;
        if (--m_handling == 0 && m_retired)
            delete this;
        return true;
    }

private:
    qintptr callPrevious(WindowMessages::MessageEvent* message) {
        message->result = 0;
        // A window closed meanwhile has no handling left to call.
        if (!m_window)
            return 0;
        m_passing = true;
        QCoreApplication::sendEvent(m_window, message);
        m_passing = false;
        return message->result;
    }

    QPointer<QWidget> m_window;
    bool m_passing = false;
    int m_handling = 0;
    bool m_retired = false;
};

SubclassWindowProc* procedureOf(QWidget* window) {
    return window->findChild<SubclassWindowProc*>(QLatin1String(ProcedureName), Qt::FindDirectChildrenOnly);
}

} // namespace

quint64 Property(quint32 hwnd, const QString& name) {
    QWidget* window = WindowMessages::WidgetOf(hwnd);
    return window ? window->property(name.toLatin1().constData()).toULongLong() : 0;
}

bool IsOwnProcessWindow(quint32 hwnd) {
    // Every handle is given to a widget of this process.
    return WindowMessages::WidgetOf(hwnd) != nullptr;
}

void RaiseSubclassError(int code) {
    if (code < 1001)
        throw SubclassError{code, QString(), QString()};
    QString description;
    switch (code) {
    case CantSubclassWindow:
        description = QStringLiteral("Can't subclass window");
        break;
    case AlreadyHandled:
        description = QStringLiteral("Message already handled by another class");
        break;
    case InvalidWindow:
        description = QStringLiteral("Invalid window");
        break;
    case CantModifyExternalWindow:
        description = QStringLiteral("Can't modify external window");
        break;
    default:
        break;
    }
    throw SubclassError{qint32(0x80040000u | quint32(code)), QStringLiteral("TrevanetBar.WindowProc"),
                        description};
}

void AddMessageHandler(ISubclass* client, quint32 hwnd, quint32 msg) {
    QWidget* window = WindowMessages::WidgetOf(hwnd);
    if (!window)
        RaiseSubclassError(InvalidWindow);
    if (!IsOwnProcessWindow(hwnd))
        RaiseSubclassError(CantModifyExternalWindow);
    // A client of the message already is refused before anything is counted.
    const quint64 clients = Property(hwnd, clientCount(hwnd, msg));
    for (quint64 n = 1; n <= clients; ++n)
        if (Property(hwnd, clientEntry(hwnd, msg, n)) == addressOf(client))
            RaiseSubclassError(AlreadyHandled);
    const quint64 attachments = Property(hwnd, windowCount(hwnd));
    if (attachments > 0) {
        setProperty(window, windowCount(hwnd), attachments + 1);
    } else {
        new SubclassWindowProc(window);
        // The previous procedure is the window's own handling, that of its class.
        setProperty(window, handleText(hwnd), quint64(reinterpret_cast<quintptr>(window->metaObject())));
        setProperty(window, windowCount(hwnd), 1);
    }
    setProperty(window, clientCount(hwnd, msg), clients + 1);
    setProperty(window, clientEntry(hwnd, msg, clients + 1), addressOf(client));
}

void RemoveMessageHandler(ISubclass* client, quint32 hwnd, quint32 msg) {
    QWidget* window = WindowMessages::WidgetOf(hwnd);
    if (!window)
        return;
    const quint64 clients = Property(hwnd, clientCount(hwnd, msg));
    quint64 found = 0;
    for (quint64 n = 1; n <= clients && !found; ++n)
        if (Property(hwnd, clientEntry(hwnd, msg, n)) == addressOf(client))
            found = n;
    // A client that is not attached changes nothing.
    if (!found)
        return;
    const quint64 attachments = Property(hwnd, windowCount(hwnd));
    if (attachments == 1) {
        if (SubclassWindowProc* procedure = procedureOf(window))
            procedure->Retire();
        removeProperty(window, handleText(hwnd));
        removeProperty(window, windowCount(hwnd));
    } else {
        setProperty(window, windowCount(hwnd), attachments - 1);
    }
    for (quint64 n = found; n < clients; ++n)
        setProperty(window, clientEntry(hwnd, msg, n), Property(hwnd, clientEntry(hwnd, msg, n + 1)));
    removeProperty(window, clientEntry(hwnd, msg, clients));
    setProperty(window, clientCount(hwnd, msg), clients - 1);
}

} // namespace modSubclass
