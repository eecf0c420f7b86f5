/*
 * Gives a QSslSocket the shape of a Winsock control. Connect makes a fresh socket and wires its
 * signals to handlers that raise ConnectEvent, DataArrival, SendProgress, Error and CloseEvent,
 * while State reads the socket's own state and maps it onto the sck numbers. m_failed latches a
 * failure until Close or the next Connect; it makes State report sckError and silences CloseEvent.
 * Refusals found before any socket exists are reported through failLater, so the caller sees Error
 * only after Connect has returned, as it does for socket failures.
 */
#include "platform/Winsock.h"

#include <QNetworkProxy>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

namespace {

// An IPv6 address as an address names it ("[::1]"), as the socket takes it ("::1").
QString withoutBrackets(const QString& host) {
    // A host of two characters or fewer, such as "[]", stays as given.
    return host.size() > 2 && host.startsWith(u'[') && host.endsWith(u']') ? host.mid(1, host.size() - 2)
                                                                           : host;
}

// Any error not listed, the peer's orderly close among them, falls to sckUnexpected.
int errorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return Winsock::sckConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return Winsock::sckHostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return Winsock::sckTimedout;
    case QAbstractSocket::NetworkError:
        return Winsock::sckNetworkUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return Winsock::sckAddressNotAvailable;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return Winsock::sckSecureChannelFailed;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return Winsock::sckProxyFailed;
    default:
        return Winsock::sckUnexpected;
    }
}

} // namespace

int Winsock::HandshakeErrorNumber(const QList<QSslError>& errors) {
    const auto any = [&errors](std::initializer_list<QSslError::SslError> kinds) {
        return std::any_of(errors.begin(), errors.end(), [&kinds](const QSslError& error) {
            return std::find(kinds.begin(), kinds.end(), error.error()) != kinds.end();
        });
    };
    // A failed handshake without any certificate error gets the general secure channel number.
    if (errors.isEmpty())
        return sckSecureChannelFailed;
    // The checks run in order of rank: a list holding both CertificateExpired and HostNameMismatch
    // gives sckCertificateDate, and an untrusted chain outranks every other certificate error.
    if (any({QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
             QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToGetIssuerCertificate,
             QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
             QSslError::InvalidCaCertificate, QSslError::CertificateRejected}))
        return sckCertificateUntrusted;
    if (any({QSslError::CertificateRevoked}))
        return sckCertificateRevoked;
    if (any({QSslError::CertificateExpired, QSslError::CertificateNotYetValid}))
        return sckCertificateDate;
    if (any({QSslError::HostNameMismatch}))
        return sckCertificateWrongName;
    return sckCertificateInvalid;
}

Winsock::Winsock(QObject* parent) : QObject(parent) {}

Winsock::~Winsock() {
    Close();
}

void Winsock::Close() {
    if (m_socket) {
        m_socket->disconnect(this);
        // Disconnected from this object first, so aborting raises no Error or CloseEvent from a
        // socket that is being thrown away; deleteLater lets Close run from within a handler of
        // that socket's own signals.
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Clears the latched failure, so the next Connect starts with no error.
    m_failed = false;
    m_state = sckClosed;
}

void Winsock::Connect(const QString& host, int port, bool secure, const QString& proxyHost, int proxyPort,
                      const QString& proxyUser, const QString& proxyPassword) {
    Close();
    m_secure = secure;
    // Ports outside 1 to 65535 and an empty host are refused before any socket is made.
    if (host.isEmpty() || port <= 0 || port > 65535) {
        failLater(sckAddressNotAvailable,
                  QStringLiteral("The address %1:%2 is not valid.").arg(host).arg(port));
        return;
    }
    if (secure && !QSslSocket::supportsSsl()) {
        failLater(sckNoTlsSupport, QStringLiteral("No TLS support is available for a secure connection."));
        return;
    }
    m_socket = new QSslSocket(this);
    if (secure && !proxyHost.isEmpty()) {
        // Only a secure connection tunnels through the proxy; a plain request is
        // written to the proxy itself by the caller.
        m_socket->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, withoutBrackets(proxyHost),
                                         quint16(qBound(0, proxyPort, 65535)), proxyUser, proxyPassword));
    } else {
        // Set explicitly so a plain connection ignores any application-wide default proxy.
        m_socket->setProxy(QNetworkProxy::NoProxy);
    }
    // A secure socket reports encrypted only after its handshake, so ConnectEvent means the TLS
    // channel is up, not merely the TCP connection.
    connect(m_socket, secure ? &QSslSocket::encrypted : &QSslSocket::connected, this, &Winsock::onConnected);
    connect(m_socket, &QSslSocket::readyRead, this, &Winsock::onReadyRead);
    connect(m_socket, &QSslSocket::bytesWritten, this, &Winsock::onBytesWritten);
    connect(m_socket, &QSslSocket::errorOccurred, this, &Winsock::onErrorOccurred);
    connect(m_socket, &QSslSocket::disconnected, this, &Winsock::onDisconnected);
    m_state = sckResolvingHost;
    if (secure)
        m_socket->connectToHostEncrypted(withoutBrackets(host), quint16(port));
    else
        m_socket->connectToHost(withoutBrackets(host), quint16(port));
}

void Winsock::SendData(const QByteArray& data) {
    if (m_socket)
        m_socket->write(data);
}

QByteArray Winsock::GetData() {
    return m_socket ? m_socket->readAll() : QByteArray();
}

int Winsock::State() const {
    if (m_failed)
        return sckError;
    if (!m_socket)
        return m_state;
    switch (m_socket->state()) {
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        // A socket whose TCP connection is up still counts as connecting until onConnected has
        // run, which for a secure socket is after its handshake.
        return m_state == sckConnected ? sckConnected : sckConnecting;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    default:
        return sckClosed;
    }
}

void Winsock::onConnected() {
    m_state = sckConnected;
    emit ConnectEvent();
}

void Winsock::onReadyRead() {
    if (m_socket && m_socket->bytesAvailable() > 0)
        emit DataArrival(m_socket->bytesAvailable());
}

void Winsock::onBytesWritten(qint64 bytes) {
    if (m_socket)
        emit SendProgress(bytes, m_socket->bytesToWrite());
}

void Winsock::onErrorOccurred() {
    if (!m_socket)
        return;
    // The peer's orderly close is the Close event, not an error.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // Latched here, so onDisconnected raises no CloseEvent after an error.
    m_failed = true;
    // A failed handshake is ranked by its certificate errors; every other error is mapped by its
    // kind.
    const int number = m_socket->error() == QAbstractSocket::SslHandshakeFailedError
                           ? HandshakeErrorNumber(m_socket->sslHandshakeErrors())
                           : errorNumber(m_socket->error());
    const QString description = m_socket->errorString();
    emit Error(number, description);
}

void Winsock::onDisconnected() {
    if (!m_socket || m_failed)
        return;
    // Pending bytes are announced before CloseEvent, so the caller can read the last data before
    // it learns of the close.
    onReadyRead();
    m_state = sckClosed;
    emit CloseEvent();
}

void Winsock::failLater(int number, const QString& description) {
    m_failed = true;
    // The report goes out after Connect returns. It is dropped when, before the timer fires, Close
    // has cleared m_failed or a later Connect has made a socket.
    QTimer::singleShot(0, this, [this, number, description] {
        if (m_failed && !m_socket)
            emit Error(number, description);
    });
}
