/*
 * Runs a proxy on the loopback address that demands a login of each request, checks it in the
 * chosen scheme, and serves what it admits by the handler. arrived gives each new socket an empty
 * Connection; readable buffers its bytes until a whole head and body are there, parses them, and
 * answers with a 407 challenge, a tunnel on CONNECT, or the handler's page. Every request outside
 * a tunnel is logged in m_asked with its login and verdict, which admitted reads. NTLM steps and
 * an opened tunnel keep the socket and go on with bytes already buffered; every other answer
 * writes and disconnects.
 */
#include "tests/support/ChallengingProxy.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

constexpr char Realm[] = "treva";
constexpr char Nonce[] = "5f0c1d2e3a4b";

// Lowercase hex, as Digest compares its hashes as text.
QByteArray md5(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The parameters of a Digest answer: name=value or name="value", split at the commas between them.
QHash<QByteArray, QByteArray> digestParameters(const QByteArray& text) {
    QHash<QByteArray, QByteArray> parameters;
    qsizetype at = 0;
    while (at < text.size()) {
        // Skips the blanks and commas before each name.
        while (at < text.size() && (text[at] == ' ' || text[at] == ','))
            ++at;
        // Text with no '=' left ends the parse, keeping the pairs read so far.
        const qsizetype equals = text.indexOf('=', at);
        if (equals < 0)
            break;
        // Names are lowered so that "Username" and "username" find the same entry.
        const QByteArray name = text.mid(at, equals - at).trimmed().toLower();
        at = equals + 1;
        QByteArray value;
        // A quoted value runs to the next quote; an unclosed quote ends the parse.
        if (at < text.size() && text[at] == '"') {
            const qsizetype close = text.indexOf('"', at + 1);
            if (close < 0)
                break;
            value = text.mid(at + 1, close - at - 1);
            at = close + 1;
        } else {
            // An unquoted value runs to the next comma or the end, e.g. `nc=00000001, qop=auth`
            // gives "00000001".
            const qsizetype comma = text.indexOf(',', at);
            value = text.mid(at, (comma < 0 ? text.size() : comma) - at).trimmed();
            at = comma < 0 ? text.size() : comma;
        }
        // A repeated name keeps its last value.
        parameters.insert(name, value);
    }
    return parameters;
}

// The challenge of every NTLM handshake: the proxy checks the answer to it.
constexpr char NtlmChallenge[] = "\x11\x22\x33\x44\x55\x66\x77\x88";
// Flag bits the challenge offers: strings in UCS-2 and the NTLM exchange.
constexpr quint32 NtlmUnicode = 0x00000001;
constexpr quint32 NtlmNtlm = 0x00000200;

// Low byte first; the caller must make sure `at + 1` lies inside `data`.
quint16 le16(const QByteArray& data, qsizetype at) {
    return quint16(uchar(data[at])) | quint16(uchar(data[at + 1])) << 8;
}

quint32 le32(const QByteArray& data, qsizetype at) {
    return quint32(le16(data, at)) | quint32(le16(data, at + 2)) << 16;
}

QByteArray asLe32(quint32 value) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Each UTF-16 unit low byte first, so a character outside the BMP comes out as its surrogate pair.
QByteArray ucs2Le(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// The field of an NTLM message whose security buffer (length, room, offset) starts at `at`; empty
// when it lies outside the message.
QByteArray ntlmField(const QByteArray& message, qsizetype at) {
    // A security buffer takes 8 bytes: length at 0, room at 2 (not read), offset at 4.
    if (message.size() < at + 8)
        return {};
    const quint16 length = le16(message, at);
    const quint32 offset = le32(message, at + 4);
    // Widened before adding, so a huge offset cannot wrap; e.g. length 10 at offset 60 in a
    // 64-byte message gives empty.
    if (qsizetype(offset) + length > message.size())
        return {};
    return message.mid(offset, length);
}

// The step of the handshake a login takes: 1 a client's opening, 3 its answer; 0 none of them.
int ntlmStep(const QByteArray& login, QByteArray& message) {
    if (!login.startsWith("NTLM "))
        return 0;
    // Eight bytes of signature and four of type need at least 12 bytes.
    message = QByteArray::fromBase64(login.mid(5));
    if (!message.startsWith(QByteArray("NTLMSSP\0", 8)) || message.size() < 12)
        return 0;
    // The message type at offset 8 is the step.
    return int(le32(message, 8));
}

} // namespace

ChallengingProxy::ChallengingProxy(Scheme scheme, const QString& user, const QString& password)
    : m_server(new QTcpServer(this)), m_scheme(scheme), m_user(user), m_password(password) {
    connect(m_server, &QTcpServer::newConnection, this, &ChallengingProxy::arrived);
}

ChallengingProxy::~ChallengingProxy() = default;

bool ChallengingProxy::listen() {
    // Port 0 lets the system pick a free port; port() reads back which one.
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
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Removed before deletion so that a late readable call finds no entry and returns.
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
    case Scheme::Ntlm:
        return "NTLM";
    case Scheme::Unknown:
        // A scheme loggedIn never admits.
        return "Mutual realm=\"" + QByteArray(Realm) + '"';
    }
    return {};
}

// The proxy's answer to a client's opening: its challenge, no target, no target information.
QByteArray ChallengingProxy::ntlmChallenge() {
    // An empty security buffer: length 0, room 0, offset 48, the message's own size: 8 signature,
    // 4 type, 8 target name, 4 flags, 8 challenge, 8 reserved, 8 target information.
    const QByteArray empty = asLe32(0) + asLe32(48);
    const QByteArray message = QByteArray("NTLMSSP\0", 8) + asLe32(2) + empty +
                               asLe32(NtlmUnicode | NtlmNtlm) + QByteArray(NtlmChallenge, 8) +
                               QByteArray(8, '\0') + empty;
    return "NTLM " + message.toBase64();
}

bool ChallengingProxy::loggedIn(const QByteArray& method, const QByteArray& login) const {
    switch (m_scheme) {
    case Scheme::Basic:
        // The whole header must match byte for byte, scheme name included.
        return login == "Basic " + (m_user + u':' + m_password).toLatin1().toBase64();
    case Scheme::Digest: {
        if (!login.startsWith("Digest "))
            return false;
        const QHash<QByteArray, QByteArray> given = digestParameters(login.mid(7));
        // HA1 = MD5(user:realm:password), HA2 = MD5(method:uri), response =
        // MD5(HA1:nonce:nc:cnonce:auth:HA2), with the uri, nc and cnonce the client sent.
        const QByteArray first = md5(m_user.toLatin1() + ':' + Realm + ':' + m_password.toLatin1());
        const QByteArray second = md5(method + ':' + given.value("uri"));
        const QByteArray expected = md5(first + ':' + Nonce + ':' + given.value("nc") + ':' +
                                        given.value("cnonce") + ":auth:" + second);
        return given.value("username") == m_user.toLatin1() && given.value("realm") == Realm &&
               given.value("nonce") == Nonce && given.value("qop") == "auth" &&
               given.value("response") == expected;
    }
    case Scheme::Ntlm: {
        QByteArray message;
        if (ntlmStep(login, message) != 3)
            return false;
        // In an answering message the NT response's buffer starts at 20, the domain's at 28, the
        // user's at 36.
        const QByteArray answer = ntlmField(message, 20);
        const QByteArray domain = ntlmField(message, 28);
        const QByteArray user = ntlmField(message, 36);
        // An NTLMv2 response is a 16-byte proof followed by the client's blob, so it must be
        // longer than 16 bytes.
        if (answer.size() <= 16 || user != ucs2Le(m_user))
            return false;
        // The key is HMAC-MD5 of the upper-cased user and the domain, keyed by the MD4 of the
        // password in UCS-2.
        const QByteArray key = QMessageAuthenticationCode::hash(
            ucs2Le(m_user.toUpper()) + domain,
            QCryptographicHash::hash(ucs2Le(m_password), QCryptographicHash::Md4), QCryptographicHash::Md5);
        // The proof must be HMAC-MD5 of the server challenge and the blob under that key.
        return answer.left(16) ==
               QMessageAuthenticationCode::hash(QByteArray(NtlmChallenge, 8) + answer.mid(16), key,
                                                QCryptographicHash::Md5);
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
    // Waits for the blank line that ends the head; more bytes bring another call.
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
    // No Content-Length means no body.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (connection.buffer.size() < end + 4 + length)
        return;
    request.body = connection.buffer.mid(end + 4, length);
    request.raw = connection.buffer.left(end + 4 + length);
    // Only the request just parsed is dropped, so a request sent behind it stays buffered.
    connection.buffer.remove(0, end + 4 + length);
    // Every answer made through this closes the connection after writing.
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
    QByteArray opening;
    // Only a client's opening is answered with the NTLM challenge; any other failed login gets the
    // bare "NTLM" offer again.
    const bool opens = m_scheme == Scheme::Ntlm && ntlmStep(login, opening) == 1;
    // NTLM logs a connection in, step by step: it stays open for the next.
    if (!admitted && m_scheme == Scheme::Ntlm) {
        socket->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: " +
                      (opens ? ntlmChallenge() : challenge()) +
                      "\r\nContent-Length: 0\r\nProxy-Connection: keep-alive\r\n\r\n");
        // readyRead fires only for new bytes, so a request already buffered must be handled here.
        if (!connection.buffer.isEmpty())
            readable(socket);
        return;
    }
    if (!admitted)
        return answer("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: " + challenge() +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    if (request.method == "CONNECT") {
        if (!m_tunnels)
            return answer("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // From here the next request on this socket goes to the handler without a login check.
        connection.tunnel = true;
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (!connection.buffer.isEmpty())
            readable(socket);
        return;
    }
    answer(LoopbackHttpServer::serialize(m_handler ? m_handler(request) : LoopbackHttpServer::notFound()));
}
