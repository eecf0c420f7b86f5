#include "platform/EngineDoor.h"

#include "platform/HttpAddress.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <deque>

namespace {

// A request head larger than this is none the engine sends.
constexpr qsizetype MaxHead = 256 * 1024;
// The engine's number of a proxy that could not be reached.
constexpr int ProxyUnreached = -130;
// Refusals kept for the view to tell: those of the last loads.
constexpr size_t KeptRefusals = 64;

QByteArray randomText() {
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// What the door holds of a page in play: whether it is secure, and whether it lies on the member's
// own machine or network itself.
struct Page {
    bool tls = false;
    QString host; // lower case, as the parse read it
};

} // namespace

struct EngineDoor::State {
    QByteArray user = randomText();
    QByteArray password = randomText();
    quint16 port = 0;

    mutable QMutex mutex;
    QNetworkProxy route = QNetworkProxy(QNetworkProxy::NoProxy);
    QList<Page> pages;
    std::optional<Http::Address> asked;
    // Names resolved here, and whether the first addresses they gave lie on the own network: a
    // name that comes to name another address later (its server's doing) does not change where its
    // page came from.
    QHash<QString, bool> ownNames;
    std::deque<Refused> refusals;
    quint64 serial = 1;

    // The door's thread and its listener, which live as long as the process: the engine, started
    // once, keeps its flags to the end.
    QThread* thread = nullptr;
    QObject* hall = nullptr;

    void refuse(Refusal refusal, const QString& address, int error) {
        const QMutexLocker lock(&mutex);
        refusals.push_back({serial++, refusal, address, error});
        while (refusals.size() > KeptRefusals)
            refusals.pop_front();
    }

    // A page in play that is not on the own network itself: one on a name counts as there only
    // when the door resolved that name to such an address.
    bool pageFromElsewhere(const Page& page) const {
        return !Http::NamesOwnNetwork(page.host) && !ownNames.value(page.host, false);
    }

    bool isAsked(const Http::Address& to, bool tunnel) const {
        return asked && asked->host.compare(to.host, Qt::CaseInsensitive) == 0 && asked->port == to.port &&
               (tunnel ? asked->tls : !asked->tls && asked->target == to.target);
    }

    // Why a request to `to` (a tunnel: no scheme known) is refused before any name is resolved.
    std::optional<Refusal> judge(const Http::Address& to, bool tunnel) const {
        const QMutexLocker lock(&mutex);
        if (isAsked(to, tunnel))
            return std::nullopt;
        if (!tunnel && std::any_of(pages.begin(), pages.end(), [](const Page& p) { return p.tls; }))
            return Refusal::LeavesTls;
        if (Http::NamesOwnNetwork(to.host) && !ownReachable())
            return Refusal::OwnNetwork;
        return std::nullopt;
    }

    // Whether the own network may be reached now: every page in play is there itself.
    bool ownReachable() const {
        return std::none_of(pages.begin(), pages.end(),
                            [this](const Page& p) { return pageFromElsewhere(p); });
    }

    // A name resolved to `addresses`: whether they may be reached, noted for a page of that name.
    bool admitsResolved(const Http::Address& to, bool tunnel, const QList<QHostAddress>& addresses) {
        const bool own = std::any_of(addresses.begin(), addresses.end(), Http::OnOwnNetwork);
        const QMutexLocker lock(&mutex);
        const bool admitted = !own || isAsked(to, tunnel) || ownReachable();
        // Only where a request went counts: one refused says nothing of where a page comes from.
        if (admitted && !ownNames.contains(to.host.toLower()))
            ownNames.insert(to.host.toLower(), own);
        return admitted;
    }
};

namespace {

using State = EngineDoor::State;

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// One connection of the engine: its request read and judged, then carried to where it goes.
class Passage : public QObject {
public:
    Passage(QTcpSocket* client, std::shared_ptr<State> state)
        : QObject(client), m_client(client), m_state(std::move(state)) {
        connect(m_client, &QTcpSocket::readyRead, this, &Passage::fromClient);
        connect(m_client, &QTcpSocket::disconnected, this, &Passage::close);
    }

    void close() {
        m_done = true;
        if (m_upstream)
            m_upstream->abort();
        m_client->disconnectFromHost();
        m_client->deleteLater();
    }

private:
    enum class Stage { Head, Waiting, Body, Both };

    void fromClient() {
        switch (m_stage) {
        case Stage::Head:
            m_head += m_client->readAll();
            return readHead();
        case Stage::Waiting:
            // Nothing more comes before the answer, but what belongs to the request.
            m_early += m_client->readAll();
            if (m_head.size() + m_early.size() > MaxHead)
                close();
            return;
        case Stage::Body:
            return forwardBody(m_client->readAll());
        case Stage::Both:
            m_upstream->write(m_client->readAll());
            return;
        }
    }

    void answer(const QByteArray& status, const QByteArray& more = QByteArray()) {
        m_done = true;
        if (m_upstream)
            m_upstream->abort();
        m_client->write("HTTP/1.1 " + status + "\r\n" + more +
                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
        m_stage = Stage::Waiting;
        m_client->disconnectFromHost();
    }

    // A request the door does not carry fails in the engine as a connection that failed: a tunnel by
    // the door's answer, a request in the clear by no answer at all, which no page's server could
    // give (an answer would be shown as the server's page).
    void fail(EngineDoor::Refusal refusal, const QString& address, int error = 0) {
        m_state->refuse(refusal, asWritten(address), error);
        if (m_tunnel)
            return answer("502 Bad Gateway");
        m_done = true;
        if (m_upstream)
            m_upstream->abort();
        m_client->abort();
        m_client->deleteLater();
    }

    void readHead() {
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > MaxHead)
                close();
            return;
        }
        m_early = m_head.mid(end + 4);
        m_head.truncate(end);
        QList<QByteArray> lines = m_head.split('\n');
        for (QByteArray& line : lines)
            line = line.trimmed();
        const QList<QByteArray> request = lines.takeFirst().split(' ');
        if (request.size() != 3)
            return answer("400 Bad Request");
        const QByteArray login = "Basic " + (m_state->user + ':' + m_state->password).toBase64();
        if (headerValue(lines, "Proxy-Authorization") != login)
            return answer("407 Proxy Authentication Required",
                          "Proxy-Authenticate: Basic realm=\"Treva\"\r\n");
        m_method = request[0];
        m_written = QString::fromLatin1(request[1]);
        m_tunnel = m_method == "CONNECT";
        m_to = Http::ParseAddress(m_tunnel ? QStringLiteral("http://") + m_written : m_written);
        // A tunnel names its host and port only; a request in the clear its whole http address.
        const bool readable = m_tunnel ? !m_written.contains(u'/') && m_written.contains(u':')
                                       : m_written.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
        if (!readable || !m_to.valid)
            return fail(EngineDoor::Refusal::NoAddress, m_written);
        if (const auto refusal = m_state->judge(m_to, m_tunnel))
            return fail(*refusal, m_written);
        m_headers.clear();
        for (const QByteArray& line : lines) {
            const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
            if (name == "proxy-authorization" || name == "proxy-connection" || name == "connection" ||
                name == "keep-alive")
                continue;
            m_headers << line;
        }
        m_bodyLeft = headerValue(lines, "Content-Length").toLongLong();
        // A body in chunks would hide where the next request begins.
        if (!m_tunnel && !headerValue(lines, "Transfer-Encoding").isEmpty())
            return answer("411 Length Required");
        m_stage = Stage::Waiting;
        route();
    }

    void route() {
        QNetworkProxy proxy;
        {
            const QMutexLocker lock(&m_state->mutex);
            proxy = m_state->route;
        }
        // What the engine never asked of a proxy (this machine itself) goes to it straight; the
        // member's proxy could only reach its own.
        const bool straight = proxy.type() == QNetworkProxy::NoProxy || isLoopbackName(m_to.host);
        m_upstream = new QTcpSocket(this);
        m_upstream->setProxy(QNetworkProxy::NoProxy);
        connect(m_upstream, &QTcpSocket::connected, this, &Passage::connected);
        connect(m_upstream, &QTcpSocket::readyRead, this, &Passage::fromUpstream);
        connect(m_upstream, &QTcpSocket::disconnected, this, &Passage::upstreamClosed);
        connect(m_upstream, &QTcpSocket::errorOccurred, this, &Passage::upstreamClosed);
        if (!straight) {
            m_proxyLogin = proxy.user().isEmpty()
                               ? QByteArray()
                               : "Basic " + (proxy.user() + u':' + proxy.password()).toUtf8().toBase64();
            m_viaProxy = true;
            m_upstream->connectToHost(proxy.hostName(), proxy.port());
            return;
        }
        QString name = m_to.host;
        if (name.startsWith(u'['))
            name = name.mid(1, name.size() - 2);
        if (const QHostAddress number(name); !number.isNull())
            return reach({number});
        // The address checked is the one connected to: the name is asked once.
        QHostInfo::lookupHost(QUrl::toAce(name).isEmpty() ? name : QString::fromLatin1(QUrl::toAce(name)),
                              this, [this](const QHostInfo& info) { reach(info.addresses()); });
    }

    static bool isLoopbackName(const QString& host) {
        QString name = host;
        if (name.startsWith(u'['))
            name = name.mid(1, name.size() - 2);
        const QHostAddress number(name);
        return Http::NamesOwnNetwork(host) &&
               (number.isNull() || number.isLoopback() || number.isLinkLocal());
    }

    // The address as the page wrote it: the engine writes a character that no host holds ("!") in
    // a host escaped ("%21").
    static QString asWritten(const QString& address) {
        const qsizetype start = address.indexOf(QLatin1String("//"));
        const qsizetype from = start < 0 ? 0 : start + 2;
        qsizetype end = address.indexOf(u'/', from);
        if (end < 0)
            end = address.size();
        return address.left(from) +
               QString::fromUtf8(QByteArray::fromPercentEncoding(address.mid(from, end - from).toUtf8())) +
               address.mid(end);
    }

    // The engine's number of what kept the door from the host, so that it is told as the engine
    // would have told it.
    static int engineError(QAbstractSocket::SocketError error) {
        switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return -102;
        case QAbstractSocket::HostNotFoundError:
            return -105;
        case QAbstractSocket::SocketTimeoutError:
            return -118;
        case QAbstractSocket::NetworkError:
            return -109;
        default:
            return -324;
        }
    }

    void reach(const QList<QHostAddress>& addresses) {
        if (addresses.isEmpty())
            return fail(EngineDoor::Refusal::Unreached, m_written, -105);
        if (!m_state->admitsResolved(m_to, m_tunnel, addresses))
            return fail(EngineDoor::Refusal::OwnNetwork, m_written);
        m_untried = addresses;
        m_upstream->connectToHost(m_untried.takeFirst(), m_to.port);
    }

    void connected() {
        m_reached = true;
        if (m_tunnel && m_viaProxy) {
            m_upstream->write(
                "CONNECT " + m_written.toLatin1() + " HTTP/1.1\r\nHost: " + m_written.toLatin1() + "\r\n" +
                (m_proxyLogin.isEmpty() ? "" : "Proxy-Authorization: " + m_proxyLogin + "\r\n") + "\r\n");
            m_readingProxyAnswer = true;
            return;
        }
        if (m_tunnel)
            return established();
        QByteArray head =
            m_method + ' ' + (m_viaProxy ? m_written.toLatin1() : m_to.target.toLatin1()) + " HTTP/1.1\r\n";
        for (const QByteArray& line : std::as_const(m_headers))
            head += line + "\r\n";
        if (m_viaProxy && !m_proxyLogin.isEmpty())
            head += "Proxy-Authorization: " + m_proxyLogin + "\r\n";
        // One request a connection: a WebSocket comes through a tunnel.
        head += "Connection: close\r\n\r\n";
        m_upstream->write(head);
        m_readingStatus = m_viaProxy;
        m_stage = Stage::Body;
        forwardBody(std::exchange(m_early, QByteArray()) + m_client->readAll());
    }

    void established() {
        m_answering = true;
        m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        m_stage = Stage::Both;
        m_upstream->write(std::exchange(m_early, QByteArray()) + m_client->readAll());
    }

    void forwardBody(const QByteArray& bytes) {
        // What follows the body is a next request on this connection, which is not read: none is
        // carried to where the first went. The engine asks again on a new connection.
        const qint64 taken = std::min<qint64>(bytes.size(), m_bodyLeft);
        m_upstream->write(bytes.left(taken));
        m_bodyLeft -= taken;
    }

    void fromUpstream() {
        if (m_readingProxyAnswer || m_readingStatus) {
            m_answerHead += m_upstream->readAll();
            const qsizetype end = m_answerHead.indexOf(m_readingProxyAnswer ? "\r\n\r\n" : "\r\n");
            if (end < 0) {
                if (m_answerHead.size() > MaxHead)
                    close();
                return;
            }
            const QList<QByteArray> status = m_answerHead.left(m_answerHead.indexOf("\r\n")).split(' ');
            const QByteArray code = status.size() > 1 ? status[1] : QByteArray();
            if (code == "407")
                return fail(EngineDoor::Refusal::ProxyLogin, m_written);
            if (m_readingProxyAnswer) {
                m_readingProxyAnswer = false;
                if (code != "200")
                    return answer("502 Bad Gateway");
                const QByteArray after = m_answerHead.mid(end + 4);
                established();
                m_client->write(after);
                return;
            }
            m_readingStatus = false;
            m_answering = true;
            m_client->write(std::exchange(m_answerHead, QByteArray()));
            return;
        }
        m_answering = true;
        m_client->write(m_upstream->readAll());
    }

    void upstreamClosed() {
        if (m_done)
            return;
        // A name's other addresses, each of them checked, are tried in turn.
        if (!m_reached && !m_untried.isEmpty()) {
            m_upstream->abort();
            m_upstream->connectToHost(m_untried.takeFirst(), m_to.port);
            return;
        }
        if (m_upstream->bytesAvailable())
            fromUpstream();
        if (m_done)
            return;
        if (!m_answering)
            return fail(EngineDoor::Refusal::Unreached, m_written,
                        m_viaProxy && !m_reached ? ProxyUnreached : engineError(m_upstream->error()));
        m_done = true;
        m_client->disconnectFromHost();
    }

    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    std::shared_ptr<State> m_state;
    Stage m_stage = Stage::Head;
    QByteArray m_head;
    QByteArray m_early;
    QByteArray m_method;
    QString m_written;
    Http::Address m_to;
    bool m_tunnel = false;
    bool m_viaProxy = false;
    bool m_readingProxyAnswer = false;
    bool m_readingStatus = false;
    QList<QHostAddress> m_untried;
    bool m_reached = false;   // the connection onward was made
    bool m_answering = false; // something of the answer went to the engine
    bool m_done = false;
    QByteArray m_answerHead;
    QByteArray m_proxyLogin;
    QList<QByteArray> m_headers;
    qint64 m_bodyLeft = 0;
};

// The door's listener, on the door's thread.
class Hall : public QObject {
public:
    explicit Hall(std::shared_ptr<State> state) : m_state(std::move(state)), m_server(new QTcpServer(this)) {
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server->nextPendingConnection()) {
                new Passage(client, m_state);
                m_clients.insert(client);
                connect(client, &QObject::destroyed, this, [this, client] { m_clients.remove(client); });
            }
        });
    }

    quint16 listen() { return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0; }

    void closeAll() {
        for (QTcpSocket* client : QSet<QTcpSocket*>(m_clients))
            client->abort();
    }

private:
    std::shared_ptr<State> m_state;
    QTcpServer* m_server;
    QSet<QTcpSocket*> m_clients;
};

Page pageOf(const QUrl& url) {
    const Http::Address address = Http::ParseAddress(url.toString(QUrl::FullyEncoded));
    return {address.tls || url.scheme().compare(u"https", Qt::CaseInsensitive) == 0, address.host.toLower()};
}

} // namespace

EngineDoor* EngineDoor::Open() {
    static EngineDoor* door = [] {
        auto* opened = new EngineDoor;
        opened->m_state = std::make_shared<State>();
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("EngineDoor"));
        auto* hall = new Hall(opened->m_state);
        hall->moveToThread(thread);
        thread->start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            hall, [hall, &port] { port = hall->listen(); }, Qt::BlockingQueuedConnection);
        opened->m_state->port = port;
        opened->m_state->thread = thread;
        opened->m_state->hall = hall;
        return opened;
    }();
    return door->m_state->port != 0 ? door : nullptr;
}

quint16 EngineDoor::Port() const {
    return m_state->port;
}

QString EngineDoor::User() const {
    return QString::fromLatin1(m_state->user);
}

QString EngineDoor::Password() const {
    return QString::fromLatin1(m_state->password);
}

void EngineDoor::SetRoute(const QNetworkProxy& proxy) {
    {
        const QMutexLocker lock(&m_state->mutex);
        const QNetworkProxy& before = m_state->route;
        if (before.type() == proxy.type() && before.hostName() == proxy.hostName() &&
            before.port() == proxy.port() && before.user() == proxy.user() &&
            before.password() == proxy.password())
            return;
        m_state->route = proxy;
    }
    auto* hall = static_cast<Hall*>(m_state->hall);
    QMetaObject::invokeMethod(
        hall, [hall] { hall->closeAll(); }, Qt::BlockingQueuedConnection);
}

void EngineDoor::SetPages(const QList<QUrl>& pages, const QUrl& asked) {
    const QMutexLocker lock(&m_state->mutex);
    m_state->pages.clear();
    for (const QUrl& page : pages)
        if (!page.isEmpty())
            m_state->pages << pageOf(page);
    m_state->asked.reset();
    if (!asked.isEmpty())
        m_state->asked = Http::ParseAddress(asked.toString(QUrl::FullyEncoded));
}

void EngineDoor::AddPage(const QUrl& page) {
    const QMutexLocker lock(&m_state->mutex);
    m_state->pages << pageOf(page);
}

quint64 EngineDoor::NextSerial() const {
    const QMutexLocker lock(&m_state->mutex);
    return m_state->serial;
}

std::optional<EngineDoor::Refused> EngineDoor::RefusedSince(quint64 serial) const {
    const QMutexLocker lock(&m_state->mutex);
    if (m_state->refusals.empty() || m_state->refusals.back().serial < serial)
        return std::nullopt;
    return m_state->refusals.back();
}
