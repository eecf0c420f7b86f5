#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

class QSslCertificate;
class QSslKey;
class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 that tests start and script. Each connection
// carries one request unless its answer keeps it alive; the server reads it whole (header
// block and a Content-Length body), asks the handler for the answer and writes it as
// scripted: status and headers, a fixed, chunked or close-delimited body, gzip, a delay, a
// cut-off or plain garbage, then closes the connection. Bytes that cannot begin a request (a
// TLS handshake sent to the plain server) get a 400 at once.
//
// A role (a web site, the Treva service, a proxy that serves pages for any host) is a
// handler: a function from the request to the answer. Requests in absolute form
// ("GET http://host/path HTTP/1.1") are what a client sends to a proxy; url() gives
// the address asked for either way.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // as written in the request line
        QByteArray version;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray raw; // the whole request as received

        // Value of the first header of that name (compared without case); empty when none.
        QByteArray header(const QByteArray& name) const;
        // The address asked for: the absolute target, or the Host header and the target.
        QUrl url() const;
        // The path of url(), without the query.
        QString path() const;
    };

    struct Response {
        enum class Framing {
            ContentLength,  // a Content-Length header and the body
            Chunked,        // Transfer-Encoding: chunked, chunks of chunkSize bytes
            CloseDelimited, // no length at all: the end of the body is the closed connection
        };

        int status = 200;
        QByteArray reason; // "OK" etc. from the status when empty
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Framing framing = Framing::ContentLength;
        int chunkSize = 4;
        // Compress the body with gzip and send "Content-Encoding: gzip".
        bool gzip = false;
        // Milliseconds to wait before the answer is written.
        int delayMs = 0;
        // Close the connection after this many bytes of the answer (header block
        // included); -1 writes it whole.
        int closeAfterBytes = -1;
        // Write nothing and keep the connection open until the client gives up.
        bool hang = false;
        // Write the answer (or its cut-off part) and then stall with the connection open.
        bool keepOpen = false;
        // Answer without "Connection: close" and read the next request on the same connection.
        bool keepAlive = false;
        // When not empty, written as it is in place of everything above.
        QByteArray raw;

        Response& header(const QByteArray& name, const QByteArray& value);
    };

    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1 at a port the system chooses. False when that fails.
    bool listen();
    // Listens as listen() does, but speaks TLS with certificate(), which no client
    // trusts unless it is told to.
    bool listenSecure();
    // The same with another certificate, such as one a test authority issued.
    bool listenSecure(const QSslCertificate& certificate, const QSslKey& key);
    quint16 port() const;
    // "http://127.0.0.1:<port>", or "https://…" for a secure server
    QString origin() const;
    // The secure server's self-signed certificate, issued to 127.0.0.1.
    static QSslCertificate certificate();
    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static quint16 refusedPort();
    // Servers not yet destroyed: none outlives the test that started it, for the connections
    // it holds would keep the other side's sockets and the TLS layer to the end of the process.
    static int liveCount();

    // The role: answers every request for which no route is set.
    void setHandler(Handler handler);
    // A fixed answer for requests whose url() path is `path`.
    void route(const QString& path, const Response& response);

    // Every request received so far, oldest first.
    const QList<Request>& requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }
    // The most connections that were open at the same time.
    int maxOpenConnections() const { return m_maxOpen; }
    // Answers written so far (after their delay).
    int answeredCount() const { return m_answered; }

    // Answers the tests use often.
    static Response text(const QByteArray& body, const QByteArray& contentType = "text/html");
    static Response redirect(int status, const QByteArray& location);
    static Response notFound();

    // The gzip form of data (one member, as a web server sends it).
    static QByteArray gzip(const QByteArray& data);
    // The answer's bytes on the wire (without delay, cut-off or hang).
    static QByteArray serialize(const Response& response);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer* m_server = nullptr;
    bool m_secure = false;
    Handler m_handler;
    QHash<QString, Response> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    int m_connections = 0;
    int m_open = 0;
    int m_maxOpen = 0;
    int m_answered = 0;
};

// While it lives, clients trust the secure server's certificate as if a known authority had
// issued it; `only`: and no other. The trust before it comes back when it goes.
class TrustedTestCertificate {
public:
    enum Others { AlsoOthers, Only };
    explicit TrustedTestCertificate(Others others = AlsoOthers);
    ~TrustedTestCertificate();
    TrustedTestCertificate(const TrustedTestCertificate&) = delete;
    TrustedTestCertificate& operator=(const TrustedTestCertificate&) = delete;

private:
    QSslConfiguration m_before;
};
