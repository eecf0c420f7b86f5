#include "platform/EngineDoor.h"

#include "platform/HttpAddress.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <deque>
#include <list>
#include <utility>

namespace {

// A request head larger than this is none the engine sends.
constexpr qsizetype MaxHead = 256 * 1024;
// A request head comes this soon after its connection is made, or the connection is closed: the
// engine writes its head at once.
constexpr int HeadWait = 5000;
// A tunnel through the member's proxy, his login answered, opens this soon, or it is told as not
// reached.
constexpr int TunnelWait = 20000;
// Connections that have not given their head yet: the oldest goes when one more comes, so that
// clients that say nothing never keep the engine out.
constexpr int MaxWaiting = 64;
// Connections that gave the door's login, carried at once; one more is refused. (The engine keeps a
// few dozen to its proxy.)
constexpr int MaxCarried = 256;
// What is read at once from either side, and what may wait to be written to the other side before
// the door reads more: neither side is read faster than the other takes it. Pieces of this size
// keep a busy machine from waking the door's thread for every few kilobytes.
constexpr qint64 Chunk = 512 * 1024;
constexpr qint64 MaxUnwritten = 2 * 1024 * 1024;
// A request in the clear is held up to this size, to go again through a tunnel when the member's
// proxy asks for a login that only a tunnel through it answers.
constexpr qint64 MaxHeld = 256 * 1024;
// A line of a body in chunks (its size, or a trailer) longer than this is none.
constexpr qsizetype MaxChunkLine = 4096;
// The engine's numbers of what kept the door from the host, told as the engine would tell them.
constexpr int ConnectionRefused = -102;
constexpr int HostNotFound = -105;
constexpr int TunnelFailed = -111;
constexpr int ProxyUnreached = -130;
constexpr int EmptyResponse = -324;
constexpr int TimedOut = -118;
// Refusals kept for the view to tell: those of the last loads.
constexpr size_t KeptRefusals = 64;

// Where a request goes, as the door compares it with the member's load: the host in lower case, a
// name in the form a name server is asked for, and the port.
struct Origin {
    QString host;
    int port = 0;
    bool operator==(const Origin&) const = default;
};

QString ace(const QString& name) {
    const QByteArray asked = QUrl::toAce(name);
    return asked.isEmpty() ? name : QString::fromLatin1(asked);
}

Origin originOf(const Http::Address& address) {
    return {ace(address.host.toLower()), address.port};
}

Http::Address addressOf(const QUrl& url) {
    return Http::ParseAddress(url.toString(QUrl::FullyEncoded));
}

// A host as an address is read and a name is asked for: an IPv6 address without its brackets.
QString bare(const QString& host) {
    return host.startsWith(u'[') && host.endsWith(u']') ? host.mid(1, host.size() - 2) : host;
}

// Whether an address lies on the member's own machine or network: by its range, or as an address
// of one of the machine's interfaces (`machine`), whatever its range.
bool onMachineOrNetwork(const QHostAddress& address, const QList<QHostAddress>& machine) {
    if (Http::OnOwnNetwork(address))
        return true;
    QHostAddress plain = address;
    plain.setScopeId(QString());
    return std::any_of(machine.begin(), machine.end(), [&plain](QHostAddress own) {
        own.setScopeId(QString());
        return own.isEqual(plain, QHostAddress::TolerantConversion);
    });
}

// What the engine never asks a proxy for (this machine itself) goes to it straight: the member's
// proxy could only reach its own.
bool isLoopbackName(const QString& host) {
    const QHostAddress number(bare(host));
    return Http::NamesOwnNetwork(host) && (number.isNull() || number.isLoopback() || number.isLinkLocal());
}

QList<QByteArray> headerValues(const QList<QByteArray>& lines, const QByteArray& name) {
    QList<QByteArray> values;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            values << line.mid(colon + 1).trimmed();
    }
    return values;
}

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name) {
    return headerValues(lines, name).value(0);
}

bool isDigits(const QByteArray& text) {
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The one length all Content-Length headers give (a list in one of them included); none when they
// give none; -1 when they give two, or one that is no length.
qint64 contentLength(const QList<QByteArray>& lines) {
    qint64 length = -2;
    for (const QByteArray& value : headerValues(lines, "Content-Length")) {
        for (const QByteArray& item : value.split(',')) {
            const QByteArray number = item.trimmed();
            if (!isDigits(number) || (length != -2 && number.toLongLong() != length))
                return -1;
            length = number.toLongLong();
        }
    }
    return length == -2 ? 0 : length;
}

// The head's lines without their line ends; false when a CR stands alone, which one reader would
// take for a line's end and another not.
bool splitHead(const QByteArray& head, QList<QByteArray>& lines) {
    lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return false;
    }
    return true;
}

// Where a body in chunks ends, read as it passes.
class Chunks {
public:
    bool Ended() const { return m_ended; }
    bool Broken() const { return m_broken; }

    // How many of `bytes` belong to the body: all, or those up to its end.
    qsizetype Feed(const QByteArray& bytes) {
        qsizetype at = 0;
        while (at < bytes.size() && !m_ended && !m_broken) {
            if (m_part == Part::Data) {
                const qint64 taken = std::min<qint64>(m_left, bytes.size() - at);
                at += taken;
                m_left -= taken;
                if (m_left == 0)
                    m_part = Part::DataEnd;
                continue;
            }
            const char c = bytes[at++];
            if (c != '\n') {
                m_line += c;
                m_broken = m_line.size() > MaxChunkLine;
                continue;
            }
            if (m_line.endsWith('\r'))
                m_line.chop(1);
            line();
            m_line.clear();
        }
        return at;
    }

private:
    enum class Part { Size, Data, DataEnd, Trailer };

    void line() {
        switch (m_part) {
        case Part::Size: {
            const QByteArray size = m_line.split(';').first().trimmed();
            m_broken = size.isEmpty() || size.size() > 15 ||
                       !std::all_of(size.begin(), size.end(), [](char c) { return std::isxdigit(uchar(c)); });
            m_left = size.toLongLong(nullptr, 16);
            m_part = m_left == 0 ? Part::Trailer : Part::Data;
            return;
        }
        case Part::DataEnd:
            m_broken = !m_line.isEmpty();
            m_part = Part::Size;
            return;
        case Part::Trailer:
            m_ended = m_line.isEmpty();
            return;
        case Part::Data:
            return;
        }
    }

    Part m_part = Part::Size;
    QByteArray m_line;
    qint64 m_left = 0;
    bool m_ended = false;
    bool m_broken = false;
};

} // namespace

struct EngineDoor::State {
    QByteArray user = EngineDoor::RandomText();
    QByteArray password = EngineDoor::RandomText();
    // Counts the logins given (NewLogin): a request is of the pages that held the login it gave.
    quint64 login = 0;
    quint16 port = 0;

    mutable QMutex mutex;
    std::optional<QNetworkProxy> route = QNetworkProxy(QNetworkProxy::NoProxy);
    quint64 routeSerial = 0;
    // The member's proxy asked for a login that only a tunnel through it answers: requests in the
    // clear go through tunnels, until the route changes.
    bool plainThroughTunnels = false;
    // The host and port of the load the member chose himself, and whether it runs (no page shown
    // since it was asked).
    std::optional<Origin> own;
    bool owning = false;
    // Where his load came from, by the address its last connection reached: its page, once shown,
    // reaches his machine or network only when it came from there itself.
    enum class From { Unknown, Machine, Elsewhere } ownFrom = From::Unknown;
    // A load the member asked for runs: whether it is secure.
    std::optional<bool> asking;
    std::optional<Origin> shown;
    bool shownTls = false;
    EngineDoor::Machine machine;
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

    // The https rule judges the page that leads: the load the member asked for until a page is
    // shown, then the page shown.
    bool secureLeads() const {
        const QMutexLocker lock(&mutex);
        return asking ? *asking : shownTls;
    }

    // Whether a request to `to` is the member's own load, or asks its host and port while its page,
    // which came from his machine or network, is the one shown.
    // A request given with a login before the last is of a page let go of, and never his.
    bool admitsOwn(const Origin& to, quint64 withLogin) const {
        const QMutexLocker lock(&mutex);
        return withLogin == login && own && *own == to &&
               (owning || (shown == own && ownFrom == From::Machine));
    }

    // A connection to `to` goes to an address on the member's machine or network, or not: while his
    // own load runs, that is where its page comes from.
    void reaching(const Origin& to, bool onMachine, quint64 withLogin) {
        const QMutexLocker lock(&mutex);
        if (withLogin == login && owning && own == to)
            ownFrom = onMachine ? From::Machine : From::Elsewhere;
    }
};

namespace {

using State = EngineDoor::State;

EngineDoor::Machine theMachinesOwn() {
    EngineDoor::Machine machine;
    machine.lookup = [](const QString& name, QObject* context, EngineDoor::Machine::Found found) {
        QHostInfo::lookupHost(name, context, [found = std::move(found)](const QHostInfo& info) {
            found(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
    };
    machine.addresses = [] { return QNetworkInterface::allAddresses(); };
    machine.dial = [](const QHostAddress& address, quint16 port) { return qMakePair(address, port); };
    machine.headWait = HeadWait;
    machine.tunnelWait = TunnelWait;
    return machine;
}

class Hall;

// One connection of the engine: its request read and judged, then carried to where it goes, and
// ended with the answer.
class Passage : public QObject {
public:
    Passage(QTcpSocket* client, std::shared_ptr<State> state, Hall* hall);
    ~Passage() override;

    // Ends the connection at once, whatever it carried.
    void Drop();

private:
    enum class Stage { Head, Judging, Connecting, Carrying, Tunnel, Done };
    enum class Reply { Head, Length, Chunked, UntilClosed };

    void fromClient();
    void readHead();
    void answer(const QByteArray& status, const QByteArray& more = QByteArray());
    void fail(EngineDoor::Refusal refusal, int error = 0);
    void route();
    void resolved(const QList<QHostAddress>& addresses);
    bool admitted(const QHostAddress& address) const;
    void nextAddress();
    void openToProxy();
    void openTunnel();
    QTcpSocket* newUpstream(const QNetworkProxy& proxy);
    void connected();
    QByteArray requestHead() const;
    void pump();
    void forward(const QByteArray& bytes);
    bool replyHead(const QByteArray& head);
    bool proxyAsks(const QList<QByteArray>& lines);
    void upstreamError(QAbstractSocket::SocketError error);
    void upstreamEnded();
    void ended();
    void finish();
    void clientGone();
    static QString asWritten(const QString& address);
    static int engineError(QAbstractSocket::SocketError error);

    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    std::shared_ptr<State> m_state;
    Hall* m_hall;
    Stage m_stage = Stage::Head;
    QByteArray m_head;
    QByteArray m_early; // what came after the head with it
    QByteArray m_method;
    QString m_written;
    Http::Address m_to;
    Origin m_origin;
    bool m_tunnel = false; // the engine asked for a tunnel
    quint64 m_login = 0;   // the login its head gave (State::login)
    QList<QByteArray> m_headers;
    qint64 m_bodyLeft = 0;
    QByteArray m_held; // the body sent on so far, while it is held
    bool m_heldWhole = true;

    std::optional<QNetworkProxy> m_route;
    quint64 m_routeSerial = 0;
    bool m_viaProxy = false;
    bool m_plainTunnel = false; // a request in the clear through a tunnel Qt opens through the proxy
    EngineDoor::Machine m_machine;
    QList<QHostAddress> m_machineAddresses;
    QList<QHostAddress> m_untried;
    bool m_refusedOwn = false;
    QAbstractSocket::SocketError m_lastError = QAbstractSocket::UnknownSocketError;

    bool m_reached = false;   // the connection onward was made
    bool m_answering = false; // something of the answer went to the engine
    bool m_upstreamEnded = false;
    Reply m_reply = Reply::Head;
    QByteArray m_replyHead;
    qint64 m_replyLeft = 0;
    Chunks m_chunks;
};

// The door's listener, on the door's thread: it keeps count of the connections it holds.
class Hall : public QObject {
public:
    explicit Hall(std::shared_ptr<State> state) : m_state(std::move(state)), m_server(new QTcpServer(this)) {
        connect(m_server, &QTcpServer::newConnection, this, &Hall::arrived);
    }

    quint16 listen() {
        // A burst of connections waits for the door in the system's queue, not in lost attempts that
        // the engine makes again only after a second.
        m_server->setListenBacklogSize(1024);
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

    // A connection gave the door's login: it is carried, unless as many are already.
    bool Carry(Passage* passage) {
        m_waiting.remove(passage);
        if (m_carried.size() >= MaxCarried)
            return false;
        m_carried.insert(passage);
        return true;
    }

    void Gone(Passage* passage) {
        m_waiting.remove(passage);
        m_carried.remove(passage);
    }

    void DropCarried() {
        for (Passage* passage : QSet<Passage*>(m_carried))
            passage->Drop();
    }

private:
    void arrived() {
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            m_waiting.push_back(new Passage(client, m_state, this));
            if (m_waiting.size() > MaxWaiting)
                m_waiting.front()->Drop();
        }
    }

    std::shared_ptr<State> m_state;
    QTcpServer* m_server;
    std::list<Passage*> m_waiting; // oldest first
    QSet<Passage*> m_carried;
};

Passage::Passage(QTcpSocket* client, std::shared_ptr<State> state, Hall* hall)
    : QObject(client), m_client(client), m_state(std::move(state)), m_hall(hall) {
    m_client->setReadBufferSize(Chunk);
    connect(m_client, &QTcpSocket::readyRead, this, &Passage::fromClient);
    connect(m_client, &QTcpSocket::bytesWritten, this, &Passage::pump);
    connect(m_client, &QTcpSocket::disconnected, this, &Passage::clientGone);
    int headWait = HeadWait;
    {
        const QMutexLocker lock(&m_state->mutex);
        headWait = m_state->machine.headWait;
    }
    QTimer::singleShot(headWait, this, [this] {
        if (m_stage == Stage::Head)
            Drop();
    });
}

Passage::~Passage() {
    m_hall->Gone(this);
}

void Passage::Drop() {
    m_hall->Gone(this);
    m_stage = Stage::Done;
    if (m_upstream)
        m_upstream->abort();
    m_client->disconnect(this);
    m_client->abort();
    m_client->deleteLater();
}

void Passage::clientGone() {
    m_stage = Stage::Done;
    if (m_upstream)
        m_upstream->abort();
    m_client->deleteLater();
}

void Passage::fromClient() {
    if (m_stage == Stage::Head)
        return readHead();
    pump();
}

void Passage::answer(const QByteArray& status, const QByteArray& more) {
    m_stage = Stage::Done;
    if (m_upstream)
        m_upstream->abort();
    m_client->write("HTTP/1.1 " + status + "\r\n" + more + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    m_client->disconnectFromHost();
}

// A request the door does not carry fails in the engine as a connection that failed: a tunnel by
// the door's answer, a request in the clear by no answer at all, which no page's server could
// give (an answer would be shown as the server's page).
void Passage::fail(EngineDoor::Refusal refusal, int error) {
    m_state->refuse(refusal, asWritten(m_written), error);
    if (m_tunnel && !m_answering)
        return answer("502 Bad Gateway");
    m_stage = Stage::Done;
    if (m_upstream)
        m_upstream->abort();
    m_client->abort();
    m_client->deleteLater();
}

void Passage::readHead() {
    m_head += m_client->readAll();
    const qsizetype end = m_head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_head.size() > MaxHead)
            Drop();
        return;
    }
    m_early = m_head.mid(end + 4);
    m_head.truncate(end);
    QList<QByteArray> lines;
    const bool oneFraming = splitHead(m_head, lines);
    const QList<QByteArray> request = lines.takeFirst().split(' ');
    QByteArray login;
    {
        const QMutexLocker lock(&m_state->mutex);
        login = "Basic " + (m_state->user + ':' + m_state->password).toBase64();
        m_login = m_state->login;
    }
    if (headerValue(lines, "Proxy-Authorization") != login)
        return answer("407 Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"Treva\"\r\n");
    if (!m_hall->Carry(this))
        return Drop();
    m_stage = Stage::Judging;
    if (!oneFraming || request.size() != 3)
        return answer("400 Bad Request");
    m_method = request[0];
    m_written = QString::fromLatin1(request[1]);
    m_tunnel = m_method == "CONNECT";
    m_to = Http::ParseAddress(m_tunnel ? QStringLiteral("http://") + m_written : m_written);
    // A tunnel names its host and port only; a request in the clear its whole http address.
    const bool readable = m_tunnel ? !m_written.contains(u'/') && m_written.contains(u':')
                                   : m_written.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    if (!readable || !m_to.valid)
        return fail(EngineDoor::Refusal::NoAddress);
    m_origin = originOf(m_to);
    // The request is carried only as it was read: to the one host its target names, with one
    // length, and no body in chunks, whose end the door would have to read.
    const QList<QByteArray> hosts = headerValues(lines, "Host");
    const Http::Address host =
        Http::ParseAddress(QStringLiteral("http://") + QString::fromLatin1(hosts.value(0)));
    // A tunnel's Host may leave out the port it names.
    const bool hostPort = hosts.value(0).indexOf(':', hosts.value(0).lastIndexOf(']') + 1) >= 0;
    if (hosts.size() != 1 || !host.valid || originOf(host).host != m_origin.host ||
        ((hostPort || !m_tunnel) && host.port != m_to.port))
        return answer("400 Bad Request");
    m_bodyLeft = m_tunnel ? 0 : contentLength(lines);
    if (m_bodyLeft < 0)
        return answer("400 Bad Request");
    if (!m_tunnel && !headerValue(lines, "Transfer-Encoding").isEmpty())
        return answer("411 Length Required");
    if (!m_tunnel && m_state->secureLeads())
        return fail(EngineDoor::Refusal::LeavesTls);
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray name = line.split(':').first().trimmed().toLower();
        if (name == "proxy-authorization" || name == "proxy-connection" || name == "connection" ||
            name == "keep-alive")
            continue;
        m_headers << line;
    }
    route();
}

void Passage::route() {
    {
        const QMutexLocker lock(&m_state->mutex);
        m_route = m_state->route;
        m_routeSerial = m_state->routeSerial;
        m_plainTunnel = m_state->plainThroughTunnels && !m_tunnel;
        m_machine = m_state->machine;
    }
    // A proxy setting that names none that can be reached sends nothing anywhere.
    if (!m_route)
        return fail(EngineDoor::Refusal::Unreached, ProxyUnreached);
    m_viaProxy = m_route->type() != QNetworkProxy::NoProxy && !isLoopbackName(m_to.host);
    m_plainTunnel = m_plainTunnel && m_viaProxy;
    const QString name = bare(m_to.host);
    if (const QHostAddress number(name); !number.isNull())
        return resolved({number});
    // "localhost" and the names below it never leave the machine.
    if (Http::NamesOwnNetwork(m_to.host))
        return resolved({QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)});
    // Asked anew for each connection: a name's answer for one says nothing of the next.
    m_machine.lookup(ace(name), this, [this](const QList<QHostAddress>& addresses) { resolved(addresses); });
}

void Passage::resolved(const QList<QHostAddress>& addresses) {
    if (m_stage != Stage::Judging)
        return;
    m_machineAddresses = m_machine.addresses();
    if (m_viaProxy) {
        // The proxy asks for the name again, and may reach any of its addresses: one on the member's
        // network refuses the request. A name not found here is the proxy's to find.
        if (!std::all_of(addresses.begin(), addresses.end(),
                         [this](const QHostAddress& address) { return admitted(address); }))
            return fail(EngineDoor::Refusal::OwnNetwork);
        if (!addresses.isEmpty())
            m_state->reaching(m_origin,
                              std::any_of(addresses.begin(), addresses.end(),
                                          [this](const QHostAddress& address) {
                                              return onMachineOrNetwork(address, m_machineAddresses);
                                          }),
                              m_login);
        m_stage = Stage::Connecting;
        return m_tunnel || m_plainTunnel ? openTunnel() : openToProxy();
    }
    if (addresses.isEmpty())
        return fail(EngineDoor::Refusal::Unreached, HostNotFound);
    m_untried = addresses;
    m_stage = Stage::Connecting;
    nextAddress();
}

bool Passage::admitted(const QHostAddress& address) const {
    return !onMachineOrNetwork(address, m_machineAddresses) || m_state->admitsOwn(m_origin, m_login);
}

// Each address of the name is judged as it is connected to, in turn: the member's load may have
// ended meanwhile, and the address checked is the one the connection reaches.
void Passage::nextAddress() {
    while (!m_untried.isEmpty()) {
        const QHostAddress address = m_untried.takeFirst();
        if (!admitted(address)) {
            m_refusedOwn = true;
            continue;
        }
        m_state->reaching(m_origin, onMachineOrNetwork(address, m_machineAddresses), m_login);
        const auto [to, port] = m_machine.dial(address, quint16(m_to.port));
        newUpstream(QNetworkProxy(QNetworkProxy::NoProxy))->connectToHost(to, port);
        return;
    }
    if (m_refusedOwn)
        return fail(EngineDoor::Refusal::OwnNetwork);
    fail(EngineDoor::Refusal::Unreached, engineError(m_lastError));
}

// A request in the clear goes to the proxy as the engine wrote it, with the member's login as the
// transport's socket road sends it.
void Passage::openToProxy() {
    newUpstream(QNetworkProxy(QNetworkProxy::NoProxy))->connectToHost(m_route->hostName(), m_route->port());
}

// A tunnel through the member's proxy is opened by Qt, which answers the proxy's login as the
// program's other roads do (Basic, Digest, NTLM), with his name and password.
void Passage::openTunnel() {
    QTcpSocket* upstream = newUpstream(*m_route);
    QTimer::singleShot(m_machine.tunnelWait, upstream, [this, upstream] {
        if (upstream == m_upstream && !m_reached && m_stage == Stage::Connecting)
            fail(EngineDoor::Refusal::Unreached, TimedOut);
    });
    upstream->connectToHost(ace(bare(m_to.host)), quint16(m_to.port));
}

QTcpSocket* Passage::newUpstream(const QNetworkProxy& proxy) {
    if (m_upstream) {
        m_upstream->disconnect(this);
        m_upstream->abort();
        m_upstream->deleteLater();
    }
    m_upstream = new QTcpSocket(this);
    m_upstream->setProxy(proxy);
    m_upstream->setReadBufferSize(Chunk);
    m_reached = false;
    m_upstreamEnded = false;
    m_reply = Reply::Head;
    m_replyHead.clear();
    connect(m_upstream, &QTcpSocket::connected, this, &Passage::connected);
    connect(m_upstream, &QTcpSocket::readyRead, this, &Passage::pump);
    connect(m_upstream, &QTcpSocket::bytesWritten, this, &Passage::pump);
    connect(m_upstream, &QTcpSocket::errorOccurred, this, &Passage::upstreamError);
    connect(m_upstream, &QTcpSocket::disconnected, this, &Passage::upstreamEnded);
    return m_upstream;
}

void Passage::connected() {
    m_reached = true;
    if (m_tunnel) {
        m_answering = true;
        m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        m_stage = Stage::Tunnel;
        return pump();
    }
    // One request a connection, and what was sent on before (a request sent again) first.
    m_upstream->write(requestHead() + m_held);
    m_stage = Stage::Carrying;
    pump();
}

QByteArray Passage::requestHead() const {
    const bool toProxy = m_viaProxy && !m_plainTunnel;
    QByteArray head =
        m_method + ' ' + (toProxy ? m_written.toLatin1() : m_to.target.toLatin1()) + " HTTP/1.1\r\n";
    for (const QByteArray& line : m_headers)
        head += line + "\r\n";
    if (toProxy && !m_route->user().isEmpty() && !m_route->password().isEmpty())
        head += "Proxy-Authorization: Basic " +
                Http::WireBytes(m_route->user() + u':' + m_route->password()).toBase64() + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// Carries what waits on either side to the other, as far as the other takes it.
void Passage::pump() {
    if (!m_upstream || (m_stage != Stage::Carrying && m_stage != Stage::Tunnel))
        return;
    const bool open = m_upstream->state() == QAbstractSocket::ConnectedState;
    while (open && (m_stage == Stage::Tunnel || m_bodyLeft > 0) &&
           m_upstream->bytesToWrite() < MaxUnwritten) {
        const qint64 wanted = m_stage == Stage::Tunnel ? Chunk : std::min(Chunk, m_bodyLeft);
        QByteArray bytes = m_early.left(wanted);
        m_early.remove(0, bytes.size());
        if (bytes.isEmpty())
            bytes = m_client->read(wanted);
        if (bytes.isEmpty())
            break;
        if (m_stage == Stage::Carrying) {
            // What follows the body is a next request on this connection, which is not read: none
            // is carried to where the first went.
            m_bodyLeft -= bytes.size();
            // Held while the proxy may yet ask for a login that only a tunnel answers.
            if (m_viaProxy && !m_plainTunnel) {
                m_heldWhole = m_heldWhole && m_held.size() + bytes.size() <= MaxHeld;
                m_held = m_heldWhole ? m_held + bytes : QByteArray();
            }
        }
        m_upstream->write(bytes);
    }
    while (m_stage != Stage::Done && m_upstream->bytesAvailable() > 0 &&
           m_client->bytesToWrite() < MaxUnwritten) {
        const QByteArray bytes = m_upstream->read(Chunk);
        if (m_stage == Stage::Tunnel)
            m_client->write(bytes);
        else
            forward(bytes);
    }
    if (m_stage != Stage::Done && m_upstreamEnded && m_upstream->bytesAvailable() == 0)
        ended();
}

// The answer in the clear, handed to the engine as it was sent but for its connection: every answer
// says the connection ends with it, and it does.
void Passage::forward(const QByteArray& received) {
    QByteArray bytes = received;
    while (!bytes.isEmpty() && m_stage == Stage::Carrying) {
        switch (m_reply) {
        case Reply::Head: {
            m_replyHead += std::exchange(bytes, QByteArray());
            const qsizetype end = m_replyHead.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_replyHead.size() > MaxHead)
                    fail(EngineDoor::Refusal::Unreached, EmptyResponse);
                return;
            }
            bytes = m_replyHead.mid(end + 4);
            const QByteArray head = m_replyHead.left(end);
            m_replyHead.clear();
            if (!replyHead(head))
                return;
            break;
        }
        case Reply::Length: {
            const qint64 taken = std::min<qint64>(bytes.size(), m_replyLeft);
            m_client->write(bytes.left(taken));
            m_replyLeft -= taken;
            bytes.clear();
            if (m_replyLeft == 0)
                return finish();
            break;
        }
        case Reply::Chunked: {
            m_client->write(bytes.left(m_chunks.Feed(bytes)));
            bytes.clear();
            // A body whose chunks cannot be read ends where they break: the engine finds it short.
            if (m_chunks.Ended() || m_chunks.Broken())
                return finish();
            break;
        }
        case Reply::UntilClosed:
            m_client->write(std::exchange(bytes, QByteArray()));
            break;
        }
    }
}

// Reads the head of an answer and hands it on; false when the answer ends with it, or never goes to
// the engine.
bool Passage::replyHead(const QByteArray& head) {
    QList<QByteArray> lines;
    const bool oneFraming = splitHead(head, lines);
    const QList<QByteArray> status = lines.value(0).split(' ');
    bool numbered = false;
    const int code = status.value(1).toInt(&numbered);
    if (!oneFraming || !lines.value(0).startsWith("HTTP/1.") || !numbered) {
        fail(EngineDoor::Refusal::Unreached, EmptyResponse);
        return false;
    }
    if (code == 407 && m_viaProxy && !m_plainTunnel)
        return proxyAsks(lines);
    // The proxy let it through: nothing is sent again.
    m_held.clear();
    m_heldWhole = false;
    // An answer before the answer ("100 Continue") goes on as it came; another head follows. The
    // road in the clear switches to no other protocol.
    if (code >= 100 && code < 200) {
        if (code == 101) {
            fail(EngineDoor::Refusal::Unreached, EmptyResponse);
            return false;
        }
        m_answering = true;
        m_client->write(head + "\r\n\r\n");
        return true;
    }
    const QList<QByteArray> codings = headerValues(lines, "Transfer-Encoding");
    const bool chunked =
        !codings.isEmpty() && codings.last().split(',').last().trimmed().toLower() == "chunked";
    const qint64 length = contentLength(lines);
    QByteArray out = lines.takeFirst() + "\r\n";
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray name = line.split(':').first().trimmed().toLower();
        if (name == "connection" || name == "keep-alive" || name == "proxy-connection" ||
            (!codings.isEmpty() && name == "content-length"))
            continue;
        out += line + "\r\n";
    }
    m_answering = true;
    m_client->write(out + "Connection: close\r\n\r\n");
    if (m_method == "HEAD" || code == 204 || code == 304) {
        finish();
        return false;
    }
    if (!codings.isEmpty()) {
        m_reply = chunked ? Reply::Chunked : Reply::UntilClosed;
    } else if (headerValues(lines, "Content-Length").isEmpty()) {
        m_reply = Reply::UntilClosed;
    } else if (length < 0) {
        // Two lengths: the engine refuses the answer, and nothing of its body goes on.
        finish();
        return false;
    } else {
        m_reply = Reply::Length;
        m_replyLeft = length;
        if (length == 0) {
            finish();
            return false;
        }
    }
    return true;
}

// The member's proxy asked for a login on the road in the clear. Basic the door sent, when the
// member gave a name and password; any other way it answers through a tunnel that Qt opens through
// the proxy, with the request sent again, and from then on for every request in the clear.
bool Passage::proxyAsks(const QList<QByteArray>& lines) {
    bool basic = false;
    bool other = false;
    for (const QByteArray& challenge : headerValues(lines, "Proxy-Authenticate")) {
        const QByteArray scheme = challenge.trimmed().split(' ').first().toLower();
        (scheme == "basic" ? basic : other) = true;
    }
    if (basic || !other) {
        fail(EngineDoor::Refusal::ProxyLogin);
        return false;
    }
    if (!m_heldWhole) {
        fail(EngineDoor::Refusal::ProxyScheme);
        return false;
    }
    {
        const QMutexLocker lock(&m_state->mutex);
        if (m_state->routeSerial == m_routeSerial)
            m_state->plainThroughTunnels = true;
    }
    m_plainTunnel = true;
    m_stage = Stage::Connecting;
    openTunnel();
    return false;
}

void Passage::upstreamError(QAbstractSocket::SocketError error) {
    if (m_stage == Stage::Done)
        return;
    if (m_reached)
        return upstreamEnded();
    m_lastError = error;
    if (!m_viaProxy)
        return nextAddress();
    if (m_upstream->proxy().type() == QNetworkProxy::NoProxy)
        return fail(EngineDoor::Refusal::Unreached, ProxyUnreached);
    // Why Qt's tunnel through the proxy was not opened.
    switch (error) {
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return fail(EngineDoor::Refusal::ProxyLogin);
    case QAbstractSocket::ProxyProtocolError:
        if (m_upstream->errorString() ==
            QCoreApplication::translate("QHttpSocketEngine",
                                        "Error parsing authentication request from proxy"))
            return fail(EngineDoor::Refusal::ProxyScheme);
        return fail(EngineDoor::Refusal::Unreached, TunnelFailed);
    case QAbstractSocket::SocketAccessError:
        // The proxy refused the tunnel; the door's request in the clear had no other way to its login.
        if (m_plainTunnel)
            return fail(EngineDoor::Refusal::ProxyScheme);
        return fail(EngineDoor::Refusal::Unreached, TunnelFailed);
    case QAbstractSocket::HostNotFoundError:
        return fail(EngineDoor::Refusal::Unreached, HostNotFound);
    case QAbstractSocket::ConnectionRefusedError:
        return fail(EngineDoor::Refusal::Unreached, ConnectionRefused);
    default:
        return fail(EngineDoor::Refusal::Unreached, ProxyUnreached);
    }
}

void Passage::upstreamEnded() {
    if (m_stage == Stage::Done)
        return;
    // A connection that was never made is told by its error.
    if (!m_reached)
        return;
    m_upstreamEnded = true;
    pump();
}

void Passage::ended() {
    if (m_stage == Stage::Carrying && !m_answering)
        return fail(EngineDoor::Refusal::Unreached, engineError(m_upstream->error()));
    finish();
}

void Passage::finish() {
    m_stage = Stage::Done;
    if (m_upstream) {
        m_upstream->disconnect(this);
        m_upstream->abort();
    }
    m_client->disconnectFromHost();
}

// The address as the page wrote it: the engine writes a character that no host holds ("!") in a
// host escaped ("%21").
QString Passage::asWritten(const QString& address) {
    const qsizetype start = address.indexOf(QLatin1String("//"));
    const qsizetype from = start < 0 ? 0 : start + 2;
    qsizetype end = address.indexOf(u'/', from);
    if (end < 0)
        end = address.size();
    return address.left(from) +
           QString::fromUtf8(QByteArray::fromPercentEncoding(address.mid(from, end - from).toUtf8())) +
           address.mid(end);
}

int Passage::engineError(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return HostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return TimedOut;
    case QAbstractSocket::NetworkError:
        return -109;
    default:
        return EmptyResponse;
    }
}

bool sameRoute(const std::optional<QNetworkProxy>& a, const std::optional<QNetworkProxy>& b) {
    if (!a || !b)
        return !a && !b;
    return a->type() == b->type() && a->hostName() == b->hostName() && a->port() == b->port() &&
           a->user() == b->user() && a->password() == b->password();
}

} // namespace

EngineDoor* EngineDoor::Open() {
    static EngineDoor* door = [] {
        auto* opened = new EngineDoor;
        opened->m_state = std::make_shared<State>();
        opened->m_state->machine = theMachinesOwn();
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

QByteArray EngineDoor::RandomText() {
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

quint16 EngineDoor::Port() const {
    return m_state->port;
}

QString EngineDoor::User() const {
    const QMutexLocker lock(&m_state->mutex);
    return QString::fromLatin1(m_state->user);
}

QString EngineDoor::Password() const {
    const QMutexLocker lock(&m_state->mutex);
    return QString::fromLatin1(m_state->password);
}

void EngineDoor::NewLogin() {
    const QMutexLocker lock(&m_state->mutex);
    m_state->password = RandomText();
    ++m_state->login;
}

void EngineDoor::SetRoute(const std::optional<QNetworkProxy>& proxy) {
    {
        const QMutexLocker lock(&m_state->mutex);
        if (sameRoute(m_state->route, proxy))
            return;
        m_state->route = proxy;
        ++m_state->routeSerial;
        m_state->plainThroughTunnels = false;
    }
    auto* hall = static_cast<Hall*>(m_state->hall);
    QMetaObject::invokeMethod(
        hall, [hall] { hall->DropCarried(); }, Qt::BlockingQueuedConnection);
}

void EngineDoor::Ask(const QUrl& url, bool own) {
    const Http::Address address = addressOf(url);
    const QMutexLocker lock(&m_state->mutex);
    m_state->asking = address.tls || url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    m_state->owning = own && address.valid;
    if (m_state->owning) {
        m_state->own = originOf(address);
        m_state->ownFrom = State::From::Unknown;
    }
}

void EngineDoor::Show(const QUrl& url) {
    const Http::Address address = addressOf(url);
    const QMutexLocker lock(&m_state->mutex);
    m_state->asking.reset();
    m_state->owning = false;
    m_state->shown = address.valid ? std::optional<Origin>(originOf(address)) : std::nullopt;
    m_state->shownTls = address.tls || url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

void EngineDoor::SetMachine(Machine machine) {
    const Machine own = theMachinesOwn();
    const QMutexLocker lock(&m_state->mutex);
    m_state->machine.lookup = machine.lookup ? std::move(machine.lookup) : own.lookup;
    m_state->machine.addresses = machine.addresses ? std::move(machine.addresses) : own.addresses;
    m_state->machine.dial = machine.dial ? std::move(machine.dial) : own.dial;
    m_state->machine.headWait = machine.headWait > 0 ? machine.headWait : own.headWait;
    m_state->machine.tunnelWait = machine.tunnelWait > 0 ? machine.tunnelWait : own.tunnelWait;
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
