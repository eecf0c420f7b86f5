#include "platform/CopyData.h"

#include "platform/PrivateFolder.h"
#include "platform/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CopyData {

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int WriteTimeoutMs = 2000;
// A sender writes its few bytes at once and closes; a connection still open after this
// is not a sender, and is dropped.
constexpr int ConnectionLifetimeMs = 5000;

bool samePeerUser(const QLocalSocket* socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

// The session's runtime folder; without one, the user's own folder in the temporary folder, made
// as the scripts make it. Either is used only while it is private (see CheckedFolder).
QString runtimeFolder() {
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty())
        return session;
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("trevanet-runtime-%1").arg(::geteuid()));
    // Made with its mode: there is no moment at which others may enter it.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return own;
}

std::function<void()>& betweenCheckAndUse() {
    static std::function<void()> hook;
    return hook;
}

// The file name of the window's local server inside the runtime folder.
QString nameInFolder(const QString& windowTitle) {
    return QFileInfo(ServerName(windowTitle)).fileName();
}

} // namespace

// The runtime folder, opened and checked: a folder that others may write or that another user
// owns is one where another user may have taken a name first, to receive what the add-ins send,
// and is used neither to listen nor to send. Its names are reached through the handle, so that
// they lie in the folder that was checked even when its path names another folder by then (one
// that another user put in its place).
class CheckedFolder {
public:
    CheckedFolder() : m_handle(PrivateFolder::OpenPrivate(runtimeFolder())) {
        if (m_handle >= 0 && betweenCheckAndUse())
            betweenCheckAndUse()();
    }
    ~CheckedFolder() {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CheckedFolder(const CheckedFolder&) = delete;
    CheckedFolder& operator=(const CheckedFolder&) = delete;

    bool usable() const { return m_handle >= 0; }
    // The path of `name` in the checked folder, through its handle.
    QString pathOf(const QString& name) const {
        return QStringLiteral("/proc/self/fd/%1/").arg(m_handle) + name;
    }

private:
    int m_handle;
};

namespace {

// Whether a window listens under `name` in the folder; the connection is dropped at once.
bool answers(const CheckedFolder& folder, const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(folder.pathOf(name));
    const bool connected = socket.waitForConnected(ConnectTimeoutMs);
    socket.abort();
    return connected;
}

} // namespace

QString ServerName(const QString& windowTitle) {
    const QString folder = runtimeFolder();
    // One settings folder is one program (its lock says so), and the add-ins that share the
    // settings folder belong to it. The folder is named by what it is, not by how it was spelled.
    const QFileInfo settings(Registry::Folder());
    const QString settingsPath =
        settings.exists() ? settings.canonicalFilePath() : QDir::cleanPath(settings.absoluteFilePath());
    const QByteArray scope =
        QCryptographicHash::hash(QFile::encodeName(settingsPath), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    // Percent-encoding keeps the title readable and makes every title a name of its own.
    const QString name = QStringLiteral("trevanet-window-") +
                         QString::fromLatin1(QUrl::toPercentEncoding(windowTitle, " .()-")) + u'-' +
                         QString::fromLatin1(scope);
    return QDir(folder).filePath(name);
}

QByteArray Frame(const QString& message) {
    QByteArray bytes = message.toUtf8();
    bytes.append('\0');
    return bytes;
}

bool RuntimeFolderUsable() {
    return CheckedFolder().usable();
}

QString RuntimeFolder() {
    return runtimeFolder();
}

bool WindowExists(const QString& windowTitle) {
    const CheckedFolder folder;
    return folder.usable() && answers(folder, nameInFolder(windowTitle));
}

bool Send(const QString& windowTitle, const QString& message) {
    const QByteArray frame = Frame(message);
    if (frame.size() - 1 > MaxMessageBytes)
        return false;
    const CheckedFolder folder;
    if (!folder.usable())
        return false;
    QLocalSocket socket;
    socket.connectToServer(folder.pathOf(nameInFolder(windowTitle)));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    if (socket.write(frame) != frame.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(WriteTimeoutMs))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(WriteTimeoutMs);
    return true;
}

void SetBetweenCheckAndUse(std::function<void()> hook) {
    betweenCheckAndUse() = std::move(hook);
}

Receiver::Receiver(const QString& windowTitle, QObject* parent)
    : QObject(parent), m_title(windowTitle), m_server(new QLocalServer(this)),
      m_folder(std::make_unique<CheckedFolder>()) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Receiver::AcceptConnections);
    // Listening would take the name over from a live window (the server replaces the
    // name's file), so a title that answers stays with its window.
    const QString name = nameInFolder(windowTitle);
    if (!m_folder->usable() || answers(*m_folder, name))
        return;
    const QString path = m_folder->pathOf(name);
    if (!m_server->listen(path) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // The name is left over from a program that ended without closing it.
        QLocalServer::removeServer(path);
        m_server->listen(path);
    }
}

Receiver::~Receiver() {
    // The server removes its name through the folder's handle: before the handle closes.
    m_server->close();
}

bool Receiver::IsListening() const {
    return m_server->isListening();
}

void Receiver::AcceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!samePeerUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Watch(socket);
    }
}

void Receiver::Watch(QLocalSocket* socket) {
    auto data = std::make_shared<QByteArray>();
    auto* lifetime = new QTimer(socket);
    lifetime->setSingleShot(true);
    connect(lifetime, &QTimer::timeout, socket, [socket, data] {
        data->clear();
        socket->abort();
    });
    lifetime->start(ConnectionLifetimeMs);
    connect(socket, &QLocalSocket::readyRead, socket, [socket, data] {
        data->append(socket->readAll());
        if (data->size() > MaxMessageBytes + 1) {
            data->clear();
            socket->abort();
        }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, data] {
        if (socket->bytesAvailable() > 0 && data->size() + socket->bytesAvailable() <= MaxMessageBytes + 1)
            data->append(socket->readAll());
        const QByteArray received = std::exchange(*data, QByteArray());
        socket->deleteLater();
        if (!received.isEmpty())
            emit Received(received);
    });
}

} // namespace CopyData
