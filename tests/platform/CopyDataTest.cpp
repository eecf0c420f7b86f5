#include "platform/CopyData.h"

#include "tests/support/TrevaTest.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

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

} // namespace
