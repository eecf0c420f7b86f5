#include "lookup/MiniBrowser.h"

#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/BrowserControl.h"
#include "platform/EngineDoor.h"
#include "tests/lookup/DoorMachine.h"
#include "tests/lookup/LinkBrowserDriver.h"
#include "tests/support/ChallengingProxy.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/OpenFiles.h"
#include "tests/support/TrevaTest.h"
#include "transport/Http.h"
#include "transport/ProxySettings.h"

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace LinkBrowserDriver;

// Pages of a name only the member's proxy reaches, as pages from elsewhere come, and what they ask
// of the member's own machine: everything the engine sends passes the program's door.
class LinkBrowserDoorTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ASSERT_TRUE(proxy.listen());
        ASSERT_TRUE(listener.listen());
        listener.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("mine"); });
        hasSix = six.listen(QHostAddress::LocalHostIPv6, 0);
        ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
        useProxy("127.0.0.1", QString::number(proxy.port()));
    }

    QDomElement entries(const QStringList& addresses) { return siteEntries(docs, addresses); }

    QByteArray own() const { return "127.0.0.1:" + QByteArray::number(listener.port()); }

    // The addresses on the member's machine and network a page asks for, by number and by name.
    QList<QByteArray> ownOrigins() const {
        const QByteArray port = QByteArray::number(listener.port());
        QList<QByteArray> origins = {"http://127.0.0.1:" + port, "http://localhost:" + port,
                                     "http://10.0.0.1:" + port};
        if (hasSix)
            origins << "http://[::1]:" + QByteArray::number(six.serverPort());
        return origins;
    }

    // What the proxy was asked for on the member's machine or network, or at the refused host.
    QStringList ownRequests() const {
        QStringList asked;
        for (const LoopbackHttpServer::Request& request : proxy.requests()) {
            const QString target = QString::fromLatin1(request.target);
            if (!target.contains(".example") || target.contains("a!b") || target.contains("a%21b"))
                asked << QString::fromLatin1(request.method) + ' ' + target;
        }
        return asked;
    }

    // Nothing of the page reached the member's machine.
    void expectNothingReached() {
        EXPECT_EQ(listener.connectionCount(), 0);
        EXPECT_FALSE(six.hasPendingConnections());
        EXPECT_FALSE(udp.hasPendingDatagrams());
        EXPECT_TRUE(ownRequests().isEmpty()) << ownRequests().join(' ').toStdString();
    }

    static bool titled(MiniBrowser& dialog, const QString& title, int milliseconds = 15000) {
        return QTest::qWaitFor([&] { return runInPage(dialog, "document.title").toString() == title; },
                               milliseconds);
    }

    LoopbackHttpServer proxy;
    LoopbackHttpServer listener;
    QTcpServer six;
    bool hasSix = false;
    QUdpSocket udp;
    QList<QDomDocument> docs;
};

// Pictures, fetch, XHR and a frame each redirected, once or twice, to an address the parse refuses
// or to the member's own machine: over several loads, none is sent there.
TEST_F(LinkBrowserDoorTest, RedirectedRequestsToARefusedAddressAreNeverSent) {
    const QList<QByteArray> refused = {"http://a!b.example/x", "http://" + own() + "/x",
                                       "http://localhost:" + QByteArray::number(listener.port()) + "/x"};
    QByteArray page =
        "<body>page<script>var left = 0; function one() { if (--left == 0) document.title = 'done'; }";
    for (int target = 0; target < refused.size(); ++target) {
        for (const char* hops : {"1", "2"}) {
            const QByteArray path = "/hop" + QByteArray(hops) + "/" + QByteArray::number(target);
            page += "left += 3;"
                    "var i = new Image(); i.onload = i.onerror = one; i.src = '" +
                    path +
                    "/img?' + Date.now();"
                    "fetch('" +
                    path +
                    "/fetch?' + Date.now()).then(one, one);"
                    "var x = new XMLHttpRequest(); x.onloadend = one; x.open('GET', '" +
                    path +
                    "/xhr?' + Date.now());"
                    "x.send();"
                    "var f = document.createElement('iframe'); f.src = '" +
                    path +
                    "/frame?' + Date.now();"
                    "document.body.appendChild(f);";
        }
    }
    page += "</script></body>";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        const QString path = request.path();
        if (path.startsWith("/hop2/"))
            return LoopbackHttpServer::redirect(302, ("/hop1/" + path.mid(6)).toLatin1());
        if (path.startsWith("/hop1/"))
            return LoopbackHttpServer::redirect(302, refused[path.section('/', 2, 2).toInt()]);
        return LoopbackHttpServer::text(page);
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://site.example/page"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "page");
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        if (load > 0) {
            QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
            waitForPage(dialog);
        }
        EXPECT_TRUE(titled(dialog, "done"))
            << runInPage(dialog, "document.title + ' ' + left").toString().toStdString();
        // A frame that did not load tells its page nothing: the last hop its redirects reach is asked.
        const auto lastHops = [&](const QString& kind) {
            return std::count_if(proxy.requests().begin(), proxy.requests().end(),
                                 [&](const LoopbackHttpServer::Request& r) {
                                     return r.path().startsWith("/hop1/") && r.path().endsWith(kind);
                                 });
        };
        const auto each = (load + 1) * 2 * refused.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lastHops("/frame") >= each; }, 10000)) << lastHops("/frame");
        for (const char* kind : {"/img", "/fetch", "/xhr"})
            EXPECT_GE(lastHops(kind), each) << kind;
    }
    expectNothingReached();
}

// A page from elsewhere reaches nothing on the member's machine or network: not by its pictures, a
// fetch that posts, a WebSocket, WebRTC's relay over TCP, nor a WebTransport datagram.
TEST_F(LinkBrowserDoorTest, APageFromElsewhereReachesNothingOnTheMembersMachine) {
    QByteArray page =
        "<body>remote<script>var left = 0; function one() { if (--left == 0) document.title = 'done'; }";
    for (const QByteArray& origin : ownOrigins()) {
        const QByteArray ws = "ws" + origin.mid(4);
        page += "left += 3;"
                "var i = new Image(); i.onload = i.onerror = one; i.src = '" +
                origin +
                "/picture';"
                "fetch('" +
                origin +
                "/post', {method: 'POST', body: 'secret', mode: 'no-cors'}).then(one, one);"
                "var s = new WebSocket('" +
                ws + "/socket'); s.onopen = s.onerror = one;";
    }
    const QByteArray port = QByteArray::number(listener.port());
    page += "left += 2;"
            "var pc = new RTCPeerConnection({iceTransportPolicy: 'relay', iceServers: [{urls: ["
            "'turn:127.0.0.1:" +
            port + "?transport=tcp', 'turn:localhost:" + port +
            "?transport=tcp'],"
            " username: 'u', credential: 'p'}]});"
            "pc.createDataChannel('x');"
            "pc.onicegatheringstatechange = function() { if (pc.iceGatheringState == 'complete') one(); };"
            "pc.createOffer().then(function(o) { return pc.setLocalDescription(o); });"
            "try { var t = new WebTransport('https://127.0.0.1:" +
            QByteArray::number(udp.localPort()) +
            "/t');"
            " t.ready.then(one, one); t.closed.catch(function() {}); } catch (e) { one(); }"
            "try { new WebSocket('ws://a!b.example/socket'); } catch (e) {}"
            "</script></body>";
    proxy.setHandler([&](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text(page); });
    // A proxy another part of the process sets for itself leads the engine nowhere else.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/page"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "remote");
    EXPECT_TRUE(titled(dialog, "done", 10000))
        << runInPage(dialog, "document.title + ' ' + left").toString().toStdString();
    expectNothingReached();
}

// A page from elsewhere that leads to the member's machine (its redirect, its script, a link), or a
// redirect to an address the parse refuses: told once, in the member's language, with the address
// as the page wrote it; nothing is sent there.
TEST_F(LinkBrowserDoorTest, ARefusalIsToldOnceWithTheAddressAsWritten) {
    const QByteArray mine = "http://" + own() + "/mine";
    const QByteArray named = "http://localhost:" + QByteArray::number(listener.port()) + "/named";
    const struct {
        const char* path;
        LoopbackHttpServer::Response answer;
        const char* key;
        QByteArray address;
    } roads[] = {
        {"/redirect-own", LoopbackHttpServer::redirect(302, mine), "ErrOwnNetwork", mine},
        {"/redirect-refused", LoopbackHttpServer::redirect(302, "http://a!b.example/y"), "ErrNoWebAddress",
         "http://a!b.example/y"},
        {"/redirect-login", LoopbackHttpServer::redirect(302, "http://me@remote.example/z"),
         "ErrNoWebAddress", "http://me@remote.example/z"},
        {"/script-own",
         LoopbackHttpServer::text("<body>stays<script>setTimeout(function() { location.href = '" + named +
                                  "'; }, 50);</script></body>"),
         "ErrOwnNetwork", named},
        {"/link-own", LoopbackHttpServer::text(halves(mine, mine)), "ErrOwnNetwork", mine},
    };
    QStringList addresses;
    for (const auto& road : roads)
        addresses << "http://remote.example" + QString(road.path);
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        for (const auto& road : roads)
            if (request.path() == road.path)
                return road.answer;
        return LoopbackHttpServer::notFound();
    });
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = entries(addresses);
        QSignalSpy told(dialog.WebBrowser1, &BrowserControl::NavigateError);
        QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
        for (int row = 0; row < addresses.size(); ++row) {
            const auto& road = roads[row];
            SCOPED_TRACE(road.path);
            told.clear();
            if (row == 0) {
                open(dialog);
            } else {
                chooseRow(dialog, row);
            }
            if (QByteArray(road.path) == "/link-own") {
                waitForPage(dialog);
                ASSERT_TRUE(clickLink(dialog, 0.5));
            }
            const QString expected = Http::StatusText(road.key).replace(u'\r', u'\n') + "\n\n" + road.address;
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Message() == expected; }, 10000))
                << dialog.WebBrowser1->Message().toStdString() << "\n"
                << expected.toStdString();
            complete.clear();
            // Whatever else the engine still says of the load comes at once.
            QTest::qWait(300);
            EXPECT_EQ(told.count(), 1);
            EXPECT_LE(complete.count(), 1);
            EXPECT_EQ(dialog.WebBrowser1->Message(), expected);
            // Told in place of the page, not again below it.
            EXPECT_EQ(dialog.WebBrowser1->Status(), "");
            if (row == 0)
                Grab(&dialog, "link-browser-own-network");
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
    expectNothingReached();
}

// What the door refuses the page still shown is not told as the cause of another page's failure.
TEST_F(LinkBrowserDoorTest, ARefusalOfThePageShownIsNotToldForAnotherPage) {
    LoopbackHttpServer::Response garbage;
    // A body that is not what its header says it is: the load fails after the door carried it.
    garbage.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nContent-Length: "
                  "9\r\n\r\nnot gzip!";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/garbage")
            return garbage;
        return LoopbackHttpServer::text(
            "<body>busy<script>setInterval(function() { new Image().src = 'http://" + own() +
            "/' + Date.now(); }, 5);</script></body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/busy", "http://remote.example/garbage"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "busy");
    chooseRow(dialog, 1);
    waitForPage(dialog);
    const QString message = dialog.WebBrowser1->Message();
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.contains(own())) << message.toStdString();
    EXPECT_TRUE(message.endsWith("http://remote.example/garbage")) << message.toStdString();
    expectNothingReached();
}

// The row the member chose redirects to his machine and the door refuses it: Refresh asks for his
// row again, never for the address it led to, and tells the refusal again each time; nothing of it
// enters the history, so Back shows the page before and Forward leads nowhere.
TEST_F(LinkBrowserDoorTest, RefreshAfterARefusedRedirectAsksForTheRowAndNeverTheRefusedAddress) {
    const QByteArray named = "http://localhost:" + QByteArray::number(listener.port()) + "/named";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/redirect")
            return LoopbackHttpServer::redirect(302, named);
        return LoopbackHttpServer::text("<body>before</body>");
    });
    const auto rowsAsked = [&] {
        return std::count_if(proxy.requests().begin(), proxy.requests().end(),
                             [](const LoopbackHttpServer::Request& r) { return r.path() == "/redirect"; });
    };
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/before", "http://remote.example/redirect"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "before");
    chooseRow(dialog, 1);
    const QString expected = Http::StatusText("ErrOwnNetwork").replace(u'\r', u'\n') + "\n\n" + named;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Message() == expected; }, 10000))
        << dialog.WebBrowser1->Message().toStdString();
    waitForPage(dialog);
    ASSERT_EQ(rowsAsked(), 1);
    QSignalSpy told(dialog.WebBrowser1, &BrowserControl::NavigateError);
    for (int refresh = 1; refresh <= 2; ++refresh) {
        QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.count() == refresh; }, 10000));
        waitForPage(dialog);
        EXPECT_EQ(dialog.WebBrowser1->Message(), expected);
        EXPECT_EQ(rowsAsked(), 1 + refresh);
    }
    EXPECT_EQ(listener.connectionCount(), 0);
    EXPECT_FALSE(dialog.WebBrowser1->CanGoForward());
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_FALSE(dialog.WebBrowser1->CanGoForward());
    EXPECT_EQ(dialog.WebBrowser1->Message(), "");
    EXPECT_EQ(pageText(dialog), "before");
    expectNothingReached();
}

// The language changes while the view tells a refusal, in its status line below a page and in the
// page's place: each is told anew in the new language, with its address.
TEST_F(LinkBrowserDoorTest, WhatTheViewTellsIsToldAgainInTheNewLanguage) {
    const QByteArray picture = "http://" + own() + "/picture.png";
    const QByteArray planted = "http://" + own() + "/planted";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/redirect")
            return LoopbackHttpServer::redirect(302, planted);
        return LoopbackHttpServer::text("<body>pictures<img src=\"" + picture + "\"></body>");
    });
    const auto recaption = [](MiniBrowser& dialog, int language) {
        TextElements::SetCurrentMenuLanguage(language);
        dialog.ChangeLang(language);
    };
    const auto status = [&] {
        return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva",
                                     "PageRequestRefused")
            .replace("{v1}", picture)
            .replace("{v2}", Http::StatusText("ErrOwnNetwork"));
    };
    const auto message = [&] {
        return Http::StatusText("ErrOwnNetwork").replace(u'\r', u'\n') + "\n\n" + planted;
    };
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/pictures", "http://remote.example/redirect"});
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Status() == status(); }, 10000))
        << dialog.WebBrowser1->Status().toStdString();
    recaption(dialog, 1);
    EXPECT_EQ(dialog.WebBrowser1->Status(), status());
    EXPECT_TRUE(dialog.WebBrowser1->Status().startsWith("Für diese Seite"))
        << dialog.WebBrowser1->Status().toStdString();
    chooseRow(dialog, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Message() == message(); }, 10000))
        << dialog.WebBrowser1->Message().toStdString();
    waitForPage(dialog);
    const QString german = dialog.WebBrowser1->Message();
    recaption(dialog, 0);
    EXPECT_EQ(dialog.WebBrowser1->Message(), message());
    EXPECT_NE(dialog.WebBrowser1->Message(), german);
    expectNothingReached();
}

// A proxy changed in the settings while the link browser is open is used whole for the next load,
// its new password included; Back and Forward keep the pages the member went through.
TEST_F(LinkBrowserDoorTest, AProxyChangedWhileOpenIsUsedWholeAndTheHistoryKept) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "me"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "old"));
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>" + request.path().toLatin1().mid(1) + "</body>");
    });
    LoopbackHttpServer second;
    ASSERT_TRUE(second.listen());
    second.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>second " + request.path().toLatin1().mid(1) + "</body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        entries({"http://remote.example/one", "http://remote.example/two", "http://remote.example/three"});
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), "one");
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "new"));
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "two");
    ASSERT_EQ(proxy.requests().size(), 2);
    EXPECT_EQ(proxy.requests()[0].header("Proxy-Authorization"), "Basic " + QByteArray("me:old").toBase64());
    EXPECT_EQ(proxy.requests()[1].header("Proxy-Authorization"), "Basic " + QByteArray("me:new").toBase64());
    // Another proxy altogether: the first is asked for nothing more.
    useProxy("127.0.0.1", QString::number(second.port()));
    const qsizetype firstAsked = proxy.requests().size();
    chooseRow(dialog, 2);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "second three");
    // A page of the history may come from the engine's memory or anew through the proxy now set.
    for (const char* shown : {"two", "one"}) {
        QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
        waitForPage(dialog);
        EXPECT_TRUE(pageText(dialog).endsWith(shown)) << pageText(dialog).toStdString();
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), "http://remote.example/" + QString(shown));
    }
    EXPECT_FALSE(dialog.WebBrowser1->CanGoBack());
    QTest::mouseClick(dialog.CommandButton_Forward, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_TRUE(pageText(dialog).endsWith("two")) << pageText(dialog).toStdString();
    EXPECT_TRUE(dialog.WebBrowser1->CanGoForward());
    EXPECT_EQ(proxy.requests().size(), firstAsked);
}

// A public address no test can listen on, which the tests' machine serves on loopback.
const QHostAddress elsewhere("198.51.100.8");

// What a page from elsewhere asks of the member's machine and network at `origins` ("http://host:port"):
// a picture, a fetch that posts and a WebSocket each; its title is "done" once each has ended.
QByteArray askingPage(const QList<QByteArray>& origins, const QByteArray& text) {
    QByteArray page = "<body>" + text +
                      "<script>var left = 0; function one() { if (--left == 0) document.title = 'done'; }";
    for (const QByteArray& origin : origins) {
        page += "left += 3;"
                "var i = new Image(); i.onload = i.onerror = one; i.src = '" +
                origin +
                "/picture';"
                "fetch('" +
                origin +
                "/post', {method: 'POST', body: 'secret', mode: 'no-cors'}).then(one, one);"
                "var s = new WebSocket('ws" +
                origin.mid(4) + "/socket'); s.onopen = s.onerror = one;";
    }
    return page + "</script></body>";
}

// A name with an address elsewhere and one on the member's machine, re-pointed between loads: its
// page comes from elsewhere, and neither its pictures, fetches and WebSockets to his machine (a public
// address of its own too) and network nor its own fetch after its name names his machine alone read
// anything there.
TEST_F(LinkBrowserDoorTest, ANameWithAnAddressOnTheMembersMachineLeadsItsPageNowhereThere) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", "False"));
    LoopbackHttpServer site;
    ASSERT_TRUE(site.listen());
    const QByteArray port = QByteArray::number(listener.port());
    DoorMachine machine;
    machine.Serve(elsewhere, site.port());
    // Were the door to connect to the private address, it would reach the member's server.
    machine.Serve(QHostAddress("10.0.0.1"), listener.port());
    const QHostAddress machinesOwn("198.51.100.9");
    machine.AddInterface(machinesOwn);
    machine.Serve(machinesOwn, listener.port());
    machine.Name("evil.test", {elsewhere, QHostAddress("127.0.0.1")});
    site.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/page")
            return LoopbackHttpServer::text(askingPage(
                {"http://127.0.0.1:" + port, "http://10.0.0.1:" + port, "http://198.51.100.9:" + port},
                "evil"));
        return LoopbackHttpServer::text("from elsewhere");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://evil.test:" + port + "/page"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "evil");
    EXPECT_TRUE(titled(dialog, "done", 10000))
        << runInPage(dialog, "document.title + ' ' + left").toString().toStdString();
    // Its own name now names the member's machine alone: the page's fetch of it reads nothing.
    machine.Name("evil.test", {QHostAddress("127.0.0.1")});
    runInPage(dialog, "document.title = 'asking'; fetch('/secret').then(function(r) { return r.text(); })"
                      ".then(function(t) { document.title = 'read ' + t; }, function() { document.title = "
                      "'refused'; }); 0");
    EXPECT_TRUE(titled(dialog, "refused", 10000))
        << runInPage(dialog, "document.title").toString().toStdString();
    expectNothingReached();
    QStringList fromSite;
    for (const LoopbackHttpServer::Request& request : site.requests())
        fromSite << request.path();
    EXPECT_EQ(fromSite, QStringList({"/page"}));
}

// A name that only the member's proxy's machine would resolve to his own machine: the door resolves
// it itself, and the page reaches nothing there.
TEST_F(LinkBrowserDoorTest, ANameOfTheMembersMachineReachesNothingThroughHisProxy) {
    DoorMachine machine;
    machine.Name("vm", {QHostAddress("127.0.0.1")});
    const QByteArray page = askingPage({"http://vm:" + QByteArray::number(listener.port())}, "remote");
    proxy.setHandler([&](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text(page); });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/page"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "remote");
    EXPECT_TRUE(titled(dialog, "done", 10000))
        << runInPage(dialog, "document.title + ' ' + left").toString().toStdString();
    EXPECT_TRUE(machine.Asked().contains("vm"));
    expectNothingReached();
}

// A page that moves itself to the member's machine is refused; Refresh then loads the page that was
// shown, and neither Refresh nor Forward ever sends the refused address.
TEST_F(LinkBrowserDoorTest, RefreshAndForwardAfterARefusedMoveSendNothingThere) {
    const QByteArray planted = "http://" + own() + "/planted";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/first")
            return LoopbackHttpServer::text("<body>first</body>");
        return LoopbackHttpServer::text("<body>mover<script>setTimeout(function() { location = '" + planted +
                                        "'; }, 100);</script></body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/first", "http://remote.example/mover"});
    openAtTheFirstRow(dialog);
    chooseRow(dialog, 1);
    const QString refused = Http::StatusText("ErrOwnNetwork").replace(u'\r', u'\n') + "\n\n" + planted;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Message() == refused; }, 10000))
        << dialog.WebBrowser1->Message().toStdString();
    const auto movers = [&] {
        return std::count_if(proxy.requests().begin(), proxy.requests().end(),
                             [](const LoopbackHttpServer::Request& r) { return r.path() == "/mover"; });
    };
    ASSERT_EQ(movers(), 1);
    QSignalSpy told(dialog.WebBrowser1, &BrowserControl::NavigateError);
    QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
    // The page shown before the refusal comes again, and moves again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.count() > 0; }, 10000));
    EXPECT_EQ(movers(), 2);
    EXPECT_EQ(dialog.WebBrowser1->Message(), refused);
    EXPECT_FALSE(dialog.WebBrowser1->CanGoForward());
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), "http://remote.example/mover");
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "first");
    for (int step = 0; step < 3 && dialog.WebBrowser1->CanGoForward(); ++step) {
        QTest::mouseClick(dialog.CommandButton_Forward, Qt::LeftButton);
        waitForPage(dialog);
        EXPECT_NE(dialog.WebBrowser1->LocationURL().toString(), QString::fromLatin1(planted));
    }
    expectNothingReached();
}

// The member's own page on his machine, chosen after a page from elsewhere, which redirects within
// its host, is shown, and so are its pictures; a page from elsewhere chosen next reaches it no more.
TEST_F(LinkBrowserDoorTest, HisOwnPageThatRedirectsWithinItsHostIsShownAfterAPageFromElsewhere) {
    LoopbackHttpServer mine;
    ASSERT_TRUE(mine.listen());
    mine.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/start")
            return LoopbackHttpServer::redirect(302, "/index.html");
        if (request.path() == "/index.html")
            return LoopbackHttpServer::text("<body>index<img src=\"/picture.png\"></body>");
        return LoopbackHttpServer::text("picture", "image/png");
    });
    const QByteArray later = askingPage({mine.origin().toLatin1()}, "remote");
    proxy.setHandler([&](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text(later); });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        entries({"http://remote.example/page", mine.origin() + "/start", "http://remote.example/later"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "remote");
    ASSERT_TRUE(titled(dialog, "done"));
    const qsizetype before = mine.requests().size();
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->Message(), "");
    EXPECT_EQ(pageText(dialog), "index");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), mine.origin() + "/index.html");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(
                mine.requests().begin(), mine.requests().end(),
                [](const LoopbackHttpServer::Request& r) { return r.path() == "/picture.png"; });
        },
        5000));
    chooseRow(dialog, 2);
    waitForPage(dialog);
    ASSERT_TRUE(titled(dialog, "done"));
    QStringList paths;
    for (qsizetype i = before; i < mine.requests().size(); ++i)
        paths << mine.requests()[i].path();
    EXPECT_EQ(paths, QStringList({"/start", "/index.html", "/picture.png"}));
}

// A server that keeps its connection open after an answer, and says so: row after row is shown
// within seconds, each through a connection of its own.
TEST_F(LinkBrowserDoorTest, AServerThatKeepsItsConnectionsOpenLetsRowAfterRowLoad) {
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response kept =
            LoopbackHttpServer::text("<body>" + request.path().toLatin1().mid(1) + "</body>");
        kept.header("Connection", "keep-alive").header("Keep-Alive", "timeout=60");
        kept.keepOpen = true;
        return kept;
    });
    QStringList addresses;
    for (int row = 0; row < 10; ++row)
        addresses << "http://remote.example/row" + QString::number(row);
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries(addresses);
    openAtTheFirstRow(dialog);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        if (row > 0) {
            chooseRow(dialog, row);
            waitForPage(dialog);
        }
        EXPECT_EQ(pageText(dialog), "row" + QString::number(row));
    }
}

// Thousands of connections to the door that say nothing (another user of the machine) keep no row
// from loading, and the program can still open its files.
TEST_F(LinkBrowserDoorTest, ThousandsOfIdleConnectionsKeepNoRowFromLoading) {
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>" + request.path().toLatin1().mid(1) + "</body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/before", "http://remote.example/after"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "before");
    // Nobody is closed for keeping his head back meanwhile: only the number the door keeps counts.
    DoorMachine machine(600000);
    constexpr int idle = 2000;
    const OpenFileLimit limit(OpenFiles() + idle + 400);
    ASSERT_TRUE(limit.Set());
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    const auto closedByTheDoor = [&] {
        return int(std::count_if(clients.begin(), clients.end(), [](const std::unique_ptr<QTcpSocket>& c) {
            return c->state() == QAbstractSocket::UnconnectedState;
        }));
    };
    // In bursts as the system's queue of connections takes them.
    while (clients.size() < idle) {
        for (int i = 0; i < 50; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, EngineDoor::Open()->Port());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return closedByTheDoor() >= int(clients.size()) - 64; }, 10000))
            << closedByTheDoor() << " of " << clients.size();
    }
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "after");
    QFile file(QDir(programDir()).filePath("opened"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
}

// A proxy changed in the settings is used from that moment for every request, a link the member
// follows in the page shown too: another proxy, and no proxy at all.
TEST_F(LinkBrowserDoorTest, AProxyChangedInTheSettingsTakesTheNextLinkAtOnce) {
    LoopbackHttpServer second;
    ASSERT_TRUE(second.listen());
    LoopbackHttpServer site;
    ASSERT_TRUE(site.listen());
    DoorMachine machine;
    machine.Name("remote.example", {elsewhere});
    machine.Serve(elsewhere, site.port());
    const auto serve = [](const char* who) {
        return [who](const LoopbackHttpServer::Request& request) {
            if (request.path() == "/page")
                return LoopbackHttpServer::text(halves("/link", "/link"));
            return LoopbackHttpServer::text("<body>" + QByteArray(who) + "</body>");
        };
    };
    proxy.setHandler(serve("first"));
    second.setHandler(serve("second"));
    site.setHandler(serve("straight"));
    const struct {
        const char* name;
        bool useProxy;
        quint16 port;
        const char* shown;
    } changes[] = {{"another proxy", true, second.port(), "second"}, {"no proxy", false, 0, "straight"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        useProxy("127.0.0.1", QString::number(proxy.port()));
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = entries({"http://remote.example/page"});
        openAtTheFirstRow(dialog);
        ProxySettings settings(nullptr);
        settings.show();
        if (settings.CheckBox_UseProxy->isChecked() != change.useProxy) {
            settings.CheckBox_UseProxy->setFocus();
            QTest::keyClick(settings.CheckBox_UseProxy, Qt::Key_Space);
        }
        ASSERT_EQ(settings.CheckBox_UseProxy->isChecked(), change.useProxy);
        if (change.useProxy) {
            settings.TextBox_ProxyPort->selectAll();
            QTest::keyClicks(settings.TextBox_ProxyPort, QString::number(change.port));
        }
        QTest::mouseClick(settings.CommandButton_OK, Qt::LeftButton);
        clickPage(dialog, 0.5);
        waitForPage(dialog);
        EXPECT_EQ(pageText(dialog), change.shown);
    }
    EXPECT_EQ(std::count_if(proxy.requests().begin(), proxy.requests().end(),
                            [](const LoopbackHttpServer::Request& r) { return r.path() == "/link"; }),
              0);
}

// A proxy that asks for Digest lets the pages through; one that asks for a login no one can give is
// told by that cause.
TEST_F(LinkBrowserDoorTest, AProxyThatAsksForDigestLetsThePagesThrough) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "me"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "secret"));
    ChallengingProxy digest(ChallengingProxy::Scheme::Digest, "me", "secret");
    ChallengingProxy unknown(ChallengingProxy::Scheme::Unknown, "me", "secret");
    for (ChallengingProxy* challenging : {&digest, &unknown}) {
        ASSERT_TRUE(challenging->listen());
        challenging->setHandler([](const LoopbackHttpServer::Request& request) {
            return LoopbackHttpServer::text("<body>" + request.path().toLatin1().mid(1) + "</body>");
        });
    }
    useProxy("127.0.0.1", QString::number(digest.port()));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/one", "http://remote.example/two"});
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), "one");
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "two");
    EXPECT_FALSE(digest.admitted().isEmpty());
    useProxy("127.0.0.1", QString::number(unknown.port()));
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser refused(nullptr);
        refused.EnginesNode = entries({"http://remote.example/three"});
        openAtTheFirstRow(refused);
        EXPECT_EQ(refused.WebBrowser1->Message(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "ProxyLoginUnanswered") +
                      "\n\nhttp://remote.example/three");
        Grab(&refused, "link-browser-proxy-login-unanswered");
    }
    TextElements::SetCurrentMenuLanguage(0);
    EXPECT_TRUE(unknown.admitted().isEmpty());
}

// What a page from elsewhere runs that goes on as the member leaves it, all asking for his machine
// (MINE, SOCKET for a WebSocket): a timer, the beacons of its pagehide and its unload, a fetch kept
// alive past it, its worker, and a window its click opens with a script written into it, each by
// picture, fetch or WebSocket. The window also asks the page's own site for "/window-alive", which
// tells that it runs.
const char lingeringPage[] = R"(<html><body style="margin:0">
<a href="#" onclick="openWindow(); return false"
 style="position:fixed;top:0;left:0;width:100%;height:100%;display:block">left</a><script>
function poll(kind) {
  new Image().src = 'MINE/' + kind + '?' + Date.now();
  fetch('MINE/' + kind + '-fetch?' + Date.now(), {mode: 'no-cors'}).catch(function() {});
  try { new WebSocket('SOCKET/' + kind + '-socket'); } catch (e) {}
}
setInterval(function() { poll('timer'); }, 250);
addEventListener('pagehide', function() {
  navigator.sendBeacon('MINE/pagehide', 'x');
  fetch('MINE/keepalive', {method: 'POST', body: 'x', keepalive: true, mode: 'no-cors'});
});
addEventListener('unload', function() { navigator.sendBeacon('MINE/unload', 'x'); poll('unload'); });
new Worker(URL.createObjectURL(new Blob([
  "setInterval(function() { fetch('MINE/worker?' + Date.now()).catch(function() {});"
  + " try { new WebSocket('SOCKET/worker-socket'); } catch (e) {} }, 250);"])));
function openWindow() {
  var w = window.open('');
  if (!w)
    return;
  w.document.write('<script>setInterval(function() { new Image().src = "MINE/window?" + Date.now();'
    + ' new Image().src = "' + location.origin + '/window-alive?" + Date.now();'
    + ' try { new WebSocket("SOCKET/window-socket"); } catch (e) {} }, 250);<\/script>');
  w.document.close();
  document.title = 'armed';
}
</script></body></html>)";

// The page from elsewhere (lingeringPage) runs as the member leaves it for a page of his own
// machine. Nothing of it arrives there once he chose his own page, nor after Back to it and Forward
// again, which show each page. His page's own last request ends each wait.
TEST_F(LinkBrowserDoorTest, NothingOfAPageLeftReachesTheMembersMachine) {
    const QByteArray mine = "http://" + own();
    const QByteArray left =
        QByteArray(lingeringPage).replace("MINE", mine).replace("SOCKET", "ws://" + own());
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        return request.path() == "/left" ? LoopbackHttpServer::text(left) : LoopbackHttpServer::text("");
    });
    // His own page comes slowly, while the page left still runs, and asks its own host last, once
    // it has loaded.
    listener.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.path() != "/own")
            return LoopbackHttpServer::text("");
        LoopbackHttpServer::Response page = LoopbackHttpServer::text(
            "<body>mine<script>addEventListener('load', function() { fetch('/settled?' + Date.now()); });"
            "</script></body>");
        page.delayMs = 500;
        return page;
    });
    const auto asked = [](const LoopbackHttpServer& server, const QString& path) {
        return std::count_if(server.requests().begin(), server.requests().end(),
                             [&](const LoopbackHttpServer::Request& r) { return r.path() == path; });
    };
    const auto leftovers = [&] {
        QStringList paths;
        for (const LoopbackHttpServer::Request& request : listener.requests())
            if (request.path() != "/own" && request.path() != "/settled")
                paths << QString::fromLatin1(request.method) + ' ' + request.path();
        return paths;
    };
    // The page from elsewhere and its window run, asking the member's machine, which the door refuses.
    const auto runs = [&] {
        const quint64 from = EngineDoor::Open()->NextSerial();
        const qsizetype alive = asked(proxy, "/window-alive");
        return QTest::qWaitFor(
            [&] {
                return EngineDoor::Open()->NextSerial() > from + 10 && asked(proxy, "/window-alive") > alive;
            },
            10000);
    };
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/left", mine + "/own"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "left");
    ASSERT_TRUE(clickLink(dialog, 0.5));
    ASSERT_TRUE(titled(dialog, "armed"));
    ASSERT_TRUE(runs());
    EXPECT_EQ(listener.connectionCount(), 0);

    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "mine");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(listener, "/settled") == 1; }, 10000));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), "http://remote.example/left");
    EXPECT_EQ(pageText(dialog), "left");
    EXPECT_TRUE(dialog.WebBrowser1->CanGoForward());
    ASSERT_TRUE(clickLink(dialog, 0.5));
    ASSERT_TRUE(titled(dialog, "armed"));
    ASSERT_TRUE(runs());
    QTest::mouseClick(dialog.CommandButton_Forward, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), mine + "/own");
    EXPECT_EQ(pageText(dialog), "mine");
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(listener, "/settled") == 2; }, 10000));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(asked(listener, "/own"), 2);
    EXPECT_TRUE(dialog.WebBrowser1->CanGoBack());
    EXPECT_FALSE(dialog.WebBrowser1->CanGoForward());
}

// A window a page opened lives no longer than the page: once the page goes for another of its
// site (a row, as the member chooses it), the window asks nothing more.
TEST_F(LinkBrowserDoorTest, AWindowAPageOpenedGoesWithThePage) {
    const QByteArray left =
        QByteArray(lingeringPage).replace("MINE", "http://" + own()).replace("SOCKET", "ws://" + own());
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/left")
            return LoopbackHttpServer::text(left);
        if (request.path() == "/next")
            return LoopbackHttpServer::text(
                "<body>next<script>setInterval(function() { new Image().src = '/tick?' + Date.now(); }, 100);"
                "</script></body>");
        return LoopbackHttpServer::text("");
    });
    const auto paths = [&] {
        QStringList asked;
        for (const LoopbackHttpServer::Request& request : proxy.requests())
            asked << request.path();
        return asked;
    };
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/left", "http://remote.example/next"});
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(clickLink(dialog, 0.5));
    ASSERT_TRUE(titled(dialog, "armed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths().contains("/window-alive"); }, 10000));
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "next");
    // The next page's own requests show the time that passes: the window would have asked meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paths().count("/tick") >= 8; }, 10000));
    const QStringList after = paths().mid(paths().indexOf("/tick"));
    EXPECT_FALSE(after.contains("/window-alive")) << after.join(' ').toStdString();
}

// A frame from elsewhere in a page of the member's own machine is judged as the page from elsewhere
// it is: its picture, a fetch that posts, a WebSocket, its own frame and its worker reach nothing
// of his page's host nor of his machine by another name, while his page itself reaches its host.
TEST_F(LinkBrowserDoorTest, AFrameFromElsewhereInTheMembersPageReachesNothingOfHisMachine) {
    const QByteArray mine = "http://" + own();
    QByteArray frame = "<body>frame<script>var left = 0;"
                       "function one() { if (--left == 0) parent.postMessage('done', '*'); }";
    QList<QByteArray> origins = {mine, "http://localhost:" + QByteArray::number(listener.port())};
    for (const QByteArray& origin : origins) {
        // A frame refused tells its page nothing: its request is sent, or not, as it is made.
        frame += "left += 4;"
                 "var i = new Image(); i.onload = i.onerror = one; i.src = '" +
                 origin +
                 "/frame-picture';"
                 "fetch('" +
                 origin +
                 "/frame-fetch', {method: 'POST', body: 'secret', mode: 'no-cors'}).then(one, one);"
                 "var s = new WebSocket('ws" +
                 origin.mid(4) +
                 "/frame-socket'); s.onopen = s.onerror = one;"
                 "var f = document.createElement('iframe'); f.src = '" +
                 origin +
                 "/frame-frame'; document.body.appendChild(f);"
                 "new Worker(URL.createObjectURL(new Blob([\"fetch('" +
                 origin +
                 "/frame-worker').then(function() { postMessage(1); }, function() { postMessage(1); });\"])))"
                 ".onmessage = one;";
    }
    frame += "</script></body>";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        return request.path() == "/frame" ? LoopbackHttpServer::text(frame) : LoopbackHttpServer::notFound();
    });
    listener.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/framed")
            return LoopbackHttpServer::text(
                "<body>mine<script>addEventListener('message', function(e) { if (e.data == 'done')"
                " fetch('/own-fetch').then(function() { document.title = 'done'; }); });</script>"
                "<iframe src=\"http://remote.example/frame\"></iframe></body>");
        return LoopbackHttpServer::text("mine");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({mine + "/framed"});
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(pageText(dialog).startsWith("mine"));
    EXPECT_TRUE(titled(dialog, "done")) << runInPage(dialog, "document.title").toString().toStdString();
    QStringList paths;
    for (const LoopbackHttpServer::Request& request : listener.requests())
        paths << request.path();
    EXPECT_EQ(paths, (QStringList{"/framed", "/own-fetch"}));
}

// A request of the page that the door refuses (here pictures and fetches of the member's machine)
// is told in the status line below the page, in the member's language, with its address and cause:
// each address once while the page is shown, however often the page asks for it; another address
// is told in its turn. The next page begins with nothing told, of the same site or another: what
// the page left still asks as it goes is not told for it.
TEST_F(LinkBrowserDoorTest, ARefusedRequestOfThePageIsToldOnceInTheStatusLine) {
    const QByteArray picture = "http://" + own() + "/picture.png";
    const QByteArray other = "http://10.0.0.1:" + QByteArray::number(listener.port()) + "/other.png";
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (request.path() == "/pictures")
            return LoopbackHttpServer::text(
                "<body>pictures<img src=\"" + picture + "\"><img src=\"" + picture +
                "\"><script>var asked = '" + picture +
                "'; setInterval(function() { new Image().src = asked;"
                " fetch(asked, {mode: 'no-cors', cache: 'no-store'}).catch(function() {}); }, 50);"
                "addEventListener('unload', function() { navigator.sendBeacon(asked, 'x');"
                " fetch(asked, {method: 'POST', body: 'x', keepalive: true, mode: 'no-cors'}); });"
                "</script></body>");
        return LoopbackHttpServer::text("<body>next</body>");
    });
    // The door has refused `count` more requests of the page since this was asked.
    const auto refusesMore = [](int count) {
        const quint64 from = EngineDoor::Open()->NextSerial();
        return QTest::qWaitFor([&] { return EngineDoor::Open()->NextSerial() >= from + count; }, 10000);
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        const auto told = [&](const QByteArray& address) {
            return TextElements::GetText(language, "Dialog_MorvTreva", "PageRequestRefused")
                .replace("{v1}", address)
                .replace("{v2}", Http::StatusText("ErrOwnNetwork"));
        };
        MiniBrowser dialog(nullptr);
        int shown = language;
        dialog.ChangeLang(shown);
        dialog.EnginesNode = entries(
            {"http://remote.example/pictures", "http://remote.example/next", "http://next.example/next"});
        QSignalSpy refused(dialog.WebBrowser1, &BrowserControl::RequestRefused);
        openAtTheFirstRow(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Status() == told(picture); }, 10000))
            << dialog.WebBrowser1->Status().toStdString();
        auto* line = dialog.findChild<QLabel*>("StatusLine");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        ASSERT_TRUE(refusesMore(20));
        const auto toldAddresses = [&] {
            QStringList addresses;
            for (const QList<QVariant>& told : refused)
                addresses << told[1].toString();
            return addresses.join(' ').toStdString();
        };
        ASSERT_EQ(refused.count(), 1) << toldAddresses();
        EXPECT_EQ(refused[0][0].value<BrowserControl::Failure>(), BrowserControl::Failure::OwnNetwork);
        EXPECT_EQ(refused[0][1].toString(), picture);
        Grab(&dialog, "link-browser-refused-request");

        runInPage(dialog, "asked = '" + other + "'");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Status() == told(other); }, 10000))
            << dialog.WebBrowser1->Status().toStdString();
        runInPage(dialog, "asked = '" + picture + "'");
        ASSERT_TRUE(refusesMore(20));
        EXPECT_EQ(refused.count(), 2) << toldAddresses();
        EXPECT_EQ(dialog.WebBrowser1->Status(), told(other));

        for (const int row : {1, 0, 2}) {
            SCOPED_TRACE(row);
            chooseRow(dialog, row);
            waitForPage(dialog);
            if (row == 0)
                continue;
            EXPECT_EQ(pageText(dialog), "next");
            EXPECT_EQ(dialog.WebBrowser1->Status(), "");
            EXPECT_FALSE(line->isVisible());
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
    expectNothingReached();
}

} // namespace
