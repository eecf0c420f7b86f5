/*
 * Reports whether the machine is online, holds a phone-book list, and runs a dial callback, all
 * kept in one function-local Stand shared by every getter and setter. The state comes from a
 * test-set override when there is one, else from Qt's network reachability and the system proxy
 * settings. Reset replaces the whole Stand at once.
 */
#include "platform/OnlineState.h"

#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QUrl>

namespace OnlineState {

namespace {

struct Stand {
    std::optional<ConnectedState> state;
    QStringList entries;
    std::function<void(const QString&)> dialler;
};

Stand& stand() {
    static Stand s;
    return s;
}

// Asks the system which proxies it would use for a sample HTTP address; NoProxy and DefaultProxy
// entries do not count as a proxy.
bool systemUsesProxy() {
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("http://example.com/"))));
    for (const QNetworkProxy& proxy : proxies) {
        if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy)
            return true;
    }
    return false;
}

ConnectedState realState() {
    // The backend is loaded once per process. Without a backend, or with any reachability other
    // than Disconnected (Unknown included), the machine counts as online through a LAN.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (loaded && QNetworkInformation::instance() &&
        QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectedState{false, 0};
    ConnectedState state{true, ViaLan};
    if (systemUsesProxy())
        state.flags |= ViaProxy;
    return state;
}

} // namespace

ConnectedState GetConnectedState() {
    // An override that was set wins, even one that reports offline.
    return stand().state ? *stand().state : realState();
}

QStringList PhoneBookEntries() {
    return stand().entries;
}

void Dial(const QString& entryName) {
    if (stand().dialler)
        stand().dialler(entryName);
}

void SetConnectedState(std::optional<ConnectedState> state) {
    stand().state = state;
}

void SetPhoneBookEntries(const QStringList& entries) {
    stand().entries = entries;
}

void SetDialler(std::function<void(const QString&)> dialler) {
    stand().dialler = std::move(dialler);
}

void Reset() {
    stand() = Stand();
}

} // namespace OnlineState
