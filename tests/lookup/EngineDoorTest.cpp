#include "platform/EngineDoor.h"

#include "platform/HttpAddress.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaTest.h"

#include <QByteArray>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

namespace {

// The door alone, spoken to as the engine speaks to its proxy.
class EngineDoorTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        door = EngineDoor::Open();
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(proxy.listen());
        server.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("reached"); });
        proxy.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("proxied"); });
        door->SetRoute(QNetworkProxy(QNetworkProxy::NoProxy));
        door->SetPages({});
    }
    void TearDown() override {
        door->SetRoute(QNetworkProxy(QNetworkProxy::NoProxy));
        door->SetPages({});
        TrevaTest::TearDown();
    }

    QByteArray login() const {
        return "Proxy-Authorization: Basic " + (door->User() + ':' + door->Password()).toLatin1().toBase64() +
               "\r\n";
    }

    // Sends `head` (and its end) to the door and gives what came back until it closed, or what came
    // within the wait.
    QByteArray ask(const QByteArray& head, int milliseconds = 5000) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, door->Port());
        EXPECT_TRUE(client.waitForConnected(5000));
        client.write(head + "\r\n");
        QByteArray answer;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                answer += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState ||
                       (answer.contains("\r\n\r\n") &&
                        answer.startsWith("HTTP/1.1 200 Connection established"));
            },
            milliseconds));
        answer += client.readAll();
        return answer;
    }

    QByteArray get(const QByteArray& target) {
        return ask("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + login());
    }
    QByteArray tunnel(const QByteArray& authority) {
        return ask("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n" + login());
    }

    QByteArray own() const { return "127.0.0.1:" + QByteArray::number(server.port()); }

    EngineDoor* door = nullptr;
    LoopbackHttpServer server;
    LoopbackHttpServer proxy;
};

// No other process of the machine can send through the door: without the engine's login, or with
// another, it is asked for one, and nothing is sent on.
TEST_F(EngineDoorTest, AClientWithoutTheDoorsLoginIsRefused) {
    door->SetPages({QUrl("http://" + own() + "/")});
    for (const QByteArray& given :
         {QByteArray(), QByteArray("Proxy-Authorization: Basic " + QByteArray("x:y").toBase64() + "\r\n"),
          "Proxy-Authorization: Basic " + (door->User() + ":").toLatin1().toBase64() + "\r\n"}) {
        const QByteArray answer = ask("GET http://" + own() + "/ HTTP/1.1\r\nHost: x\r\n" + given);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 407")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("Proxy-Authenticate: Basic")) << answer.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(get("http://" + own() + "/").contains("reached"));
    EXPECT_EQ(server.requests().size(), 1);
}

// A page from elsewhere reaches nothing on the member's machine or network, by number or by name,
// in the clear or through a tunnel, straight or through his proxy; the refusal is kept with the
// address as the request named it.
TEST_F(EngineDoorTest, APageFromElsewhereReachesNothingOnTheOwnNetwork) {
    QTcpServer six;
    const bool hasSix = six.listen(QHostAddress::LocalHostIPv6, 0);
    const QByteArray port = QByteArray::number(server.port());
    QList<QByteArray> plain = {"http://127.0.0.1:" + port + "/a",
                               "http://localhost:" + port + "/b",
                               "http://LOCALHOST.:" + port + "/c",
                               "http://127.7.7.7:" + port + "/d",
                               "http://0.0.0.0:" + port + "/e",
                               "http://10.1.2.3:" + port + "/f",
                               "http://192.168.0.1:" + port + "/g",
                               "http://169.254.1.1:" + port + "/h",
                               "http://[::ffff:127.0.0.1]:" + port + "/i",
                               "http://my.localhost:" + port + "/j"};
    QList<QByteArray> tunnels = {"127.0.0.1:" + port, "localhost:" + port, "[::1]:" + port,
                                 "172.16.0.1:" + port};
    if (hasSix) {
        plain << "http://[::1]:" + QByteArray::number(six.serverPort()) + "/k";
        tunnels << "[::1]:" + QByteArray::number(six.serverPort());
    }
    for (const bool viaProxy : {false, true}) {
        SCOPED_TRACE(viaProxy ? "through the proxy" : "straight");
        door->SetRoute(viaProxy ? QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port())
                                : QNetworkProxy(QNetworkProxy::NoProxy));
        door->SetPages({QUrl("http://remote.example/page")});
        for (const QByteArray& target : plain) {
            const quint64 serial = door->NextSerial();
            EXPECT_FALSE(get(target).contains("reached")) << target.toStdString();
            const auto refused = door->RefusedSince(serial);
            ASSERT_TRUE(refused) << target.toStdString();
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
            EXPECT_EQ(refused->address, QString::fromLatin1(target));
        }
        for (const QByteArray& authority : tunnels) {
            const quint64 serial = door->NextSerial();
            const QByteArray answer = tunnel(authority);
            EXPECT_FALSE(answer.startsWith("HTTP/1.1 200")) << authority.toStdString();
            const auto refused = door->RefusedSince(serial);
            ASSERT_TRUE(refused) << authority.toStdString();
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
            EXPECT_EQ(refused->address, QString::fromLatin1(authority));
        }
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(six.hasPendingConnections());
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// A name of the machine's own, which the door resolves itself, leads to no address on the member's
// machine either: the address checked is the one connected to.
TEST_F(EngineDoorTest, ANameResolvedToTheOwnNetworkIsRefused) {
    const QString name = QHostInfo::localHostName();
    const QList<QHostAddress> addresses = QHostInfo::fromName(name).addresses();
    if (name.isEmpty() || addresses.isEmpty() ||
        !std::all_of(addresses.begin(), addresses.end(), Http::OnOwnNetwork))
        GTEST_SKIP() << "the machine's name names no address of its own here";
    door->SetPages({QUrl("http://remote.example/page")});
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray target = "http://" + name.toLatin1() + ':' + port + "/x";
    const quint64 serial = door->NextSerial();
    EXPECT_FALSE(get(target).contains("reached"));
    const auto refused = door->RefusedSince(serial);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
    EXPECT_FALSE(tunnel(name.toLatin1() + ':' + port).startsWith("HTTP/1.1 200"));
    EXPECT_EQ(server.connectionCount(), 0);
    // What a page from elsewhere asked for says nothing of where a page of that name comes from: a
    // page of it counts as on the member's machine once its own document came from there, which he
    // asked for, and then keeps its host.
    const QUrl page("http://" + name + ":" + port + "/page");
    door->SetPages({page});
    EXPECT_FALSE(get(target).contains("reached"));
    door->SetPages({page}, page);
    EXPECT_TRUE(get("http://" + name.toLatin1() + ':' + port + "/page").contains("reached"));
    door->SetPages({page});
    EXPECT_TRUE(get(target).contains("reached"));
    EXPECT_EQ(server.requests().size(), 2);
}

// A page on the member's machine keeps its own host, and so does the load he asked for himself
// while a page from elsewhere is still shown; a page from elsewhere goes on to its own host.
TEST_F(EngineDoorTest, APageOnTheMembersMachineAndTheLoadHeAskedForReachIt) {
    const QUrl ownPage("http://" + own() + "/page");
    door->SetPages({ownPage});
    EXPECT_TRUE(get("http://" + own() + "/picture").contains("reached"));
    EXPECT_TRUE(tunnel(own()).startsWith("HTTP/1.1 200"));
    door->SetPages({QUrl("http://remote.example/"), ownPage}, ownPage);
    EXPECT_TRUE(get("http://" + own() + "/page").contains("reached"));
    EXPECT_FALSE(get("http://" + own() + "/other").contains("reached"));
    // On a name, at whichever of its addresses the page's server listens.
    const QByteArray named = "localhost:" + QByteArray::number(server.port());
    door->SetPages({QUrl("http://" + named + "/page")});
    EXPECT_TRUE(get("http://" + named + "/named").contains("reached"));
    door->SetPages({ownPage});
    door->AddPage(QUrl("http://remote.example/"));
    EXPECT_FALSE(get("http://" + own() + "/picture").contains("reached"));
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->SetPages({QUrl("http://remote.example/")});
    EXPECT_TRUE(get("http://remote.example/x").contains("proxied"));
    QStringList reached;
    for (const LoopbackHttpServer::Request& request : server.requests())
        reached << request.path();
    EXPECT_EQ(reached, QStringList({"/picture", "/page", "/named"}));
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests()[0].target, "http://remote.example/x");
}

// What the one parse refuses is never sent on, in the clear or as a tunnel.
TEST_F(EngineDoorTest, AnAddressTheParseRefusesIsNeverSent) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->SetPages({QUrl("http://remote.example/")});
    for (const QByteArray& target :
         {QByteArray("http://a!b.example/x"), QByteArray("http://me@remote.example/"),
          QByteArray("ftp://remote.example/"), QByteArray("/relative"),
          QByteArray("http://remote.example:99999/")}) {
        const quint64 serial = door->NextSerial();
        EXPECT_FALSE(get(target).contains("proxied")) << target.toStdString();
        const auto refused = door->RefusedSince(serial);
        ASSERT_TRUE(refused) << target.toStdString();
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::NoAddress);
        EXPECT_EQ(refused->address, QString::fromLatin1(target));
    }
    for (const QByteArray& authority : {QByteArray("a!b.example:443"), QByteArray("remote.example"),
                                        QByteArray("remote.example:0"), QByteArray("x@remote.example:443")}) {
        EXPECT_FALSE(tunnel(authority).startsWith("HTTP/1.1 200")) << authority.toStdString();
    }
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// While a secure page is in play nothing goes in the clear, whatever asks for it; its tunnels go on.
TEST_F(EngineDoorTest, ASecurePageLeadsToNothingInTheClear) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->SetPages({QUrl("https://secure.example/form")});
    const quint64 serial = door->NextSerial();
    EXPECT_FALSE(get("http://plain.example/answer").contains("proxied"));
    const auto refused = door->RefusedSince(serial);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, EngineDoor::Refusal::LeavesTls);
    EXPECT_EQ(refused->address, "http://plain.example/answer");
    EXPECT_EQ(proxy.connectionCount(), 0);
    // A page of the clear the member asked for himself is his choice.
    door->SetPages({QUrl("https://secure.example/form"), QUrl("http://plain.example/asked")},
                   QUrl("http://plain.example/asked"));
    EXPECT_TRUE(get("http://plain.example/asked").contains("proxied"));
    EXPECT_FALSE(get("http://plain.example/other").contains("proxied"));
    EXPECT_EQ(proxy.requests().size(), 1);
}

// The member's proxy is used whole: its name and password go with every request, a change is
// taken by the next one, and a refused login is kept as the door's refusal.
TEST_F(EngineDoorTest, TheMembersProxyIsUsedWholeAndAChangeAtOnce) {
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.header("Proxy-Authorization") != "Basic " + QByteArray("me:new").toBase64()) {
            LoopbackHttpServer::Response ask = LoopbackHttpServer::text("who?");
            ask.status = 407;
            return ask;
        }
        return LoopbackHttpServer::text("proxied");
    });
    door->SetPages({QUrl("http://remote.example/")});
    QNetworkProxy route(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port(), "me", "old");
    door->SetRoute(route);
    const quint64 serial = door->NextSerial();
    EXPECT_FALSE(get("http://remote.example/1").contains("proxied"));
    const auto refused = door->RefusedSince(serial);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, EngineDoor::Refusal::ProxyLogin);
    EXPECT_FALSE(tunnel("remote.example:443").startsWith("HTTP/1.1 200"));
    route.setPassword("new");
    door->SetRoute(route);
    EXPECT_TRUE(get("http://remote.example/2").contains("proxied"));
    QList<QByteArray> logins;
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        logins << request.header("Proxy-Authorization");
    EXPECT_EQ(logins, QList<QByteArray>({"Basic " + QByteArray("me:old").toBase64(),
                                         "Basic " + QByteArray("me:old").toBase64(),
                                         "Basic " + QByteArray("me:new").toBase64()}));
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        EXPECT_EQ(request.header("Proxy-Authorization").contains(door->Password().toLatin1()), false);
}

// A second request on a connection whose first went somewhere is never carried there unread.
TEST_F(EngineDoorTest, ASecondRequestOnTheSameConnectionIsNotCarriedUnread) {
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    QObject::connect(&host, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = host.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead,
                         [socket, &received] { received += socket->readAll(); });
    });
    const QByteArray at = "127.0.0.1:" + QByteArray::number(host.serverPort());
    door->SetPages({QUrl("http://" + at + "/")});
    const QByteArray first =
        "POST http://" + at + "/first HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n" + login();
    ask(first + "\r\nokGET http://a!b.example/ HTTP/1.1\r\nHost: a!b.example\r\n" + login(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.endsWith("ok"); }, 5000)) << received.toStdString();
    EXPECT_TRUE(received.startsWith("POST /first HTTP/1.1\r\n")) << received.toStdString();
    EXPECT_FALSE(received.contains("a!b")) << received.toStdString();
    // A body in chunks, whose end the door would have to read, is not taken.
    const QByteArray chunked =
        ask("POST http://" + at + "/chunks HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n" + login() +
            "\r\n2\r\nok\r\n0\r\n\r\n");
    EXPECT_TRUE(chunked.startsWith("HTTP/1.1 411")) << chunked.toStdString();
    EXPECT_FALSE(received.contains("/chunks")) << received.toStdString();
}

TEST(OwnNetworkTest, AddressesOnTheMembersOwnMachineOrNetwork) {
    for (const char* own : {"127.0.0.1", "127.255.0.9", "0.0.0.0", "10.0.0.1", "100.64.0.1", "169.254.9.9",
                            "172.16.0.1", "172.31.255.255", "192.168.1.1", "255.255.255.255", "::1",
                            "::", "fe80::1", "fc00::1", "fd12::1", "::ffff:127.0.0.1", "::ffff:192.168.0.1"})
        EXPECT_TRUE(Http::OnOwnNetwork(QHostAddress(QString(own)))) << own;
    for (const char* elsewhere :
         {"8.8.8.8", "172.32.0.1", "100.128.0.1", "192.169.0.1", "2001:db8::1", "::ffff:8.8.8.8", "11.0.0.1"})
        EXPECT_FALSE(Http::OnOwnNetwork(QHostAddress(QString(elsewhere)))) << elsewhere;
    for (const char* own : {"localhost", "LocalHost", "localhost.", "a.localhost", "[::1]", "127.0.0.1"})
        EXPECT_TRUE(Http::NamesOwnNetwork(own)) << own;
    for (const char* elsewhere : {"example.org", "localhost.example", "notlocalhost", "[2001:db8::1]"})
        EXPECT_FALSE(Http::NamesOwnNetwork(elsewhere)) << elsewhere;
}

} // namespace
