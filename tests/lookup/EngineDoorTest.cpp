#include "platform/EngineDoor.h"

#include "platform/HttpAddress.h"
#include "tests/lookup/DoorMachine.h"
#include "tests/support/ChallengingProxy.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/OpenFiles.h"
#include "tests/support/TrevaTest.h"
#include "transport/Http.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Public addresses no test can listen on (TEST-NET-2), which the tests' machine serves on loopback.
const QHostAddress elsewhere("198.51.100.8");
const QHostAddress machinesOwn("198.51.100.9");

// The process's resident memory in bytes.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The door alone, spoken to as the engine speaks to its proxy.
class EngineDoorTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        door = EngineDoor::Open();
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(site.listen());
        ASSERT_TRUE(proxy.listen());
        server.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("reached"); });
        site.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("site"); });
        proxy.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("proxied"); });
        door->SetRoute(QNetworkProxy(QNetworkProxy::NoProxy));
        door->Show(QUrl());
        machine = std::make_unique<DoorMachine>();
        machine->Serve(elsewhere, site.port());
    }
    void TearDown() override {
        machine.reset();
        door->SetRoute(QNetworkProxy(QNetworkProxy::NoProxy));
        door->Show(QUrl());
        TrevaTest::TearDown();
    }

    QByteArray login() const {
        return "Proxy-Authorization: Basic " + (door->User() + ':' + door->Password()).toLatin1().toBase64() +
               "\r\n";
    }

    // The host and port a target names, as its Host header says them.
    static QByteArray authority(const QByteArray& target) {
        const qsizetype start = target.indexOf("//");
        if (start < 0)
            return "x";
        const qsizetype end = target.indexOf('/', start + 2);
        return target.mid(start + 2, end < 0 ? -1 : end - start - 2);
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

    QByteArray get(const QByteArray& target, const QByteArray& more = QByteArray()) {
        return ask("GET " + target + " HTTP/1.1\r\nHost: " + authority(target) + "\r\n" + more + login());
    }
    QByteArray tunnel(const QByteArray& at) {
        return ask("CONNECT " + at + " HTTP/1.1\r\nHost: " + at + "\r\n" + login());
    }

    // What the door refused of what `send` asked, if it refused it.
    std::optional<EngineDoor::Refused> refusal(const std::function<void()>& send) {
        const quint64 serial = door->NextSerial();
        send();
        return door->RefusedSince(serial);
    }

    QByteArray own() const { return "127.0.0.1:" + QByteArray::number(server.port()); }
    QByteArray port() const { return QByteArray::number(server.port()); }

    QStringList reached(const LoopbackHttpServer& at) const {
        QStringList paths;
        for (const LoopbackHttpServer::Request& request : at.requests())
            paths << request.path();
        return paths;
    }

    EngineDoor* door = nullptr;
    LoopbackHttpServer server; // on the member's machine
    LoopbackHttpServer site;   // elsewhere
    LoopbackHttpServer proxy;
    std::unique_ptr<DoorMachine> machine;
};

// No other process of the machine can send through the door: without the engine's login, or with
// another, it is asked for one, and nothing is sent on.
TEST_F(EngineDoorTest, AClientWithoutTheDoorsLoginIsRefused) {
    door->Ask(QUrl("http://" + own() + "/"), true);
    for (const QByteArray& given :
         {QByteArray(), QByteArray("Proxy-Authorization: Basic " + QByteArray("x:y").toBase64() + "\r\n"),
          "Proxy-Authorization: Basic " + (door->User() + ":").toLatin1().toBase64() + "\r\n"}) {
        const QByteArray answer =
            ask("GET http://" + own() + "/ HTTP/1.1\r\nHost: " + own() + "\r\n" + given);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 407")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("Proxy-Authenticate: Basic")) << answer.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(get("http://" + own() + "/").contains("reached"));
    EXPECT_EQ(server.requests().size(), 1);
}

// The login is made of random bytes, every one of them: each takes every kind of value over many
// logins, not only the few that memory left unwritten holds.
TEST_F(EngineDoorTest, EveryByteOfTheLoginIsRandom) {
    QList<QByteArray> texts;
    for (int i = 0; i < 256; ++i)
        texts << QByteArray::fromBase64(EngineDoor::RandomText(),
                                        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    ASSERT_GE(texts[0].size(), 16);
    for (qsizetype at = 0; at < texts[0].size(); ++at) {
        QSet<uchar> seen;
        for (const QByteArray& text : texts) {
            ASSERT_EQ(text.size(), texts[0].size());
            seen.insert(uchar(text[at]));
        }
        // 256 random bytes take about 160 values, and a good share of them are no letters.
        EXPECT_GT(seen.size(), 100) << "byte " << at;
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](uchar c) { return c >= 0x80; }))
            << "byte " << at;
    }
}

// A page from elsewhere reaches nothing on the member's machine or network, by number or by name,
// in the clear or through a tunnel, straight or through his proxy; the refusal is kept with the
// address as the request named it.
TEST_F(EngineDoorTest, APageFromElsewhereReachesNothingOnTheOwnNetwork) {
    QTcpServer six;
    const bool hasSix = six.listen(QHostAddress::LocalHostIPv6, 0);
    // Each of them, were it connected to, reaches the server on the member's machine.
    for (const char* address :
         {"10.1.2.3", "192.168.0.1", "169.254.1.1", "100.64.1.1", "172.16.0.1", "fd12::1", "fe80::1"})
        machine->Serve(QHostAddress(QString(address)), server.port());
    QList<QByteArray> plain = {"http://127.0.0.1:" + port() + "/a",
                               "http://localhost:" + port() + "/b",
                               "http://LOCALHOST.:" + port() + "/c",
                               "http://127.7.7.7:" + port() + "/d",
                               "http://0.0.0.0:" + port() + "/e",
                               "http://10.1.2.3:" + port() + "/f",
                               "http://192.168.0.1:" + port() + "/g",
                               "http://169.254.1.1:" + port() + "/h",
                               "http://[::ffff:127.0.0.1]:" + port() + "/i",
                               "http://my.localhost:" + port() + "/j",
                               "http://100.64.1.1:" + port() + "/k",
                               "http://[fd12::1]:" + port() + "/l",
                               "http://[fe80::1]:" + port() + "/m"};
    QList<QByteArray> tunnels = {"127.0.0.1:" + port(), "localhost:" + port(), "[::1]:" + port(),
                                 "172.16.0.1:" + port(), "[fd12::1]:" + port()};
    if (hasSix) {
        plain << "http://[::1]:" + QByteArray::number(six.serverPort()) + "/n";
        tunnels << "[::1]:" + QByteArray::number(six.serverPort());
    }
    for (const bool viaProxy : {false, true}) {
        SCOPED_TRACE(viaProxy ? "through the proxy" : "straight");
        door->SetRoute(viaProxy ? QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port())
                                : QNetworkProxy(QNetworkProxy::NoProxy));
        door->Show(QUrl("http://remote.example/page"));
        for (const QByteArray& target : plain) {
            const auto refused =
                refusal([&] { EXPECT_FALSE(get(target).contains("reached")) << target.toStdString(); });
            ASSERT_TRUE(refused) << target.toStdString();
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork) << target.toStdString();
            EXPECT_EQ(refused->address, QString::fromLatin1(target));
        }
        for (const QByteArray& at : tunnels) {
            const auto refused =
                refusal([&] { EXPECT_FALSE(tunnel(at).startsWith("HTTP/1.1 200")) << at.toStdString(); });
            ASSERT_TRUE(refused) << at.toStdString();
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork) << at.toStdString();
            EXPECT_EQ(refused->address, QString::fromLatin1(at));
        }
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(six.hasPendingConnections());
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// A name is judged at each address it is connected to, in turn, for each connection anew: a name
// with an address elsewhere and one on the member's machine brings its page from elsewhere and
// nothing from his machine, and re-pointed to his machine alone it reaches nothing there. The
// member's own load of the name reaches his machine, while its page is shown.
TEST_F(EngineDoorTest, ANameIsJudgedAtEachAddressItIsConnectedTo) {
    const QByteArray at = "evil.test:" + port();
    door->Show(QUrl("http://" + at + "/page"));
    machine->Name("evil.test", {elsewhere, QHostAddress("127.0.0.1")});
    EXPECT_TRUE(get("http://" + at + "/first").contains("site"));
    machine->Name("evil.test", {QHostAddress("127.0.0.1"), elsewhere});
    EXPECT_TRUE(get("http://" + at + "/second").contains("site"));
    EXPECT_TRUE(tunnel(at).startsWith("HTTP/1.1 200"));
    machine->Serve(QHostAddress("10.9.8.7"), server.port());
    for (const QList<QHostAddress>& own :
         {QList<QHostAddress>{QHostAddress("127.0.0.1")}, QList<QHostAddress>{QHostAddress("10.9.8.7")},
          QList<QHostAddress>{QHostAddress("127.0.0.1"), QHostAddress("10.9.8.7")}}) {
        machine->Name("evil.test", own);
        const auto refused =
            refusal([&] { EXPECT_FALSE(get("http://" + at + "/secret").contains("reached")); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
        EXPECT_FALSE(tunnel(at).startsWith("HTTP/1.1 200"));
    }
    EXPECT_EQ(server.connectionCount(), 0);
    // The member asks for the name himself, then the page he left is shown again.
    machine->Name("evil.test", {QHostAddress("127.0.0.1")});
    door->Ask(QUrl("http://" + at + "/mine"), true);
    EXPECT_TRUE(get("http://" + at + "/mine").contains("reached"));
    door->Show(QUrl("http://" + at + "/mine"));
    EXPECT_TRUE(get("http://" + at + "/picture").contains("reached"));
    door->Show(QUrl("http://remote.example/"));
    EXPECT_FALSE(get("http://" + at + "/later").contains("reached"));
    // His own load of the name that came from elsewhere is a page from elsewhere: re-pointed to his
    // machine, its name reaches nothing there.
    machine->Name("evil.test", {elsewhere});
    door->Ask(QUrl("http://" + at + "/row"), true);
    EXPECT_TRUE(get("http://" + at + "/row").contains("site"));
    door->Show(QUrl("http://" + at + "/row"));
    machine->Name("evil.test", {QHostAddress("127.0.0.1")});
    EXPECT_FALSE(get("http://" + at + "/rebound").contains("reached"));
    EXPECT_EQ(reached(server), QStringList({"/mine", "/picture"}));
    EXPECT_EQ(reached(site), QStringList({"/first", "/second", "/row"}));
}

// Through the member's proxy the door resolves every name itself, as his proxy would: a name of his
// machine or network, or one with any address there, is refused; one elsewhere goes to the proxy, and
// so does one the door cannot resolve, which only the proxy's network knows.
TEST_F(EngineDoorTest, ThroughTheProxyTheDoorResolvesEveryNameItself) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->Show(QUrl("http://remote.example/page"));
    machine->Name("vm", {QHostAddress("127.0.0.1")});
    machine->Name("two.example", {elsewhere, QHostAddress("10.1.2.3")});
    machine->Name("public.example", {elsewhere});
    machine->Name("intranet.example", {});
    for (const char* name : {"vm", "two.example"}) {
        SCOPED_TRACE(name);
        const QByteArray at = QByteArray(name) + ':' + port();
        const auto refused = refusal([&] { EXPECT_FALSE(get("http://" + at + "/x").contains("proxied")); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
        EXPECT_FALSE(tunnel(at).startsWith("HTTP/1.1 200"));
    }
    EXPECT_EQ(proxy.connectionCount(), 0);
    EXPECT_TRUE(get("http://public.example/p").contains("proxied"));
    EXPECT_TRUE(get("http://intranet.example/i").contains("proxied"));
    // The member's own load of such a name goes to his proxy, which reaches what he asked for.
    door->Ask(QUrl("http://vm:" + port() + "/mine"), true);
    EXPECT_TRUE(get("http://vm:" + port() + "/mine").contains("proxied"));
    QStringList asked;
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        asked << QString::fromLatin1(request.target);
    EXPECT_EQ(asked, QStringList({"http://public.example/p", "http://intranet.example/i",
                                  "http://vm:" + QString::fromLatin1(port()) + "/mine"}));
    EXPECT_EQ(server.connectionCount(), 0);
}

// Every address of the machine's own interfaces is the member's machine, whatever its range, IPv4
// and IPv6, by number or by name.
TEST_F(EngineDoorTest, TheMachinesOwnAddressesAreHisWhateverTheirRange) {
    const QHostAddress sixOwn("2001:db8::9");
    for (const QHostAddress& address : {machinesOwn, sixOwn}) {
        machine->AddInterface(address);
        machine->Serve(address, server.port());
    }
    machine->Name("mine.test", {machinesOwn});
    door->Show(QUrl("http://remote.example/page"));
    for (const QByteArray& target :
         {"http://198.51.100.9:" + port() + "/a", "http://[2001:db8::9]:" + port() + "/b",
          "http://[::ffff:198.51.100.9]:" + port() + "/c", "http://mine.test:" + port() + "/d"}) {
        const auto refused =
            refusal([&] { EXPECT_FALSE(get(target).contains("reached")) << target.toStdString(); });
        ASSERT_TRUE(refused) << target.toStdString();
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::OwnNetwork);
    }
    EXPECT_FALSE(tunnel("198.51.100.9:" + port()).startsWith("HTTP/1.1 200"));
    EXPECT_EQ(server.connectionCount(), 0);
    door->Ask(QUrl("http://198.51.100.9:" + port() + "/mine"), true);
    EXPECT_TRUE(get("http://198.51.100.9:" + port() + "/mine").contains("reached"));
}

// The member's own load reaches its host and port, a redirect within them too, and its page, while
// shown, reaches them; nothing else on his machine, no other port or name of it, and nothing once
// another page is shown.
TEST_F(EngineDoorTest, TheMembersOwnLoadReachesItsHostAndPortWhileItsPageIsShown) {
    LoopbackHttpServer other;
    ASSERT_TRUE(other.listen());
    other.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("reached"); });
    const QByteArray otherPort = "http://127.0.0.1:" + QByteArray::number(other.port());
    door->Show(QUrl("http://remote.example/"));
    door->Ask(QUrl("http://" + own() + "/start"), true);
    EXPECT_TRUE(get("http://" + own() + "/start").contains("reached"));
    EXPECT_TRUE(get("http://" + own() + "/index.html").contains("reached"));
    EXPECT_TRUE(tunnel(own()).startsWith("HTTP/1.1 200"));
    EXPECT_FALSE(get(otherPort + "/port").contains("reached"));
    EXPECT_FALSE(get("http://localhost:" + port() + "/name").contains("reached"));
    door->Show(QUrl("http://" + own() + "/index.html"));
    EXPECT_TRUE(get("http://" + own() + "/picture").contains("reached"));
    // A step elsewhere: his page is shown until the next one is.
    door->Ask(QUrl("http://remote.example/next"), false);
    EXPECT_TRUE(get("http://" + own() + "/still").contains("reached"));
    door->Show(QUrl("http://remote.example/next"));
    EXPECT_FALSE(get("http://" + own() + "/after").contains("reached"));
    // A load of his machine he did not choose (a step to where a page led) reaches nothing there.
    door->Ask(QUrl("http://" + own() + "/led"), false);
    EXPECT_FALSE(get("http://" + own() + "/led").contains("reached"));
    door->Show(QUrl());
    EXPECT_FALSE(get("http://" + own() + "/none").contains("reached"));
    EXPECT_EQ(reached(server), QStringList({"/start", "/index.html", "/picture", "/still"}));
    EXPECT_EQ(other.connectionCount(), 0);
}

// What the one parse refuses is never sent on, in the clear or as a tunnel.
TEST_F(EngineDoorTest, AnAddressTheParseRefusesIsNeverSent) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->Show(QUrl("http://remote.example/"));
    for (const QByteArray& target :
         {QByteArray("http://a!b.example/x"), QByteArray("http://me@remote.example/"),
          QByteArray("ftp://remote.example/"), QByteArray("/relative"),
          QByteArray("http://remote.example:99999/")}) {
        const auto refused =
            refusal([&] { EXPECT_FALSE(get(target).contains("proxied")) << target.toStdString(); });
        ASSERT_TRUE(refused) << target.toStdString();
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::NoAddress);
        EXPECT_EQ(refused->address, QString::fromLatin1(target));
    }
    for (const QByteArray& at : {QByteArray("a!b.example:443"), QByteArray("remote.example"),
                                 QByteArray("remote.example:0"), QByteArray("x@remote.example:443")}) {
        EXPECT_FALSE(tunnel(at).startsWith("HTTP/1.1 200")) << at.toStdString();
    }
    EXPECT_EQ(proxy.connectionCount(), 0);
}

// Nothing goes in the clear while a secure page leads: the page shown, or the load the member asked
// for until its page is shown. His own load in the clear after a secure page leads itself, its
// redirects within its host too.
TEST_F(EngineDoorTest, TheSecurityOfThePageThatLeadsDecidesWhatGoesInTheClear) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->Show(QUrl("https://secure.example/form"));
    const auto refused =
        refusal([&] { EXPECT_FALSE(get("http://plain.example/answer").contains("proxied")); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, EngineDoor::Refusal::LeavesTls);
    EXPECT_EQ(refused->address, "http://plain.example/answer");
    EXPECT_EQ(proxy.connectionCount(), 0);
    EXPECT_TRUE(tunnel("secure.example:443").startsWith("HTTP/1.1 200"));
    door->Ask(QUrl("http://plain.example/start"), true);
    EXPECT_TRUE(get("http://plain.example/start").contains("proxied"));
    EXPECT_TRUE(get("http://plain.example/index.html").contains("proxied"));
    door->Show(QUrl("http://plain.example/index.html"));
    EXPECT_TRUE(get("http://plain.example/picture").contains("proxied"));
    door->Show(QUrl("https://secure.example/form"));
    EXPECT_FALSE(get("http://plain.example/again").contains("proxied"));
    // His secure load leads until its page is shown: its redirect to the clear goes nowhere.
    door->Show(QUrl("http://plain.example/index.html"));
    door->Ask(QUrl("https://secure.example/down"), true);
    EXPECT_FALSE(get("http://plain.example/down").contains("proxied"));
    QStringList asked;
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        if (request.method != "CONNECT")
            asked << request.path();
    EXPECT_EQ(asked, QStringList({"/start", "/index.html", "/picture"}));
}

// The member's proxy is used whole: in the clear his name and password go with every request as
// the transport sends them (ISO 8859-1, and only both together); a tunnel is opened as the transport's
// socket road opens one; a refusal of his login is kept as the door's; a change is taken by the next
// request.
TEST_F(EngineDoorTest, TheMembersProxyIsUsedWholeAndAChangeAtOnce) {
    const QString name = QString::fromUtf8("Jürgen");
    const QString password = QString::fromUtf8("Kennwort§");
    ChallengingProxy basic(ChallengingProxy::Scheme::Basic, name, password);
    ASSERT_TRUE(basic.listen());
    basic.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("page " + request.path().toLatin1());
    });
    QNetworkProxy route(QNetworkProxy::HttpProxy, "127.0.0.1", basic.port(), name, password);
    door->SetRoute(route);
    door->Show(QUrl("http://remote.example/"));
    EXPECT_TRUE(get("http://remote.example/1").contains("page /1"));
    ASSERT_FALSE(basic.asked().isEmpty());
    EXPECT_EQ(basic.asked()[0].login, "Basic " + Http::EncodeBase64(name + ':' + password).toLatin1());
    const QByteArray opened = tunnel("remote.example:80");
    EXPECT_TRUE(opened.startsWith("HTTP/1.1 200")) << opened.toStdString();
    // His name alone is no login.
    route.setPassword(QString());
    door->SetRoute(route);
    const qsizetype before = basic.asked().size();
    const auto nameAlone = refusal([&] { EXPECT_FALSE(get("http://remote.example/2").contains("page")); });
    ASSERT_TRUE(nameAlone);
    EXPECT_EQ(nameAlone->refusal, EngineDoor::Refusal::ProxyLogin);
    ASSERT_GT(basic.asked().size(), before);
    EXPECT_EQ(basic.asked()[before].login, "");
    route.setPassword("wrong");
    door->SetRoute(route);
    for (const bool inTunnel : {false, true}) {
        const auto refused = refusal([&] {
            EXPECT_FALSE(inTunnel ? tunnel("remote.example:443").startsWith("HTTP/1.1 200")
                                  : get("http://remote.example/3").contains("page"));
        });
        ASSERT_TRUE(refused) << inTunnel;
        EXPECT_EQ(refused->refusal, EngineDoor::Refusal::ProxyLogin) << inTunnel;
    }
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    EXPECT_TRUE(get("http://remote.example/4").contains("proxied"));
    EXPECT_EQ(basic.admitted(), QStringList({"GET http://remote.example/1", "CONNECT remote.example:80"}));
    for (const ChallengingProxy::Asked& asked : basic.asked())
        EXPECT_FALSE(asked.login.contains(door->Password().toLatin1()));
}

// A proxy that asks for Digest or NTLM is answered on every road: a tunnel at once, a request in the
// clear through a tunnel, sent again whole, and every later one likewise. A wrong password is told, and
// the proxy is asked no more.
TEST_F(EngineDoorTest, ADigestOrNtlmProxyIsAnsweredOnEveryRoad) {
    machine.reset();
    machine = std::make_unique<DoorMachine>(0, 3000);
    for (const ChallengingProxy::Scheme scheme :
         {ChallengingProxy::Scheme::Digest, ChallengingProxy::Scheme::Ntlm}) {
        SCOPED_TRACE(int(scheme));
        ChallengingProxy challenging(scheme, "me", "secret");
        ASSERT_TRUE(challenging.listen());
        challenging.setHandler([](const LoopbackHttpServer::Request& request) {
            return LoopbackHttpServer::text(request.method + " " + request.path().toLatin1() + " " +
                                            request.body);
        });
        door->SetRoute(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", challenging.port(), "me", "secret"));
        door->Show(QUrl("http://remote.example/"));
        const QByteArray posted = ask("POST http://remote.example/form HTTP/1.1\r\nHost: remote.example\r\n"
                                      "Content-Length: 6\r\n" +
                                      login() + "\r\nq=word");
        EXPECT_TRUE(posted.endsWith("POST /form q=word")) << posted.toStdString();
        EXPECT_TRUE(get("http://remote.example/next").endsWith("GET /next "));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, door->Port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write("CONNECT remote.example:443 HTTP/1.1\r\nHost: remote.example:443\r\n" + login() +
                     "\r\n");
        QByteArray answer;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client.readAll();
                return answer.contains("\r\n\r\n");
            },
            5000));
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
        client.write("GET /inside HTTP/1.1\r\nHost: remote.example\r\n\r\n");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client.readAll();
                return answer.endsWith("GET /inside ");
            },
            5000))
            << answer.toStdString();
        EXPECT_EQ(challenging.admitted(),
                  QStringList({"CONNECT remote.example:80", "CONNECT remote.example:80",
                               "CONNECT remote.example:443"}));
        // A wrong password is told: as one where Qt tells it, as a tunnel that did not open where it
        // begins the login again and again.
        door->SetRoute(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", challenging.port(), "me", "wrong"));
        const auto refused = refusal([&] {
            EXPECT_FALSE(
                ask("GET http://remote.example/wrong HTTP/1.1\r\nHost: remote.example\r\n" + login(), 10000)
                    .contains("GET"));
        });
        ASSERT_TRUE(refused);
        if (scheme == ChallengingProxy::Scheme::Digest) {
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::ProxyLogin);
        } else {
            EXPECT_EQ(refused->refusal, EngineDoor::Refusal::Unreached);
        }
        const qsizetype asked = challenging.asked().size();
        EXPECT_FALSE(QTest::qWaitFor([&] { return challenging.asked().size() > asked + 2; }, 1000))
            << challenging.asked().size() - asked;
    }
}

// A login the door cannot give (a way no client speaks, or Digest in the clear from a proxy that
// opens no tunnel) is told by that cause, never as a wrong password; nothing is let through.
TEST_F(EngineDoorTest, AProxyLoginTheDoorCannotGiveIsToldByItsCause) {
    ChallengingProxy unknown(ChallengingProxy::Scheme::Unknown, "me", "secret");
    ChallengingProxy closed(ChallengingProxy::Scheme::Digest, "me", "secret");
    closed.setTunnels(false);
    for (ChallengingProxy* challenging : {&unknown, &closed}) {
        ASSERT_TRUE(challenging->listen());
        door->SetRoute(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", challenging->port(), "me", "secret"));
        door->Show(QUrl("http://remote.example/"));
        const auto plain = refusal([&] { EXPECT_FALSE(get("http://remote.example/p").contains("200 OK")); });
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->refusal, EngineDoor::Refusal::ProxyScheme);
        if (challenging == &unknown) {
            const auto tunnelled =
                refusal([&] { EXPECT_FALSE(tunnel("remote.example:443").startsWith("HTTP/1.1 200")); });
            ASSERT_TRUE(tunnelled);
            EXPECT_EQ(tunnelled->refusal, EngineDoor::Refusal::ProxyScheme);
        }
    }
    EXPECT_TRUE(unknown.admitted().isEmpty());
    EXPECT_EQ(closed.admitted(), QStringList({"CONNECT remote.example:80"}));
}

// A proxy setting that names no proxy that can be reached sends nothing anywhere, not even through
// the proxy used before.
TEST_F(EngineDoorTest, ASettingThatNamesNoProxySendsNothingAnywhere) {
    door->SetRoute(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    door->Show(QUrl("http://remote.example/"));
    EXPECT_TRUE(get("http://remote.example/before").contains("proxied"));
    door->SetRoute(std::nullopt);
    const auto refused =
        refusal([&] { EXPECT_FALSE(get("http://remote.example/after").contains("proxied")); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, EngineDoor::Refusal::Unreached);
    EXPECT_FALSE(tunnel("remote.example:443").startsWith("HTTP/1.1 200"));
    EXPECT_EQ(proxy.requests().size(), 1);
}

// A request goes on only in the one framing the door read: not with two lengths, a Host other than
// the host it goes to, two Hosts or none, a CR that ends no line, or a body in chunks.
TEST_F(EngineDoorTest, ARequestIsCarriedOnlyInTheOneFramingItRead) {
    door->Ask(QUrl("http://" + own() + "/"), true);
    const QByteArray target = "POST http://" + own() + "/form HTTP/1.1\r\n";
    const QByteArray host = "Host: " + own() + "\r\n";
    const struct {
        const char* name;
        QByteArray head;
        bool carried;
    } cases[] = {
        {"one length", target + host + "Content-Length: 2\r\n", true},
        {"the same length twice", target + host + "Content-Length: 2\r\nContent-Length: 2\r\n", true},
        {"two lengths", target + host + "Content-Length: 2\r\nContent-Length: 20\r\n", false},
        {"two lengths in one", target + host + "Content-Length: 2, 20\r\n", false},
        {"a length that is none", target + host + "Content-Length: +2\r\n", false},
        {"another host", target + "Host: elsewhere.example\r\nContent-Length: 2\r\n", false},
        {"another host at the same port",
         target + "Host: elsewhere.example:" + port() + "\r\nContent-Length: 2\r\n", false},
        {"another port", target + "Host: 127.0.0.1:1\r\nContent-Length: 2\r\n", false},
        {"two hosts", target + host + host + "Content-Length: 2\r\n", false},
        {"no host", target + "Content-Length: 2\r\n", false},
        {"a lone CR", target + host + "Content-Length: 2\rTransfer-Encoding: chunked\r\n", false},
        {"a lone CR in a name", target + host + "X-\rA: b\r\nContent-Length: 2\r\n", false},
        {"a body in chunks", target + host + "Transfer-Encoding: chunked\r\n", false},
    };
    for (const auto& framing : cases) {
        SCOPED_TRACE(framing.name);
        const qsizetype before = server.requests().size();
        const QByteArray answer = ask(framing.head + login() + "\r\nok");
        EXPECT_EQ(answer.contains("reached"), framing.carried) << answer.toStdString();
        EXPECT_EQ(server.requests().size(), before + (framing.carried ? 1 : 0));
        if (!framing.carried) {
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 400") || answer.startsWith("HTTP/1.1 411"))
                << answer.toStdString();
        }
    }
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
    door->Ask(QUrl("http://" + at + "/"), true);
    const QByteArray first =
        "POST http://" + at + "/first HTTP/1.1\r\nHost: " + at + "\r\nContent-Length: 2\r\n" + login();
    ask(first + "\r\nokGET http://a!b.example/ HTTP/1.1\r\nHost: a!b.example\r\n" + login(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.endsWith("ok"); }, 5000)) << received.toStdString();
    EXPECT_TRUE(received.startsWith("POST /first HTTP/1.1\r\n")) << received.toStdString();
    EXPECT_FALSE(received.contains("a!b")) << received.toStdString();
}

// Every answer the door hands the engine says that its connection ends with it, and the connection
// ends there, whatever the server says of its own and keeps open: the engine's next request goes on
// a new connection, never into one the server holds.
TEST_F(EngineDoorTest, EveryAnswerEndsItsConnection) {
    QByteArray answer;
    bool closes = false;
    QTcpServer keeper;
    ASSERT_TRUE(keeper.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&keeper, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = keeper.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &answer, &closes] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write(answer);
            // The server keeps its connection, as one that ignores "Connection: close" does.
            if (closes)
                socket->disconnectFromHost();
        });
    });
    const QByteArray at = "127.0.0.1:" + QByteArray::number(keeper.serverPort());
    door->Ask(QUrl("http://" + at + "/"), true);
    const QByteArray next = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnext";
    const struct {
        const char* name;
        QByteArray method;
        QByteArray sent;
        QByteArray handed; // what the engine gets after the head
        bool closes;
    } cases[] = {
        {"a length", "GET",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: keep-alive\r\nKeep-Alive: "
         "timeout=60\r\n\r\nbody" +
             next,
         "body", false},
        {"chunks", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: "
         "Keep-Alive\r\n\r\n4\r\nbody\r\n0\r\n\r\n" +
             next,
         "4\r\nbody\r\n0\r\n\r\n", false},
        {"chunks with a trailer", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;x=y\r\nab\r\n0\r\nT: v\r\n\r\n" + next,
         "2;x=y\r\nab\r\n0\r\nT: v\r\n\r\n", false},
        {"an empty length", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n" + next, "", false},
        {"HEAD", "HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + next, "", false},
        {"no content", "GET", "HTTP/1.1 204 No Content\r\n\r\n" + next, "", false},
        {"not modified", "GET", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n" + next, "", false},
        {"continue first", "GET",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" + next, "ok", false},
        {"until closed", "GET", "HTTP/1.1 200 OK\r\n\r\nall of it", "all of it", true},
    };
    for (const auto& reply : cases) {
        SCOPED_TRACE(reply.name);
        answer = reply.sent;
        closes = reply.closes;
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, door->Port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(reply.method + " http://" + at + "/ HTTP/1.1\r\nHost: " + at + "\r\n" + login() +
                     "\r\n");
        QByteArray got;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                got += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState;
            },
            5000))
            << got.toStdString();
        got += client.readAll();
        EXPECT_TRUE(got.endsWith("\r\n\r\n" + reply.handed)) << got.toStdString();
        const QByteArray heads = got.left(got.size() - reply.handed.size());
        const QByteArray last = heads.mid(heads.lastIndexOf("HTTP/1.1 "));
        EXPECT_EQ(last.count("Connection: close"), 1) << got.toStdString();
        EXPECT_FALSE(got.toLower().contains("keep-alive")) << got.toStdString();
        EXPECT_FALSE(got.contains("next")) << got.toStdString();
    }
}

// A connection that gives no request head within seconds is closed: nobody holds the door.
TEST_F(EngineDoorTest, AConnectionWithoutAHeadIsClosedWithinSeconds) {
    machine.reset();
    machine = std::make_unique<DoorMachine>(1000);
    for (const QByteArray& sent :
         {QByteArray(), QByteArray("GET http://remote.example/ HTTP/1.1\r\nHost: remote.example\r\n")}) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, door->Port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(sent);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 10000))
            << sent.toStdString();
    }
}

// Clients that connect and say nothing, a thousand of them, keep nobody out: the door keeps a few of
// them at most, and the next request goes through.
TEST_F(EngineDoorTest, IdleConnectionsKeepNoneOfTheEngineOut) {
    // Nobody is closed for keeping his head back meanwhile.
    machine.reset();
    machine = std::make_unique<DoorMachine>(600000);
    door->Ask(QUrl("http://" + own() + "/"), true);
    const int filesBefore = OpenFiles();
    // The process may open the test's own sockets and a few hundred more files meanwhile: a door that
    // held every idle connection would run out of them.
    const OpenFileLimit limit(filesBefore + 1000 + 300);
    ASSERT_TRUE(limit.Set());
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto closedByTheDoor = [&] {
        return int(std::count_if(idle.begin(), idle.end(), [](const std::unique_ptr<QTcpSocket>& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        }));
    };
    // In bursts as the system's queue of connections takes them; the door closes all but the last few.
    while (idle.size() < 1000) {
        for (int i = 0; i < 50; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, door->Port());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return closedByTheDoor() >= int(idle.size()) - 64; }, 10000))
            << closedByTheDoor() << " of " << idle.size();
    }
    // The door holds no more than a few of them open (the test's own sockets are counted apart).
    EXPECT_LT(OpenFiles() - filesBefore - (1000 - int(closedByTheDoor())), 200);
    EXPECT_TRUE(get("http://" + own() + "/next").contains("reached"));
    QFile file(QDir(programDir()).filePath("opened"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

// The connections the door carries are bounded: those beyond are refused at once, and once some
// end, the next is carried again.
TEST_F(EngineDoorTest, TheConnectionsCarriedAreBounded) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    std::vector<QPointer<QTcpSocket>> held;
    QObject::connect(&holder, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = holder.nextPendingConnection())
            held.emplace_back(socket);
    });
    const QByteArray at = "127.0.0.1:" + QByteArray::number(holder.serverPort());
    door->Ask(QUrl("http://" + at + "/"), true);
    constexpr int asked = 400;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QByteArray> answers(asked);
    const auto settled = [&] {
        int done = 0;
        for (size_t i = 0; i < clients.size(); ++i) {
            answers[i] += clients[i]->readAll();
            done += answers[i].startsWith("HTTP/1.1 200") ||
                    clients[i]->state() == QAbstractSocket::UnconnectedState;
        }
        return done;
    };
    // A few dozen at a time, as the engine opens them.
    for (int i = 0; i < asked; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, door->Port());
        clients.back()->write("CONNECT " + at + " HTTP/1.1\r\nHost: " + at + "\r\n" + login() + "\r\n");
        if (clients.size() % 25 == 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled() == int(clients.size()); }, 10000))
                << settled();
        }
    }
    const auto established = std::count_if(answers.begin(), answers.end(),
                                           [](const QByteArray& a) { return a.startsWith("HTTP/1.1 200"); });
    EXPECT_GE(established, 100);
    EXPECT_LT(established, asked);
    for (auto& client : clients)
        client->abort();
    EXPECT_TRUE(tunnel(at).startsWith("HTTP/1.1 200"));
}

// Neither side is read faster than the other takes what is read: a server that sends a gigabyte to
// an engine that does not read, an engine that sends one to a server that does not read, in the
// clear and through a tunnel, grow the program by a few megabytes, and what is read goes on.
TEST_F(EngineDoorTest, NeitherSideIsReadFasterThanTheOtherTakesIt) {
    constexpr qint64 gigabyte = qint64(1) << 30;
    constexpr qint64 block = 1 << 20;
    const QByteArray zeros(block, 'x');
    QTcpServer far;
    ASSERT_TRUE(far.listen(QHostAddress::LocalHost, 0));
    const QByteArray at = "127.0.0.1:" + QByteArray::number(far.serverPort());
    door->Ask(QUrl("http://" + at + "/"), true);
    enum class Road { Download, Tunnel, Upload };
    for (const Road road : {Road::Download, Road::Tunnel, Road::Upload}) {
        SCOPED_TRACE(int(road));
        QPointer<QTcpSocket> remote;
        QObject::connect(&far, &QTcpServer::newConnection, &far,
                         [&] { remote = far.nextPendingConnection(); });
        QTcpSocket client;
        client.setReadBufferSize(64 * 1024);
        client.connectToHost(QHostAddress::LocalHost, door->Port());
        ASSERT_TRUE(client.waitForConnected(5000));
        if (road == Road::Tunnel)
            client.write("CONNECT " + at + " HTTP/1.1\r\nHost: " + at + "\r\n" + login() + "\r\n");
        else if (road == Road::Download)
            client.write("GET http://" + at + "/big HTTP/1.1\r\nHost: " + at + "\r\n" + login() + "\r\n");
        else
            client.write("POST http://" + at + "/big HTTP/1.1\r\nHost: " + at +
                         "\r\nContent-Length: " + QByteArray::number(gigabyte) + "\r\n" + login() + "\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !remote.isNull(); }, 5000));
        QTcpSocket* sender = road == Road::Upload ? &client : remote.data();
        QTcpSocket* reader = road == Road::Upload ? remote.data() : &client;
        reader->setReadBufferSize(64 * 1024);
        if (road == Road::Download)
            sender->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(gigabyte) + "\r\n\r\n");
        qint64 written = 0;
        const auto push = [&] {
            while (written < gigabyte && sender->bytesToWrite() < 4 * block) {
                sender->write(zeros);
                written += block;
            }
            return written - sender->bytesToWrite();
        };
        QObject guard;
        QObject::connect(sender, &QTcpSocket::bytesWritten, &guard, [&] { push(); });
        const qint64 before = residentBytes();
        push();
        // Waited for in vain when the door waits for the reader: what it took never reaches 200 MB.
        EXPECT_FALSE(QTest::qWaitFor([&] { return push() >= 200 * block; }, 5000)) << push();
        EXPECT_LT(residentBytes() - before, 100 * block) << push();
        // What the reader reads goes on.
        const qint64 taken = push();
        qint64 read = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                while (reader->bytesAvailable() > 0)
                    read += reader->read(block).size();
                return read >= 8 * block;
            },
            20000))
            << read;
        EXPECT_GT(push(), taken);
        EXPECT_LT(residentBytes() - before, 100 * block) << push();
        QObject::disconnect(&far, &QTcpServer::newConnection, &far, nullptr);
        client.abort();
        if (remote)
            remote->abort();
    }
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
