#include "lookup/MiniBrowser.h"

#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/BrowserControl.h"
#include "platform/DesktopServices.h"
#include "presentation/NamedControls.h"
#include "tests/lookup/LinkBrowserDriver.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaTest.h"
#include "transport/Http.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUdpSocket>

#include <unistd.h>

#include <algorithm>

namespace {

using namespace LinkBrowserDriver;

// A flag of the member's own for the engine, in his environment before the program starts: it
// still holds beside the program's (a page then has the collector "gc").
const bool memberEngineFlag = [] {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + (flags.isEmpty() ? "" : " ") + "--js-flags=--expose-gc");
    return true;
}();

// A host the one parse refuses ("!" is no letter of a host name), which the engine would ask the
// member's proxy for.
const QByteArray refusedHost = "http://a!b.example";

// A test authority, and the certificate for 127.0.0.1 it issued with its key: trusted only where a
// test puts the authority into the engine's certificate store.
const char authorityPem[] = R"(-----BEGIN CERTIFICATE-----
MIIBczCCARigAwIBAgICEAAwCgYIKoZIzj0EAwIwHzEdMBsGA1UEAwwUVHJldmEg
dGVzdCBhdXRob3JpdHkwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEwMDAwMDBa
MB8xHTAbBgNVBAMMFFRyZXZhIHRlc3QgYXV0aG9yaXR5MFkwEwYHKoZIzj0CAQYI
KoZIzj0DAQcDQgAEMQWxhC96d/bEJ14M1pO48rANt0yeaQKFFGzWQ+FG53IYRhG1
jPHHP5crsnj69SGioKqGPWcEfD53PDyIhJDFCKNCMEAwDwYDVR0TAQH/BAUwAwEB
/zAOBgNVHQ8BAf8EBAMCAQYwHQYDVR0OBBYEFOgCPlcW4ckpRpGrmeGkYei+4bvw
MAoGCCqGSM49BAMCA0kAMEYCIQCn+iAlH2a2MnwLhRg5ROlxdGya7YXih1E/udxz
84qDgAIhAL3g+AfHWBQiO0npunhlJHawJMtyzNVXZowiAdvdwNix
-----END CERTIFICATE-----
)";
const char issuedPem[] = R"(-----BEGIN CERTIFICATE-----
MIIBqjCCAVCgAwIBAgICEAEwCgYIKoZIzj0EAwIwHzEdMBsGA1UEAwwUVHJldmEg
dGVzdCBhdXRob3JpdHkwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEwMDAwMDBa
MBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IA
BLEJb2F3pRJ0MSYZEaurtVjhLQDao1mTv3aRpO1jUe0ntfYugx85sJiSB15FPUH9
Xzt1PNbo8isZwpZUTSiC1eOjgYQwgYEwDwYDVR0RBAgwBocEfwAAATAJBgNVHRME
AjAAMBMGA1UdJQQMMAoGCCsGAQUFBwMBMA4GA1UdDwEB/wQEAwIHgDAdBgNVHQ4E
FgQU9TxsGdR53etbKv2XrmZJx2D69kkwHwYDVR0jBBgwFoAU6AI+VxbhySlGkauZ
4aRh6L7hu/AwCgYIKoZIzj0EAwIDSAAwRQIgM8AQkxZeAM8IlK/LVBcxlN/lPg5O
K5JDzVIX8TrM9msCIQCK7zetoV8MttBrr+jT+qWriH0b64O2CbGOa9RrTHAdjQ==
-----END CERTIFICATE-----
)";
const char issuedKeyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgOUsXTGW99zwkGjO7
0L9DdBk74WciS6ekjMvwe+ehaJShRANCAASxCW9hd6USdDEmGRGrq7VY4S0A2qNZ
k792kaTtY1HtJ7X2LoMfObCYkgdeRT1B/V87dTzW6PIrGcKWVE0ogtXj
-----END PRIVATE KEY-----
)";

class LinkBrowserRequestsTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(proxy.listen());
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        TextElements::SetCurrentMenuLanguage(0);
        TrevaTest::TearDown();
    }

    QString url(const QString& path) const { return server.origin() + path; }

    QDomElement entries(const QStringList& addresses) { return siteEntries(docs, addresses); }

    void useProxy() { LinkBrowserDriver::useProxy("127.0.0.1", QString::number(proxy.port())); }

    // What the proxy was asked for at the refused host.
    QStringList refusedRequests() const {
        QStringList asked;
        for (const LoopbackHttpServer::Request& request : proxy.requests())
            if (request.target.contains("a!b") || request.target.contains("a%21b"))
                asked << QString::fromLatin1(request.target);
        return asked;
    }

    static void choose(MiniBrowser& dialog, int row) {
        chooseRow(dialog, row);
        waitForPage(dialog);
    }

    // Waits until the page's title is `title`, which its script writes when it is done.
    static bool titled(MiniBrowser& dialog, const QString& title, int milliseconds = 10000) {
        return QTest::qWaitFor([&] { return runInPage(dialog, "document.title").toString() == title; },
                               milliseconds);
    }

    LoopbackHttpServer server;
    LoopbackHttpServer proxy;
    QList<QDomDocument> docs;
    QList<QUrl> opened;
};

// An address as pages write their links (a blank, "|", braces, "^", a backquote, quotes, "<", ">",
// a lone "%"; a host in another script, or in the form a name server is asked for) loads as the
// desktop's browser opens it: "View in browser" hands that browser the address the page came from.
TEST_F(LinkBrowserRequestsTest, AnAddressIsReadAsTheDesktopsBrowserReadsIt) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>page " + request.target + "</body>");
    });
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>proxied " + request.target + "</body>");
    });
    const QStringList direct = {"/a b",       "/pipe|x",  "/{braces}", "/caret^x", "/back`quote",
                                "/say\"so\"", "/x?a=<b>", "/100%",     "/50%zz",   "/Gew\u00e4hr"};
    const QStringList international = {QString::fromUtf8("http://b\u00fccher.de/x"),
                                       "http://xn--bcher-kva.de/y"};
    QStringList addresses;
    for (const QString& path : direct)
        addresses << url(path);
    addresses << international;
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries(addresses);
    openAtTheFirstRow(dialog);
    for (int row = 0; row < addresses.size(); ++row) {
        SCOPED_TRACE(addresses[row].toStdString());
        if (row == direct.size())
            useProxy();
        if (row > 0)
            choose(dialog, row);
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
        EXPECT_TRUE(dialog.WebBrowser1->Message().isEmpty()) << dialog.WebBrowser1->Message().toStdString();
        opened.clear();
        QTest::mouseClick(dialog.CommandButton_ViewInBrowser, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        const QUrl desktop = opened[0];
        const QList<LoopbackHttpServer::Request>& asked =
            row < direct.size() ? server.requests() : proxy.requests();
        ASSERT_FALSE(asked.isEmpty());
        const QUrl fetched = asked.constLast().url();
        EXPECT_EQ(fetched.host(QUrl::FullyEncoded), desktop.host(QUrl::FullyEncoded));
        EXPECT_EQ(fetched.port(80), desktop.port(80));
        EXPECT_EQ(fetched.path(QUrl::FullyEncoded), desktop.path(QUrl::FullyEncoded));
        EXPECT_EQ(fetched.query(QUrl::FullyEncoded), desktop.query(QUrl::FullyEncoded));
    }
    EXPECT_EQ(server.requests().size(), direct.size());
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        EXPECT_EQ(request.url().host(QUrl::FullyEncoded), "xn--bcher-kva.de");
}

// A frame whose content the page gives itself (its own markup, data, an object it made, an empty
// page) reaches nothing and loads; a WebSocket reaches its server through the program's door.
TEST_F(LinkBrowserRequestsTest, FramesThePageFillsLoadAndAWebSocketReachesItsServer) {
    const QByteArray reports = "<script>parent.postMessage(document.body.id, \"*\")</script>";
    server.route("/frames",
                 LoopbackHttpServer::text(
                     "<body><script>var seen = [];"
                     "onmessage = function(e) { seen.push(e.data); document.title = seen.sort().join(' '); };"
                     "</script>"
                     "<iframe srcdoc=\"<body id=srcdoc>" +
                     QByteArray(reports).replace('"', "&quot;") +
                     "</body>\"></iframe>"
                     "<iframe src=\"data:text/html,<body id=data>" +
                     QByteArray(reports).replace('"', "&quot;") +
                     "</body>\"></iframe>"
                     "<script>var f = document.createElement('iframe');"
                     "f.src = URL.createObjectURL(new Blob(['<body id=blob>" +
                     QByteArray(reports).replace("</script>", "<\\/script>") +
                     "</body>'], {type: 'text/html'}));"
                     "document.body.appendChild(f);"
                     // A frame led to "about:blank" is the page's own again: its document is the page's.
                     "var b = document.createElement('iframe'); var step = 0;"
                     "b.onload = function() { if (step++ == 0) { b.src = 'about:blank'; return; }"
                     " try { b.contentDocument.body; onmessage({data: 'blank'}); } catch (e) {} };"
                     "b.src = 'data:text/html,<body>before</body>'; document.body.appendChild(b);"
                     "new WebSocket('ws://' + location.host + '/socket');</script></body>"));
    server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::notFound(); });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({url("/frames")});
    openAtTheFirstRow(dialog);
    EXPECT_TRUE(titled(dialog, "blank blob data srcdoc"))
        << runInPage(dialog, "document.title").toString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(server.requests().begin(), server.requests().end(),
                               [](const LoopbackHttpServer::Request& r) { return r.path() == "/socket"; });
        },
        5000));
    const auto socket =
        std::find_if(server.requests().begin(), server.requests().end(),
                     [](const LoopbackHttpServer::Request& r) { return r.path() == "/socket"; });
    EXPECT_EQ(socket->header("Upgrade").toLower(), "websocket");
}

// A page's WebRTC sends no datagram past the member's proxy, not even to a STUN server it names;
// a flag the member gives the engine in his environment still holds.
TEST_F(LinkBrowserRequestsTest, WebRtcSendsNoDatagramPastTheMembersProxy) {
    QUdpSocket stun;
    ASSERT_TRUE(stun.bind(QHostAddress::LocalHost, 0));
    server.route("/rtc", LoopbackHttpServer::text(
                             "<body>rtc<script>"
                             "var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:" +
                             QByteArray::number(stun.localPort()) +
                             "'}]});"
                             "pc.createDataChannel('x');"
                             "pc.onicegatheringstatechange = function() {"
                             " if (pc.iceGatheringState == 'complete') document.title = 'gathered'; };"
                             "pc.createOffer().then(function(o) { return pc.setLocalDescription(o); });"
                             "</script></body>"));
    useProxy();
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({url("/rtc")});
    openAtTheFirstRow(dialog);
    EXPECT_EQ(runInPage(dialog, "typeof gc").toString(), "function");
    // Gathering ends at once without a way out, or when its servers did not answer.
    titled(dialog, "gathered", 12000);
    QTest::qWait(500);
    EXPECT_FALSE(stun.hasPendingDatagrams()) << stun.pendingDatagramSize() << " bytes arrived";
}

// Requests the view's page does not make itself are checked too: those of a page a link opens in a
// new window, of a shared worker and of a service worker. None reaches the refused host.
TEST_F(LinkBrowserRequestsTest, ANewWindowAndEveryWorkerAreCheckedAsThePage) {
    const QByteArray fetchRefused = "fetch('" + refusedHost +
                                    "/' + which).then(function() { return 'fetched'; },"
                                    " function() { return 'refused'; })";
    server.route("/opener", LoopbackHttpServer::text(halves("/opened", "/opened", " target=\"_blank\"")));
    server.route("/opened",
                 LoopbackHttpServer::text("<body>opened<img src=\"" + refusedHost +
                                          "/picture\"><script>var which = 'window';" + fetchRefused +
                                          ".then(function(r) { document.title = r; });"
                                          "</script></body>"));
    server.route("/shared", LoopbackHttpServer::text(
                                "<body>shared<script>var w = new SharedWorker('/shared.js');"
                                "w.port.onmessage = function(e) { document.title = e.data; }; w.port.start();"
                                "</script></body>"));
    server.route("/shared.js", LoopbackHttpServer::text(
                                   "onconnect = function(e) { var port = e.ports[0]; var which = 'shared';" +
                                       fetchRefused + ".then(function(r) { port.postMessage(r); }); };",
                                   "text/javascript"));
    server.route("/service",
                 LoopbackHttpServer::text(
                     "<body>service<script>"
                     "navigator.serviceWorker.onmessage = function(e) { document.title = e.data; };"
                     "navigator.serviceWorker.register('/service.js').then(function() {"
                     " return navigator.serviceWorker.ready; }).then(function(r) {"
                     " r.active.postMessage('go'); }, function(e) { document.title = 'no worker ' + e; });"
                     "</script></body>"));
    server.route("/service.js",
                 LoopbackHttpServer::text("onmessage = function(e) { var which = 'service';" + fetchRefused +
                                              ".then(function(r) { e.source.postMessage(r); }); };",
                                          "text/javascript"));
    proxy.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("reached"); });
    useProxy();
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({url("/opener"), url("/shared"), url("/service")});
    openAtTheFirstRow(dialog);
    clickPage(dialog, 0.5);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/opened"));
    EXPECT_TRUE(titled(dialog, "refused")) << runInPage(dialog, "document.title").toString().toStdString();
    for (const int row : {1, 2}) {
        choose(dialog, row);
        EXPECT_TRUE(titled(dialog, "refused"))
            << row << ": " << runInPage(dialog, "document.title").toString().toStdString();
    }
    EXPECT_TRUE(refusedRequests().isEmpty()) << refusedRequests().join(' ').toStdString();
}

// An https page never leads to plain http: its redirect there and its form posted there are refused
// and told, nothing is asked of the plain server; a redirect to another https page is followed. The engine
// trusts an authority only through the certificate store below the home folder, which it reads when it
// starts: a run of this test of its own, with a home folder whose store trusts the test authority, loads the
// pages.
TEST_F(LinkBrowserRequestsTest, AnHttpsPageNeverLeadsToPlainHttp) {
    if (!qEnvironmentVariableIsSet("TREVA_TEST_AUTHORITY_TRUSTED")) {
        const QString certutil = QStandardPaths::findExecutable("certutil");
        ASSERT_FALSE(certutil.isEmpty()) << "NSS's certutil (libnss3-tools) is missing";
        QTemporaryDir home;
        const QString store = home.filePath(".pki/nssdb");
        ASSERT_TRUE(QDir().mkpath(store));
        const QString authority = home.filePath("authority.pem");
        writeFile(authority, authorityPem);
        for (const QStringList& arguments :
             {QStringList{"-N", "-d", "sql:" + store, "--empty-password"},
              QStringList{"-A", "-d", "sql:" + store, "-n", "Treva test authority", "-t", "C,,", "-i",
                          authority}}) {
            QProcess tool;
            tool.start(certutil, arguments);
            ASSERT_TRUE(tool.waitForFinished(10000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        }
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("TREVA_TEST_AUTHORITY_TRUSTED", "1");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=LinkBrowserRequestsTest.AnHttpsPageNeverLeadsToPlainHttp"});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure(QSslCertificate(QByteArray(issuedPem)),
                                    QSslKey(QByteArray(issuedKeyPem), QSsl::Ec)));
    secure.route("/page", LoopbackHttpServer::text("<body>secure</body>"));
    secure.route("/down", LoopbackHttpServer::redirect(302, url("/plain").toLatin1()));
    secure.route("/along", LoopbackHttpServer::redirect(302, (secure.origin() + "/page").toLatin1()));
    secure.route("/form",
                 LoopbackHttpServer::text("<body><form method=post action=\"" + url("/plain").toLatin1() +
                                          "\"><input name=q value=secret></form>"
                                          "<script>document.forms[0].submit();</script></body>"));
    server.route("/plain", LoopbackHttpServer::text("<body>plain</body>"));
    server.route("/start", LoopbackHttpServer::redirect(302, "/index.html"));
    server.route("/index.html", LoopbackHttpServer::text("<body>index</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({secure.origin() + "/page", secure.origin() + "/down",
                                  secure.origin() + "/along", secure.origin() + "/form", url("/start")});
    openAtTheFirstRow(dialog);
    // The authority is trusted: what follows is no certificate's refusal.
    EXPECT_EQ(pageText(dialog), "secure");
    const QString leaves = Http::StatusText("ErrLeavesTls") + "\n\n" + url("/plain");
    choose(dialog, 1);
    EXPECT_EQ(dialog.WebBrowser1->Message(), leaves);
    EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
    // The page's own form, which its script submits.
    chooseRow(dialog, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->Message() == leaves; }, 10000))
        << dialog.WebBrowser1->Message().toStdString();
    choose(dialog, 2);
    EXPECT_EQ(pageText(dialog), "secure");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), secure.origin() + "/page");
    EXPECT_TRUE(server.requests().isEmpty());
    // The member's own choice in the clear after a secure page leads itself, its redirect within its
    // host too.
    choose(dialog, 4);
    EXPECT_EQ(dialog.WebBrowser1->Message(), "");
    EXPECT_EQ(pageText(dialog), "index");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/index.html"));
}

// A navigation the page cannot take is told as refused, in the program's words, whatever its road:
// a redirect to an address of another scheme, which the engine refuses itself or hands to no one,
// a refresh the page asks for, a link. Never the engine's number, never nothing.
TEST_F(LinkBrowserRequestsTest, ANavigationThePageCannotTakeIsToldAsRefused) {
    const struct {
        const char* path;
        LoopbackHttpServer::Response answer;
        const char* key; // the text told
        QString address; // the address told with it
    } roads[] = {
        {"/to-file", LoopbackHttpServer::redirect(302, "file:///etc/hostname"), "ErrRedirectNoAddress", ""},
        {"/to-data", LoopbackHttpServer::redirect(302, "data:text/html,<p>x</p>"), "ErrRedirectNoAddress",
         ""},
        {"/to-script", LoopbackHttpServer::redirect(302, "javascript:alert(1)"), "ErrRedirectNoAddress", ""},
        {"/to-chrome", LoopbackHttpServer::redirect(302, "chrome://version"), "ErrRedirectNoAddress", ""},
        {"/to-about", LoopbackHttpServer::redirect(302, "about:blank"), "ErrRedirectNoAddress", ""},
        {"/to-ftp", LoopbackHttpServer::redirect(302, "ftp://127.0.0.1/x"), "ErrNoWebAddress",
         "ftp://127.0.0.1/x"},
        {"/refresh-ftp",
         LoopbackHttpServer::text(
             "<head><meta http-equiv=refresh content=\"0;url=ftp://127.0.0.1/y\"></head>"),
         "ErrNoWebAddress", "ftp://127.0.0.1/y"},
        {"/refresh-blank",
         LoopbackHttpServer::text("<head><meta http-equiv=refresh content=\"0;url=about:blank\"></head>"),
         "ErrNoWebAddress", "about:blank"},
        {"/mail", LoopbackHttpServer::text(halves("mailto:member@example.org", "mailto:member@example.org")),
         "ErrNoWebAddress", "mailto:member@example.org"},
    };
    QStringList addresses = {url("/start")};
    server.route("/start", LoopbackHttpServer::text("<body>start</body>"));
    for (const auto& road : roads) {
        server.route(road.path, road.answer);
        addresses << url(road.path);
    }
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = entries(addresses);
        openAtTheFirstRow(dialog);
        for (int row = 1; row < addresses.size(); ++row) {
            const auto& road = roads[row - 1];
            SCOPED_TRACE(road.path);
            QSignalSpy told(dialog.WebBrowser1, &BrowserControl::NavigateError);
            choose(dialog, row);
            if (QString(road.path) == "/mail") {
                ASSERT_TRUE(clickLink(dialog, 0.1));
            }
            const QString address = road.address.isEmpty() ? url(road.path) : road.address;
            const QString expected = Http::StatusText(road.key).replace(u'\r', u'\n');
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return dialog.WebBrowser1->Message().startsWith(expected); }, 10000))
                << dialog.WebBrowser1->Message().toStdString();
            EXPECT_TRUE(dialog.WebBrowser1->Message().endsWith(address))
                << dialog.WebBrowser1->Message().toStdString();
            EXPECT_EQ(told.count(), 1);
            EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
            if (row == 1)
                Grab(&dialog, "link-browser-redirect-refused");
        }
    }
    EXPECT_TRUE(opened.isEmpty());
}

// A login the page asks for is not tried: the member gave none for it. The name and password he
// gave for his proxy are tried once; a proxy that refuses them is told, and asked no more.
TEST_F(LinkBrowserRequestsTest, ALoginIsTriedAtMostOnceALoad) {
    LoopbackHttpServer::Response login = LoopbackHttpServer::text("<body>who are you?</body>");
    login.status = 401;
    login.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"site\""));
    server.route("/login", login);
    proxy.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response ask = LoopbackHttpServer::text("<body>not you</body>");
        ask.status = 407;
        ask.headers << qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\""));
        return ask;
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({url("/login"), "http://dict.leo.example/house"});
    openAtTheFirstRow(dialog);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].header("Authorization").isEmpty());
    EXPECT_EQ(dialog.WebBrowser1->Message(),
              TextElements::GetText(0, "Dialog_MorvTreva", "PageLoginRefused") + "\n\n" + url("/login"));

    useProxy();
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "me"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "wrong"));
    QSignalSpy told(dialog.WebBrowser1, &BrowserControl::NavigateError);
    choose(dialog, 1);
    QStringList logins;
    for (const LoopbackHttpServer::Request& request : proxy.requests())
        logins << QString::fromLatin1(request.header("Proxy-Authorization"));
    // Given with the request, as every road of the program gives them.
    EXPECT_EQ(logins, QStringList({"Basic " + QByteArray("me:wrong").toBase64()}));
    EXPECT_EQ(dialog.WebBrowser1->Message(),
              TextElements::GetText(0, "Dialog_MorvTreva", "ProxyLoginRefused") + "\n\n" +
                  "http://dict.leo.example/house");
    EXPECT_EQ(told.count(), 1);
}

// A navigation the page's script makes to an address the parse refuses never begins, whether it
// would be fetched (a name before the host) or not (a page the script made itself): the page it
// would have left stays as it was, its script's state included, and nothing enters the history.
TEST_F(LinkBrowserRequestsTest, ARefusedNavigationLeavesThePageAsItWas) {
    const QByteArray refused = url("/secret").toLatin1().replace("http://", "http://member@");
    const auto leaving = [](const QByteArray& to) {
        return LoopbackHttpServer::text("<body>stays<script>window.marker = 'alive';"
                                        "setTimeout(function() { location.href = " +
                                        to + "; }, 50);</script></body>");
    };
    server.route("/fetched", leaving("'" + refused + "'"));
    server.route("/made",
                 leaving("URL.createObjectURL(new Blob(['<body>made</body>'], {type: 'text/html'}))"));
    server.route("/secret", LoopbackHttpServer::text("<body>secret</body>"));
    for (const QString path : {"/fetched", "/made"}) {
        SCOPED_TRACE(path.toStdString());
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = entries({url(path)});
        openAtTheFirstRow(dialog);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.WebBrowser1->Message().startsWith(Http::StatusText("ErrNoWebAddress")); },
            10000));
        EXPECT_EQ(runInPage(dialog, "window.marker").toString(), "alive");
        EXPECT_EQ(pageText(dialog), "stays");
        // Back shows the page the refusal was told over, which has none before it.
        QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
        waitForPage(dialog);
        EXPECT_EQ(dialog.WebBrowser1->Message(), "");
        EXPECT_FALSE(dialog.WebBrowser1->CanGoBack());
    }
    EXPECT_FALSE(std::any_of(server.requests().begin(), server.requests().end(),
                             [](const LoopbackHttpServer::Request& r) { return r.path() == "/secret"; }));
}

// A script the test runs in the page whose value comes after the test stopped waiting for it finds
// nothing gone: the test goes on, and the page answers the next one.
TEST_F(LinkBrowserRequestsTest, AScriptsLateValueFindsTheTestThatGaveUpOnIt) {
    server.route("/page", LoopbackHttpServer::text("<body>page</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({url("/page")});
    openAtTheFirstRow(dialog);
    EXPECT_FALSE(tryRunInPage(dialog, "var end = Date.now() + 400; while (Date.now() < end) {} 'late'", 20));
    QTest::qWait(1000);
    EXPECT_EQ(pageText(dialog), "page");
}

// The engine starts with the program's flags first, which send everything through the door, and
// the member's own after them, as the engine reads them (blanks between flags, a part in double
// quotes whole), but for every flag that would send it another way and for the end of the flags.
TEST(EngineFlags, TheMembersOwnFollowTheDoorsWithoutAnotherWayPastIt) {
    const QString door = "--proxy-server=http://127.0.0.1:4242 --proxy-bypass-list=<-loopback>"
                         " --force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    const struct {
        const char* own;
        const char* kept;
    } cases[] = {
        {"", ""},
        {"--js-flags=--expose-gc", " --js-flags=--expose-gc"},
        {"--no-proxy-server --proxy-server=http://10.0.0.1:3128 --proxy-pac-url=http://wpad/x.pac"
         " --proxy-auto-detect --proxy-bypass-list=* --force-webrtc-ip-handling-policy=default --lang=de",
         " --lang=de"},
        {"-no-proxy-server -proxy-server=10.0.0.1:3128 --NO-PROXY-SERVER", ""},
        {"\"--proxy-server=a b\" \"--user-agent=A B\" --proxy-\"server=x\"", " \"--user-agent=A B\""},
        {"  --lang=de   --disable-gpu ", " --lang=de --disable-gpu"},
        {"--lang=de -- --no-proxy-server page", " --lang=de page"},
        {"--proxy-servers=1 --my-proxy-server=2", " --proxy-servers=1 --my-proxy-server=2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLocal8Bit(BrowserControl::EngineFlags(c.own, 4242)), door + c.kept) << c.own;
}

// The engine's flags reach the engine alone: whatever ways to send its requests the member's own
// flags name (none at all, his own proxy, a script that chooses one, its detection, hosts past the
// proxy), his page comes through the door and his proxy setting; a program started once the link
// browser runs (here "env") finds his environment as it was, without the program's flags and, for a
// program run as root, without the engine's leave to run unsandboxed. The engine reads its flags
// once, as it starts: a run of this test of its own starts it with the member's flags in place.
TEST_F(LinkBrowserRequestsTest, TheEnginesFlagsReachTheEngineAloneAndHoldOverTheMembers) {
    if (!qEnvironmentVariableIsSet("TREVA_TEST_MEMBER_FLAGS")) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TREVA_TEST_MEMBER_FLAGS", "1");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=LinkBrowserRequestsTest."
                   "TheEnginesFlagsReachTheEngineAloneAndHoldOverTheMembers"});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    // Where the member's own flags would lead the engine.
    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("elsewhere"); });
    const QByteArray there = "127.0.0.1:" + QByteArray::number(elsewhere.port());
    const QByteArray script = "function FindProxyForURL(url, host) { return 'PROXY " + there + "'; }";
    const QByteArray own = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") +
                           " --no-proxy-server --proxy-server=http://" + there +
                           " --proxy-pac-url=data:application/x-ns-proxy-autoconfig;base64," +
                           script.toBase64() + " --proxy-auto-detect --proxy-bypass-list=*";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", own);
    // As root the program lets the engine run unsandboxed itself: the member's environment says nothing of
    // it.
    const bool root = geteuid() == 0;
    if (root)
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();

    proxy.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("through the door"); });
    useProxy();
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = entries({"http://remote.example/page"});
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), "through the door");
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), QString::fromLocal8Bit(own));

    QProcess env;
    env.start("env", {});
    ASSERT_TRUE(env.waitForFinished(10000));
    QStringList engine;
    for (const QByteArray& line : env.readAllStandardOutput().split('\n'))
        if (line.startsWith("QTWEBENGINE_"))
            engine << QString::fromLocal8Bit(line);
    QStringList expected;
    for (const QString& name : before.keys())
        if (name.startsWith("QTWEBENGINE_"))
            expected << name + '=' + before.value(name);
    engine.sort();
    expected.sort();
    EXPECT_EQ(engine, expected);
    EXPECT_TRUE(engine.contains("QTWEBENGINE_CHROMIUM_FLAGS=" + QString::fromLocal8Bit(own)));
    if (root) {
        EXPECT_FALSE(engine.join(' ').contains("QTWEBENGINE_DISABLE_SANDBOX"));
    }
}

} // namespace
