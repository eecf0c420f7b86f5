#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

class QSslSocket;

// The socket control of the transport dialog: an asynchronous TCP client that
// connects, sends the request, hands over what arrives and reports what was sent and the end of
// the connection through its events. For an https address it speaks TLS with the
// certificate checks on, directly or through an HTTP proxy's tunnel.
class Winsock : public QObject {
    Q_OBJECT

public:
    // The control's states.
    enum StateValue {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    // Error numbers of the events.
    enum ErrorNumber {
        sckAddressNotAvailable = 10049,
        sckNetworkUnreachable = 10051,
        sckConnectionReset = 10054,
        sckTimedout = 10060,
        sckConnectionRefused = 10061,
        sckHostNotFound = 11001,
        sckCertificateDate = 12037,      // the server's certificate has expired or is not valid yet
        sckCertificateWrongName = 12038, // the server's certificate is issued to another name
        sckCertificateUntrusted = 12045, // no trusted authority issued the server's certificate
        sckNoTlsSupport = 12157,         // this computer offers no TLS
        sckCertificateInvalid = 12169,   // the server's certificate fails another check
        sckCertificateRevoked = 12170,   // the server's certificate was revoked
        sckSecureChannelFailed =
            12175,              // no TLS handshake with the server (it speaks none, or none acceptable)
        sckProxyFailed = 12186, // the proxy refused or broke the tunnel
        sckUnexpected = 10000,
    };

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    // The number of a failed TLS handshake by the certificate check that failed first (an
    // untrusted issuer before a wrong name, which an untrusted certificate may also show), or
    // sckSecureChannelFailed when no certificate was at fault. The web browser tells its failed
    // handshakes by the same numbers.
    static int HandshakeErrorNumber(const QList<QSslError>& errors);

    // Ends any connection at once; no event follows for it.
    void Close();

    // Connects to host and port; an IPv6 address may stand in its brackets ("[::1]"). With
    // `secure` the connection speaks TLS to `host` (the server name checked against its
    // certificate). A non-empty proxyHost makes a
    // secure connection go through that HTTP proxy's CONNECT tunnel, with Basic
    // credentials when both are given. An invalid port or an empty host ends in the
    // Error event, never in an exception.
    void Connect(const QString& host, int port, bool secure = false, const QString& proxyHost = QString(),
                 int proxyPort = 0, const QString& proxyUser = QString(),
                 const QString& proxyPassword = QString());

    // Sends bytes over the connected socket.
    void SendData(const QByteArray& data);

    // Takes every byte that has arrived and not been taken yet.
    QByteArray GetData();

    int State() const;

signals:
    void ConnectEvent();
    void DataArrival(qint64 bytesTotal);
    // Bytes handed over by SendData were written to the connection; `bytesRemaining` wait still.
    void SendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void Error(int number, const QString& description);
    void CloseEvent();

private:
    void onConnected();
    void onReadyRead();
    void onBytesWritten(qint64 bytes);
    void onErrorOccurred();
    void onDisconnected();
    void failLater(int number, const QString& description);

    QSslSocket* m_socket = nullptr;
    bool m_secure = false;
    bool m_failed = false;
    int m_state = sckClosed;
};
