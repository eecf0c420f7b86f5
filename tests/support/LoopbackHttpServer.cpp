#include "tests/support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

namespace {

QByteArray reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A self-signed certificate for 127.0.0.1 (valid 2000 to 2099) and its key, made
// for these tests alone.
const char certificatePem[] = R"(-----BEGIN CERTIFICATE-----
MIIBUDCB9qADAgECAhQGZs0PeJgUD2NwAYbDDGuLvGkUDzAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEw
MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABAv8Fbbz0bRwRvyNllykGu33Xg0HtNYaewq5qQ22j7LEgbKfNs/P7M5z
EH/ni3ShL44CV+nOnTaUMQS3y8ivz2ejJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEA75TQ60Q5qrILPxPlF5Ce
J+HOlZjtZJ9P/dvSUJj4dBcCIQC6IawLCNDMIYXR4uxKeddG4r458/Kk3xTyOAoK
TLOD5A==
-----END CERTIFICATE-----
)";

const char keyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgd13m8JE6IS65GQiw
mmvm5pnAIeiYNz9cWnCosyrVzAihRANCAAQL/BW289G0cEb8jZZcpBrt914NB7TW
GnsKuakNto+yxIGynzbPz+zOcxB/54t0oS+OAlfpzp02lDEEt8vIr89n
-----END PRIVATE KEY-----
)";

// Parses a complete request from buffer; false while more bytes are needed.
bool parseRequest(const QByteArray& buffer, LoopbackHttpServer::Request& request) {
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    request.version = first.value(2);
    request.headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const int length = request.header("Content-Length").toInt();
    if (buffer.size() < end + 4 + length)
        return false;
    request.body = buffer.mid(end + 4, length);
    request.raw = buffer.left(end + 4 + length);
    return true;
}

} // namespace

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QUrl LoopbackHttpServer::Request::url() const {
    if (target.startsWith("http://") || target.startsWith("https://"))
        return QUrl::fromEncoded(target);
    return QUrl::fromEncoded("http://" + header("Host") + target);
}

QString LoopbackHttpServer::Request::path() const {
    return url().path();
}

LoopbackHttpServer::Response& LoopbackHttpServer::Response::header(const QByteArray& name,
                                                                   const QByteArray& value) {
    headers.append({name, value});
    return *this;
}

namespace {
int live = 0;
} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    ++live;
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    --live;
}

int LoopbackHttpServer::liveCount() {
    return live;
}

bool LoopbackHttpServer::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackHttpServer::listenSecure() {
    return listenSecure(certificate(), QSslKey(QByteArray(keyPem), QSsl::Ec));
}

bool LoopbackHttpServer::listenSecure(const QSslCertificate& certificate, const QSslKey& key) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    auto* server = new QSslServer(this);
    server->setSslConfiguration(tls);
    // A secure connection is ready for requests once its handshake is done.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onNewConnection);
    delete m_server;
    m_server = server;
    m_secure = true;
    return listen();
}

quint16 LoopbackHttpServer::port() const {
    return m_server->serverPort();
}

QString LoopbackHttpServer::origin() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_secure ? "https" : "http").arg(port());
}

QSslCertificate LoopbackHttpServer::certificate() {
    return QSslCertificate(QByteArray(certificatePem));
}

quint16 LoopbackHttpServer::refusedPort() {
    // A port that was just free and is closed again refuses connections.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::setHandler(Handler handler) {
    m_handler = std::move(handler);
}

void LoopbackHttpServer::route(const QString& path, const Response& response) {
    m_routes.insert(path, response);
}

LoopbackHttpServer::Response LoopbackHttpServer::text(const QByteArray& body, const QByteArray& contentType) {
    Response r;
    r.body = body;
    r.header("Content-Type", contentType);
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::redirect(int status, const QByteArray& location) {
    Response r;
    r.status = status;
    r.header("Location", location);
    r.body = "moved";
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::notFound() {
    Response r = text("<html>not found</html>");
    r.status = 404;
    return r;
}

QByteArray LoopbackHttpServer::gzip(const QByteArray& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray LoopbackHttpServer::serialize(const Response& response) {
    if (!response.raw.isEmpty())
        return response.raw;
    const QByteArray body = response.gzip ? gzip(response.body) : response.body;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     (response.reason.isEmpty() ? reasonFor(response.status) : response.reason) + "\r\n";
    for (const auto& h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (response.gzip)
        out += "Content-Encoding: gzip\r\n";
    switch (response.framing) {
    case Response::Framing::ContentLength:
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        break;
    case Response::Framing::Chunked:
        out += "Transfer-Encoding: chunked\r\n";
        break;
    case Response::Framing::CloseDelimited:
        break;
    }
    if (!response.keepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (response.framing == Response::Framing::Chunked) {
        const int step = qMax(1, response.chunkSize);
        for (int at = 0; at < body.size(); at += step) {
            const QByteArray chunk = body.mid(at, step);
            out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        out += "0\r\n\r\n";
    } else {
        out += body;
    }
    return out;
}

void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_maxOpen = qMax(m_maxOpen, ++m_open);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_open;
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it.value() += socket->readAll();
    // Bytes that cannot begin a request line (a TLS handshake sent to this plain
    // server, say) get a 400 at once, as a real server's, instead of a wait for ever.
    const char first = it.value().isEmpty() ? 'A' : it.value().front();
    if (first < 'A' || first > 'Z') {
        m_buffers.erase(it);
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    Request request;
    if (!parseRequest(it.value(), request))
        return;
    it.value().remove(0, request.raw.size());
    m_requests.append(request);
    answer(socket, request);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Request& request) {
    const auto route = m_routes.constFind(request.path());
    const Response response = route != m_routes.constEnd() ? route.value()
                              : m_handler                  ? m_handler(request)
                                                           : notFound();
    // One request per connection unless the answer keeps it alive: later bytes are ignored.
    if (!response.keepAlive)
        m_buffers.remove(socket);
    if (response.hang)
        return;
    QPointer<QTcpSocket> guarded(socket);
    auto write = [this, guarded, response] {
        if (!guarded)
            return;
        ++m_answered;
        QByteArray bytes = serialize(response);
        if (response.closeAfterBytes >= 0)
            bytes.truncate(response.closeAfterBytes);
        guarded->write(bytes);
        if (!response.keepOpen && !response.keepAlive)
            guarded->disconnectFromHost();
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, write);
    else
        write();
}

TrustedTestCertificate::TrustedTestCertificate(Others others)
    : m_before(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration trusting = m_before;
    if (others == Only)
        trusting.setCaCertificates({LoopbackHttpServer::certificate()});
    else
        trusting.addCaCertificate(LoopbackHttpServer::certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustedTestCertificate::~TrustedTestCertificate() {
    QSslConfiguration::setDefaultConfiguration(m_before);
}
