#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// Short messages to a window of another program, found by its title. The receiving
// window is a local server named after its title and the settings folder in the user's
// runtime folder, reachable only by the same user; the sender "finds the window" when it
// can connect. A program and the add-ins that share its settings folder find each other;
// a program over another settings folder is another program, with windows of its own.
// Each message travels over a connection of its own: the UTF-8 bytes of its text and
// one NUL byte, after which the sender closes the connection. The receiver hands on
// the bytes as they came, NUL included, once the connection has closed. No reply
// is read.
namespace CopyData {

// The most bytes a message may have before its NUL.
constexpr int MaxMessageBytes = 255;

// The local-server name of the window titled `windowTitle`: a path in the user's
// runtime folder, one per title and settings folder. Without XDG_RUNTIME_DIR the runtime
// folder is "trevanet-runtime-<user id>" in the temporary folder, made when missing. A
// runtime folder that is not the user's alone (another's, one others may enter, a symbolic
// link) is used neither to receive nor to send: the window then does not listen, and tells. The
// folder is checked through a handle, and the name reached through that handle: another user who
// puts another folder at its path after the check gets no socket and no message.
QString ServerName(const QString& windowTitle);

// The bytes that travel for `message`: its UTF-8 form and a NUL.
QByteArray Frame(const QString& message);

// Whether the runtime folder is the user's alone, so that windows may listen and messages may
// travel there; RuntimeFolder() names it for a message that tells why they cannot.
bool RuntimeFolderUsable();
QString RuntimeFolder();

// True when a window of that title accepts connections now.
bool WindowExists(const QString& windowTitle);

// Delivers `message` to the window titled `windowTitle` and returns once its bytes
// have been handed over, without waiting for the receiver to handle them. False when
// there is no such window, when the message is longer than MaxMessageBytes in UTF-8,
// or when the bytes could not be written.
bool Send(const QString& windowTitle, const QString& message);

// Runs `hook` each time the runtime folder has been checked, before a name in it is used: the
// moment at which another user would put another folder in its place. For tests; an empty
// function ends it.
void SetBetweenCheckAndUse(std::function<void()> hook);

class CheckedFolder;

// The receiving window: listens under its title's name while it lives.
class Receiver : public QObject {
    Q_OBJECT

public:
    explicit Receiver(const QString& windowTitle, QObject* parent = nullptr);
    ~Receiver() override;

    // False when another live window holds the title, or the name cannot be taken.
    bool IsListening() const;
    QString WindowTitle() const { return m_title; }

signals:
    // The bytes of one connection (the sender's frame, NUL included). A connection of
    // another user, one that sends nothing or more than a frame can hold, or one that
    // stays open too long delivers nothing.
    void Received(const QByteArray& data);

private:
    void AcceptConnections();
    void Watch(QLocalSocket* socket);

    QString m_title;
    QLocalServer* m_server;
    // The folder the name lies in, held while the server listens there.
    std::unique_ptr<CheckedFolder> m_folder;
};

} // namespace CopyData
