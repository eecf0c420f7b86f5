#include "tests/support/ChallengingProxy.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

constexpr char Realm[] = "treva";
constexpr char Nonce[] = "5f0c1d2e3a4b";

QByteArray md5(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The parameters of a Digest answer: name=value or name="value", split at the commas between them.
QHash<QByteArray, QByteArray> digestParameters(const QByteArray& text) {
    QHash<QByteArray, QByteArray> parameters;
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ','))
            ++at;
        const qsizetype equals = text.indexOf('=', at);
        if (equals < 0)
            break;
        const QByteArray name = text.mid(at, equals - at).trimmed().toLower();
        at = equals + 1;
        QByteArray value;
        if (at < text.size() && text[at] == '"') {
            const qsizetype close = text.indexOf('"', at + 1);
            if (close < 0)
                break;
            value = text.mid(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const qsizetype comma = text.indexOf(',', at);
            value = text.mid(at, (comma < 0 ? text.size() : comma) - at).trimmed();
            at = comma < 0 ? text.size() : comma;
        }
        parameters.insert(name, value);
    }
    return parameters;
}

} // namespace

ChallengingProxy::ChallengingProxy(Scheme scheme, const QString& user, const QString& password)
    : m_server(new QTcpServer(this)), m_scheme(scheme), m_user(user), m_password(password) {
    connect(m_server, &QTcpServer::newConnection, this, &ChallengingProxy::arrived);
}

ChallengingProxy::~ChallengingProxy() = default;

bool ChallengingProxy::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 ChallengingProxy::port() const {
    return m_server->serverPort();
}

void ChallengingProxy::setHandler(LoopbackHttpServer::Handler handler) {
    m_handler = std::move(handler);
}

void ChallengingProxy::setTunnels(bool allowed) {
    m_tunnels = allowed;
}

QStringList ChallengingProxy::admitted() const {
    QStringList through;
    for (const Asked& asked : m_asked)
        if (asked.admitted)
            through << QString::fromLatin1(asked.method + ' ' + asked.target);
    return through;
}

void ChallengingProxy::arrived() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

QByteArray ChallengingProxy::challenge() const {
    switch (m_scheme) {
    case Scheme::Basic:
        return "Basic realm=\"" + QByteArray(Realm) + '"';
    case Scheme::Digest:
        return "Digest realm=\"" + QByteArray(Realm) + "\", nonce=\"" + QByteArray(Nonce) +
               "\", qop=\"auth\", algorithm=MD5";
    case Scheme::Unknown:
        return "Mutual realm=\"" + QByteArray(Realm) + '"';
    }
    return {};
}

bool ChallengingProxy::loggedIn(const QByteArray& method, const QByteArray& login) const {
    switch (m_scheme) {
    case Scheme::Basic:
        return login == "Basic " + (m_user + u':' + m_password).toLatin1().toBase64();
    case Scheme::Digest: {
        if (!login.startsWith("Digest "))
            return false;
        const QHash<QByteArray, QByteArray> given = digestParameters(login.mid(7));
        const QByteArray first = md5(m_user.toLatin1() + ':' + Realm + ':' + m_password.toLatin1());
        const QByteArray second = md5(method + ':' + given.value("uri"));
        const QByteArray expected = md5(first + ':' + Nonce + ':' + given.value("nc") + ':' +
                                        given.value("cnonce") + ":auth:" + second);
        return given.value("username") == m_user.toLatin1() && given.value("realm") == Realm &&
               given.value("nonce") == Nonce && given.value("qop") == "auth" &&
               given.value("response") == expected;
    }
    case Scheme::Unknown:
        return false;
    }
    return false;
}

void ChallengingProxy::readable(QTcpSocket* socket) {
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = found.value();
    connection.buffer += socket->readAll();
    const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    LoopbackHttpServer::Request request;
    const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    request.version = first.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (connection.buffer.size() < end + 4 + length)
        return;
    request.body = connection.buffer.mid(end + 4, length);
    request.raw = connection.buffer.left(end + 4 + length);
    connection.buffer.remove(0, end + 4 + length);
    const auto answer = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
    // The request a tunnel carries is the host's: the proxy asks nothing of it.
    if (connection.tunnel)
        return answer(
            LoopbackHttpServer::serialize(m_handler ? m_handler(request) : LoopbackHttpServer::notFound()));
    const QByteArray login = request.header("Proxy-Authorization");
    const bool admitted = loggedIn(request.method, login);
    m_asked.append({request.method, request.target, login, admitted});
    if (!admitted)
        return answer("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: " + challenge() +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    if (request.method == "CONNECT") {
        if (!m_tunnels)
            return answer("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        connection.tunnel = true;
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (!connection.buffer.isEmpty())
            readable(socket);
        return;
    }
    answer(LoopbackHttpServer::serialize(m_handler ? m_handler(request) : LoopbackHttpServer::notFound()));
}
