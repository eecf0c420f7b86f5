#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The one door through which the web engine of the link browser sends everything: the engine takes
// it for its proxy (loopback included, which it would otherwise reach past every proxy), and it
// reads each request line and each "CONNECT host:port" by the one parse (Http::ParseAddress),
// never anything inside TLS, and hands what it admits on to the member's proxy, or to the host
// when he has none. Its rules:
// - an address the parse refuses is never asked for;
// - the member's own machine and network (Http::OnOwnNetwork) are reached only while every page
//   in play is there itself, or by the load the member asked for; a name is resolved here, and
//   the address checked is the one connected to;
// - while a page in play is a secure one, nothing goes in the clear but the load he asked for.
// It listens on a loopback port, on a thread of its own, and admits only the one client that
// gives its random login (the engine, handed it by the view), no other process of the machine.
class EngineDoor {
public:
    enum class Refusal {
        NoAddress,  // the parse refused the address
        OwnNetwork, // a page from elsewhere asked for the member's own machine or network
        LeavesTls,  // a secure page asked for an address in the clear
        ProxyLogin, // the member's proxy refused his name and password
        Unreached,  // the host or the member's proxy could not be reached (error)
    };
    struct Refused {
        quint64 serial = 0;
        Refusal refusal = Refusal::NoAddress;
        QString address; // as the request named it
        int error = 0;   // for Unreached, the engine's number of the failure
    };

    // The door of the process, opened at the first call; nullptr when no port could be had.
    static EngineDoor* Open();

    quint16 Port() const;
    QString User() const;
    QString Password() const;

    // The member's proxy (NoProxy: the hosts themselves), with his name and password. A changed
    // one closes every connection through the old, so the next load goes the new way whole.
    void SetRoute(const QNetworkProxy& proxy);
    // The page in play now, alone: the one shown, or the one the member asked for (`asked`, which
    // the door then admits itself, as he chose it) beside the one still shown.
    void SetPages(const QList<QUrl>& pages, const QUrl& asked = QUrl());
    // A navigation a page began (a link, a script, a form): it is in play beside the others.
    void AddPage(const QUrl& page);

    // The serial the next refusal gets.
    quint64 NextSerial() const;
    // The last refusal from `serial` on.
    std::optional<Refused> RefusedSince(quint64 serial) const;

    struct State;

private:
    EngineDoor() = default;
    std::shared_ptr<State> m_state;
};
