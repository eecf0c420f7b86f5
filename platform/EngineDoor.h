#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The one door through which the web engine of the link browser sends everything: the engine takes
// it for its proxy (loopback included, which it would otherwise reach past every proxy), and it
// reads each request line and each "CONNECT host:port" by the one parse (Http::ParseAddress),
// never anything inside TLS, and hands what it admits on to the member's proxy, or to the host
// when he has none. Its rules:
// - an address the parse refuses is never asked for;
// - an address on the member's own machine (loopback and every address of its interfaces) or
//   network (link-local, private, shared, unique-local) is reached only by the load the member
//   asked for (Ask) and, while its page is the one shown (Show), by requests to its host and port.
//   That is judged for each connection at the address it goes to, each address of a name in turn;
//   through his proxy, at every address the door's own lookup gives the name;
// - nothing goes in the clear while a secure page leads: the load he asked for until a page is
//   shown, then the page shown.
// It holds nothing for anyone: a request head comes within seconds or the connection is closed, a
// tunnel through the member's proxy opens within seconds or is told as not reached,
// the connections it keeps are bounded (those that gave its login first), what it carries waits
// for the other side to take it, and each answer ends its connection.
// It listens on a loopback port, on a thread of its own, and admits only the one client that
// gives its random login (the engine, handed it by the view), no other process of the machine.
class EngineDoor {
public:
    enum class Refusal {
        NoAddress,   // the parse refused the address
        OwnNetwork,  // a page from elsewhere asked for the member's own machine or network
        LeavesTls,   // a secure page asked for an address in the clear
        ProxyLogin,  // the member's proxy refused his name and password, or asked for them unset
        ProxyScheme, // the member's proxy asked for a login in a way the door cannot give it
        Unreached,   // the host or the member's proxy could not be reached (error)
    };
    struct Refused {
        quint64 serial = 0;
        Refusal refusal = Refusal::NoAddress;
        QString address; // as the request named it
        int error = 0;   // for Unreached, the engine's number of the failure
    };

    // What the door asks of the machine, the machine's own unless a test hands another: the
    // addresses of a name, the addresses of its interfaces, where a connection to an address goes,
    // and how long it waits for a head. No test can listen on a public address; one that plays a server
    // elsewhere maps a stand-in public address (198.51.100.x) to a server on loopback in `dial`: the door
    // judges the address it was given, as it judges every other, and the bytes reach the test's server.
    struct Machine {
        using Found = std::function<void(const QList<QHostAddress>& addresses)>;
        // Tells `found` the addresses of `name` (none: not found), on the door's thread, unless
        // `context` has gone first.
        std::function<void(const QString& name, QObject* context, Found found)> lookup;
        std::function<QList<QHostAddress>()> addresses;
        std::function<QPair<QHostAddress, quint16>(const QHostAddress& address, quint16 port)> dial;
        // How long a connection may take to give its request head, in milliseconds; 0: a few
        // seconds, as the engine writes its head at once.
        int headWait = 0;
        // How long a tunnel through the member's proxy may take to open, in milliseconds; 0: some
        // seconds. (Qt begins an NTLM login the proxy refused again without end.)
        int tunnelWait = 0;
    };

    // The door of the process, opened at the first call; nullptr when no port could be had.
    static EngineDoor* Open();
    // A text of 24 random bytes, each from the system's source, in Base64: the login is two.
    static QByteArray RandomText();

    quint16 Port() const;
    QString User() const;
    QString Password() const;
    // A new login for the engine, for the page that follows one let go of: what the pages before it
    // still send comes with the login before, which is refused, and never counts as his own load.
    void NewLogin();

    // The member's proxy (NoProxy: the hosts themselves; none: his setting names no proxy that can
    // be reached, and nothing goes anywhere), with his name and password, for every request from
    // now on. A changed one closes every connection through the old.
    void SetRoute(const std::optional<QNetworkProxy>& proxy);
    // A load the member asked for (a row, an address typed, Back, Forward, Refresh): it leads until
    // a page is shown. `own`: he chose its address himself (a row, an address typed, or a step back
    // to a page he chose), and it may reach his own machine or network at its host and port.
    void Ask(const QUrl& url, bool own);
    // The page shown now (none: empty); the load asked for is over.
    void Show(const QUrl& url);

    // The machine the door asks (Machine); a member left empty is the machine's own.
    void SetMachine(Machine machine);

    // The serial the next refusal gets.
    quint64 NextSerial() const;
    // The last refusal from `serial` on.
    std::optional<Refused> RefusedSince(quint64 serial) const;

    struct State;

private:
    EngineDoor() = default;
    std::shared_ptr<State> m_state;
};
