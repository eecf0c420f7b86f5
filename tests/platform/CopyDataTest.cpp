#include "platform/CopyData.h"

#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class CopyDataTest : public TrevaTest {};

const QString Title = QStringLiteral("DS Treva.NET");

// The bytes of a literal, embedded and final NULs written in it included.
template <qsizetype N> QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

TEST_F(CopyDataTest, NameLiesInTheRuntimeFolderAndDiffersPerTitle) {
    const QString name = CopyData::ServerName(Title);
    EXPECT_EQ(QFileInfo(name).absolutePath(), runtimeDir());
    EXPECT_NE(name, CopyData::ServerName("DS Treva.NE"));
    EXPECT_NE(CopyData::ServerName("a/b"), CopyData::ServerName("a_b"));
    EXPECT_EQ(QFileInfo(CopyData::ServerName("a/b")).absolutePath(), runtimeDir());
}

TEST_F(CopyDataTest, FrameIsTheUtf8TextAndANul) {
    EXPECT_EQ(CopyData::Frame(QString::fromUtf8("Haus\x02"
                                                "deu\x01"
                                                "2")),
              bytes("Haus\x02"
                    "deu\x01"
                    "2\0"));
    EXPECT_EQ(CopyData::Frame(QString::fromUtf8("дом")), bytes("\xD0\xB4\xD0\xBE\xD0\xBC\0"));
    EXPECT_EQ(CopyData::Frame(QString()), bytes("\0"));
}

TEST_F(CopyDataTest, MessageArrivesWholeWithItsNulAndAProbeDeliversNothing) {
    CopyData::Receiver receiver(Title);
    ASSERT_TRUE(receiver.IsListening());
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);

    EXPECT_TRUE(CopyData::WindowExists(Title));
    // The sender returns once the bytes are handed over; the receiver has not run yet.
    ASSERT_TRUE(CopyData::Send(Title, QString::fromUtf8("Haus\x02"
                                                        "deu\x02"
                                                        "eng\x01"
                                                        "2")));
    EXPECT_TRUE(received.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received.at(0).at(0).toByteArray(), bytes("Haus\x02"
                                                        "deu\x02"
                                                        "eng\x01"
                                                        "2\0"));
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 1) << "the probe connection delivered something";
}

TEST_F(CopyDataTest, NoWindowNoDelivery) {
    EXPECT_FALSE(CopyData::WindowExists(Title));
    EXPECT_FALSE(CopyData::Send(Title, "x\x01"
                                       "1"));
}

TEST_F(CopyDataTest, MessagesAboveTheLimitAreRefusedBeforeAnythingIsSent) {
    CopyData::Receiver receiver(Title);
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    EXPECT_FALSE(CopyData::Send(Title, QString(CopyData::MaxMessageBytes + 1, u'a')));
    EXPECT_TRUE(CopyData::Send(Title, QString(CopyData::MaxMessageBytes, u'a')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toByteArray().size(), CopyData::MaxMessageBytes + 1);
}

TEST_F(CopyDataTest, ReceiverDropsAConnectionThatSendsMoreThanAFrame) {
    CopyData::Receiver receiver(Title);
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    QLocalSocket socket;
    socket.connectToServer(CopyData::ServerName(Title));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(QByteArray(600, 'x'));
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    QTest::qWait(200);
    EXPECT_TRUE(received.isEmpty());
    // The receiver still takes the next message.
    ASSERT_TRUE(CopyData::Send(Title, "ok"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received.at(0).at(0).toByteArray(), bytes("ok\0"));
}

TEST_F(CopyDataTest, ALiveWindowKeepsItsTitleAndALeftoverNameIsTakenOver) {
    {
        CopyData::Receiver first(Title);
        ASSERT_TRUE(first.IsListening());
        CopyData::Receiver second(Title);
        EXPECT_FALSE(second.IsListening());
        EXPECT_TRUE(first.IsListening());
    }
    // What a program that ended without closing its window leaves behind.
    QFile leftover(CopyData::ServerName(Title));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    CopyData::Receiver next(Title);
    EXPECT_TRUE(next.IsListening());
    EXPECT_TRUE(CopyData::WindowExists(Title));
}

// Every socket below `folder`.
QStringList SocketsIn(const QString& folder) {
    QStringList sockets;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode))
            sockets << path;
    }
    return sockets;
}

// Started without a runtime folder of the session, the window listens only in a folder of the
// user's own, made as the scripts make it; never under a name another user could take first.
TEST_F(CopyDataTest, WithoutARuntimeFolderNoSocketLiesInASharedFolder) {
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = shared.filePath(QString("trevanet-runtime-%1").arg(::geteuid()));

    {
        CopyData::Receiver receiver(Title);
        EXPECT_TRUE(receiver.IsListening());
        EXPECT_EQ(QFileInfo(CopyData::ServerName(Title)).path(), own);
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_TRUE(CopyData::Send(Title, "x"));
    }
    ASSERT_TRUE(QDir(own).removeRecursively());

    // What another user may have left there first.
    QTemporaryDir elsewhere;
    const struct {
        const char* left;
        std::function<void()> make;
    } cases[] = {
        {"a folder others may enter",
         [&] {
             ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0777), 0);
             ::chmod(QFile::encodeName(own).constData(), 0777);
         }},
        {"a link to another folder", [&] { ASSERT_TRUE(QFile::link(elsewhere.path(), own)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        c.make();
        CopyData::Receiver receiver(Title);
        EXPECT_FALSE(receiver.IsListening());
        EXPECT_FALSE(CopyData::Send(Title, "x"));
        EXPECT_EQ(SocketsIn(shared.path()), QStringList());
        EXPECT_EQ(SocketsIn(elsewhere.path()), QStringList());
        QFile::remove(own);
        QDir(own).removeRecursively();
    }

    // A runtime folder of the session that others may enter is no better.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    {
        CopyData::Receiver receiver(Title);
        EXPECT_FALSE(receiver.IsListening());
        EXPECT_EQ(SocketsIn(shared.path()), QStringList());
    }

    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// Another user who could write the folder above the runtime folder (one without the sticky bit)
// could put a link to a folder of his own in its place between the check and the binding of a
// name, or the connecting to one: neither the window's socket nor a message goes there.
TEST_F(CopyDataTest, ARuntimeFolderSwappedForALinkAfterItsCheckGetsNoSocketAndNoMessage) {
    const QString runtime = runtimeDir();
    const QString moved = runtime + "-checked";
    QTemporaryDir others;
    ASSERT_TRUE(others.isValid());
    bool swap = false;
    const auto swapFolder = [&] {
        if (!std::exchange(swap, false))
            return;
        ASSERT_TRUE(QDir().rename(runtime, moved));
        ASSERT_TRUE(QFile::link(others.path(), runtime));
    };
    const auto restore = [&] {
        QFile::remove(runtime);
        if (QFileInfo::exists(moved)) {
            ASSERT_TRUE(QDir().rename(moved, runtime));
        }
    };
    CopyData::SetBetweenCheckAndUse(swapFolder);

    // The window binds its name in the folder it checked.
    {
        swap = true;
        CopyData::Receiver receiver(Title);
        EXPECT_FALSE(swap) << "the folder was not checked";
        EXPECT_EQ(SocketsIn(others.path()), QStringList());
        EXPECT_TRUE(receiver.IsListening());
        EXPECT_EQ(SocketsIn(moved).size(), 1);
    }
    EXPECT_EQ(SocketsIn(moved), QStringList()) << "the name is gone with the window";
    restore();

    // A message goes to the window in the folder that was checked, not to one listening in the
    // other user's folder under the same name.
    CopyData::Receiver receiver(Title);
    ASSERT_TRUE(receiver.IsListening());
    QSignalSpy received(&receiver, &CopyData::Receiver::Received);
    QLocalServer taker;
    ASSERT_TRUE(
        taker.listen(QDir(others.path()).filePath(QFileInfo(CopyData::ServerName(Title)).fileName())));
    swap = true;
    EXPECT_TRUE(CopyData::Send(Title, "term"));
    EXPECT_FALSE(swap);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 3000));
    EXPECT_FALSE(taker.hasPendingConnections());
    EXPECT_EQ(received.value(0).value(0).toByteArray(), bytes("term\0"));

    CopyData::SetBetweenCheckAndUse({});
    restore();
}

} // namespace
