#include "transport/Connecting.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/PackedBody.h"
#include "platform/WebBrowser.h"
#include "platform/Winsock.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/transport/FakeMainWindow.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QRect>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <iterator>

// The sanitizer build: g++ says so by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CONNECTING_TEST_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONNECTING_TEST_SANITIZED
#endif
#endif

namespace {

// Answers every message box that opens while it lives with OK and keeps its title
// and text. A box that no test expects (the time-out message of a run that should
// have finished) thus fails the test instead of waiting for ever.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QStringList titles;
    QStringList texts;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box != m_answered) {
            m_answered = box;
            titles << box->windowTitle();
            texts << box->text();
        }
        ModalAnswer::clickButton(box, QMessageBox::Ok);
    }

    ArrangedAnswer m_arranged;
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

class ConnectingTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ResizeConnectionRequests(0);
        ASSERT_TRUE(server.listen());
        // No run of these tests may end by the time-out unless it asks for it.
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "30"));
    }

    void TearDown() override {
        if (!expectTimeOut) {
            EXPECT_TRUE(messages.texts.isEmpty())
                << "unexpected message: " << messages.texts.join('|').toStdString();
        }
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // Lets the run end by a short time-out: one second, three in the sanitizer build, where
    // the loopback exchanges that must finish first are slow enough to miss one second on a
    // loaded machine.
    void timeOutSoon() {
#ifdef CONNECTING_TEST_SANITIZED
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "3"));
#else
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
#endif
        expectTimeOut = true;
    }

    // The run ended by the time-out, and the user was told so once.
    void expectTimeOutMessage() const {
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0],
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_Connect", "TimeOut")));
        EXPECT_EQ(messages.titles[0], TextElements::GetMsgBoxTitle(0, 0));
    }

    ConnectionRequest& add(const QString& name, const QString& url) {
        EngineQuery query;
        query.Name = name;
        query.URL = url;
        EXPECT_TRUE(Internet::AddHTTPRequest(query));
        return ConnectionRequests().last();
    }

    QString url(const QString& path) const {
        return server.origin() + path;
    }

    static ConnectionRequest& rec(int index) {
        return ConnectionRequests()[index];
    }

    FakeMainWindow mainWindow;
    LoopbackHttpServer server;
    MessageBoxWatcher messages;
    bool expectTimeOut = false;
};

// Waits inside the running dialog until its first activation has started the run.
void waitForRun(QWidget* modal) {
    auto* dialog = qobject_cast<Connecting*>(modal);
    ASSERT_NE(dialog, nullptr);
    const QDeadlineTimer deadline(5000);
    while (!dialog->Activated && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(ConnectingTest, RedirectThenChunkedBody) {
    server.route("/old", LoopbackHttpServer::redirect(302, "/new"));
    LoopbackHttpServer::Response chunked = LoopbackHttpServer::text("abcde");
    chunked.framing = LoopbackHttpServer::Response::Framing::Chunked;
    chunked.chunkSize = 3;
    server.route("/new", chunked);
    add("google", url("/old?x"));
    mainWindow.currentDialogName = "SomeDialog";

    Connecting::Run(&mainWindow);

    const ConnectionRequest& r = rec(1);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.Result.Response, "abcde");
    EXPECT_EQ(r.URL, url("/new"));
    EXPECT_TRUE(r.Result.ErrorText.isEmpty()) << r.Result.ErrorText.toStdString();
    EXPECT_FALSE(r.Result.Incomplete);
    EXPECT_TRUE(r.Result.ResponseHeaders.contains("Transfer-Encoding: chunked"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].target, "/old?x");
    EXPECT_EQ(server.requests()[1].target, "/new");
    EXPECT_EQ(server.requests()[1].header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_EQ(mainWindow.currentDialogName, "");
}

TEST_F(ConnectingTest, GzipBody) {
    LoopbackHttpServer::Response gz = LoopbackHttpServer::text("<html>compressed page</html>");
    gz.gzip = true;
    server.route("/page", gz);
    ConnectionRequest& r = add("Morvane", url("/page"));
    r.AcceptGzip = true;

    Connecting::Run(&mainWindow);

    EXPECT_EQ(rec(1).Result.Response, "<html>compressed page</html>");
    EXPECT_EQ(rec(1).Result.ContentType, "text/html");
    EXPECT_EQ(server.requests().value(0).header("Accept-Encoding"), "gzip, deflate");
}

TEST_F(ConnectingTest, RefusedPortGivesConnectionError) {
    add("google", QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()));

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.ErrorText.startsWith("A connection error has occurred."))
        << rec(1).Result.ErrorText.toStdString();
    EXPECT_TRUE(rec(1).Result.ErrorText.contains("10061"));
    EXPECT_EQ(TextElements::MessageText(), rec(1).Result.ErrorText);
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
}

TEST_F(ConnectingTest, ProxyPortThatIsNoNumberFailsAtOnce) {
    ConnectionRequest& r = add("google", "http://www.example.com/");
    r.UseProxy = true;
    r.ProxyServer = "127.0.0.1";
    r.ProxyPort = "proxy";

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.ErrorText.startsWith("A connection error has occurred."));
}

TEST_F(ConnectingTest, TimeOutEndsRunWithMessage) {
    timeOutSoon();
    LoopbackHttpServer::Response slow;
    slow.hang = true;
    server.route("/slow", slow);
    server.route("/fast", LoopbackHttpServer::text("quick"));
    add("google", url("/slow"));
    add("leo", url("/fast"));

    Connecting::Run(&mainWindow);

    expectTimeOutMessage();
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.Incomplete);
    EXPECT_TRUE(rec(1).Result.ErrorText.contains("12002"));
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
    EXPECT_TRUE(rec(2).Finished);
    EXPECT_EQ(rec(2).Result.Response, "quick");
    EXPECT_TRUE(rec(2).Result.ErrorText.isEmpty());
}

TEST_F(ConnectingTest, PartialBodyKeptWhenTimedOut) {
    timeOutSoon();
    LoopbackHttpServer::Response stalling;
    stalling.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial";
    stalling.keepOpen = true;
    server.route("/stall", stalling);
    add("google", url("/stall"));

    Connecting::Run(&mainWindow);

    expectTimeOutMessage();
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.Incomplete);
    EXPECT_EQ(rec(1).Result.Response, "partial");
    EXPECT_TRUE(rec(1).Result.ErrorText.contains("12002"));
}

// A server that keeps the connection open after a whole response: the response ends with its last
// byte, by its length or its last chunk, and the run with it. No time-out is waited for or told, and
// nothing is missing.
TEST_F(ConnectingTest, AWholeResponseOnAConnectionKeptOpenEndsTheRunWhole) {
    timeOutSoon();
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char* name;
        QByteArray raw;
    } cases[] = {
        {"its length announced", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde"},
        {"in chunks", chunked + "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"},
        {"in chunks with a trailer", chunked + "3\r\nabc\r\n2\r\nde\r\n0\r\nX-Sum: 5\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResizeConnectionRequests(0);
        LoopbackHttpServer::Response open;
        open.raw = c.raw;
        open.keepOpen = true;
        server.route("/whole", open);
        add("google", url("/whole"));

        Connecting::Run(&mainWindow);

        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        EXPECT_TRUE(rec(1).Finished);
        EXPECT_FALSE(rec(1).Result.Incomplete);
        EXPECT_TRUE(rec(1).Result.ErrorText.isEmpty()) << rec(1).Result.ErrorText.toStdString();
        EXPECT_EQ(rec(1).Result.Response, "abcde");
    }
}

TEST_F(ConnectingTest, ServerClosingMidBodyMarksIncomplete) {
    LoopbackHttpServer::Response cut = LoopbackHttpServer::text(QByteArray(1000, 'x'));
    cut.closeAfterBytes = int(LoopbackHttpServer::serialize(cut).size()) - 600;
    server.route("/cut", cut);
    add("google", url("/cut"));

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.Incomplete);
    EXPECT_EQ(rec(1).Result.Response, QString(400, 'x'));
    EXPECT_TRUE(rec(1).Result.ErrorText.contains("12030"));
}

TEST_F(ConnectingTest, GarbageAndRedirectLoopEndInErrorTexts) {
    LoopbackHttpServer::Response garbage;
    garbage.raw = "\x01\x02 no http here\r\n\r\n";
    server.route("/garbage", garbage);
    server.route("/loop", LoopbackHttpServer::redirect(302, "/loop"));
    add("google", url("/garbage"));
    add("leo", url("/loop"));

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(rec(1).Result.ErrorText.contains("12152"));
    EXPECT_TRUE(rec(2).Result.ErrorText.contains("12156"));
    int loopRequests = 0;
    for (const auto& request : server.requests())
        loopRequests += request.target == "/loop";
    EXPECT_EQ(loopRequests, 11);
}

TEST_F(ConnectingTest, MoreRecordsThanSocketsAllFinish) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response r = LoopbackHttpServer::text("page " + request.target);
        r.delayMs = 50;
        return r;
    });
    // Beyond the sockets that run at once, the rest wait for one to come free.
    const int records = Connecting::MaxSockets + 5;
    for (int i = 1; i <= records; ++i)
        add(QStringLiteral("engine%1").arg(i), url(QStringLiteral("/p%1").arg(i)));

    Connecting dialog(&mainWindow);
    EXPECT_NE(dialog.findChild<QProgressBar*>(QStringLiteral("ProgressBar%1").arg(records)), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("Label_Progress")->text(), "Engine1:");
    dialog.exec();

    for (int i = 1; i <= records; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rec(i).Finished);
        EXPECT_EQ(rec(i).Result.Response, QStringLiteral("page /p%1").arg(i));
        EXPECT_TRUE(rec(i).Result.ErrorText.isEmpty());
    }
    EXPECT_EQ(server.connectionCount(), records);
    EXPECT_LE(server.maxOpenConnections(), Connecting::MaxSockets);
}

TEST_F(ConnectingTest, CloseBoxCancelsRun) {
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "0"));
    LoopbackHttpServer::Response slow;
    slow.hang = true;
    server.route("/slow", slow);
    add("google", url("/slow"));
    add("leo", url("/slow"));
    add("vivisimo", url("/slow"));

    QString statusWhileRunning;
    ModalAnswer closer([&statusWhileRunning](QWidget* modal) {
        waitForRun(modal);
        statusWhileRunning = modal->findChild<QLabel*>("Label_StatusText")->text();
        modal->close();
    });
    Connecting::Run(&mainWindow);

    EXPECT_TRUE(closer.answered());
    EXPECT_EQ(statusWhileRunning, "Connecting to 3 servers...");
    // The two socket records are finished; the browser record counts as done by its browser.
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(2).Finished);
    EXPECT_TRUE(rec(3).BrowserReady);
    EXPECT_EQ(rec(3).Browser, nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(rec(i).Result.Incomplete);
        EXPECT_TRUE(rec(i).Result.ErrorText.contains("12017"));
    }
}

TEST_F(ConnectingTest, TitleCaptionsAndStatus) {
    server.route("/", LoopbackHttpServer::text("x"));
    add("google", url("/"));
    {
        Connecting dialog(&mainWindow);
        EXPECT_EQ(dialog.windowTitle(), "Connecting to the Internet (via Winsock)");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label_Download")->text(), "Link:");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label_Status")->text(), "Server");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label_Progress")->text(), "Google:");
        EXPECT_TRUE(dialog.findChild<QLabel*>("Label_StatusText")->text().startsWith("Connecting via "));
        EXPECT_EQ(dialog.ReceivingText, "Receiving response ...");
        // Language files and engine names fill them: never rendered as markup.
        for (const char* name : {"Label_Download", "Label_Status", "Label_StatusText", "Label_Progress"})
            EXPECT_EQ(dialog.findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;
        EXPECT_TRUE(rec(1).RequestText.startsWith("GET / HTTP/1.1\r\n"));
        dialog.exec();
        // A single request shows its progress on the status line.
        EXPECT_EQ(dialog.findChild<QLabel*>("Label_StatusText")->text(), "Receiving response ...");
        EXPECT_EQ(dialog.findChild<QProgressBar*>("ProgressBar1")->value(), 100);
    }
    EXPECT_EQ(rec(1).Result.Response, "x");
    EXPECT_EQ(rec(1).ProgressBar, nullptr);
}

// Every text the status line may show fits it whole in each language, while the exchange runs:
// the German ones are longer than the designed line, and the dialog widens with the line and its
// bars rather than cut the text in a word.
TEST_F(ConnectingTest, TheStatusLineShowsEachOfItsTextsWholeInEachLanguage) {
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "0"));
    LoopbackHttpServer::Response slow;
    slow.hang = true;
    server.route("/slow", slow);
    const auto english = qScopeGuard([] { TextElements::SetCurrentMenuLanguage(0); });
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        ResizeConnectionRequests(0);
        add("google", url("/slow"));
        add("leo", url("/slow"));
        ModalAnswer closer([language](QWidget* modal) {
            waitForRun(modal);
            const auto* line = modal->findChild<QLabel*>("Label_StatusText");
            const QFontMetrics metrics(line->font());
            for (const char* key :
                 {"ConnVia", "Connecting", "ConnectingToServers", "ReqSent", "ReceivingResp"}) {
                const QString status = TextElements::GetText(language, "Dialog_Connect", key);
                EXPECT_LE(metrics.horizontalAdvance(status), line->contentsRect().width())
                    << status.toStdString();
            }
            EXPECT_LE(line->geometry().right(), modal->width());
            for (const char* bar : {"ProgressBar1", "ProgressBar2"}) {
                const QRect shown = modal->findChild<QProgressBar*>(bar)->geometry();
                EXPECT_EQ(shown.right(), line->geometry().right()) << bar;
            }
            Grab(modal, "connecting-status");
            modal->close();
        });
        Connecting::Run(&mainWindow);
        EXPECT_TRUE(closer.answered());
    }
}

TEST_F(ConnectingTest, ProxyRoleServesAnyHost) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("proxied " + request.url().host().toLatin1());
    });
    ConnectionRequest& r = add("google", "www.google.com/search?q=a b");
    r.UseProxy = true;
    r.ProxyServer = "127.0.0.1";
    r.ProxyPort = QString::number(server.port());

    Connecting::Run(&mainWindow);

    EXPECT_EQ(rec(1).Result.Response, "proxied www.google.com");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "http://www.google.com/search?q=a%20b");
    EXPECT_EQ(server.requests()[0].header("Host"), "www.google.com");
    EXPECT_EQ(server.requests()[0].raw, Http::RequestBytes(rec(1)));
}

TEST_F(ConnectingTest, SecureRecordFailsAgainstPlainServer) {
    // The TLS handshake meets a plain HTTP server: the record fails at once, without
    // waiting for the time-out, and nothing goes over the wire in clear.
    server.route("/", LoopbackHttpServer::text("plain"));
    add("google", "https://127.0.0.1:" + QString::number(server.port()) + "/");

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_EQ(
        rec(1).Result.ErrorText,
        Http::ConnErrorText(12175, Http::StatusText("ErrNoSecureChannel").replace("{v1}", "127.0.0.1")));
    EXPECT_TRUE(rec(1).Result.Refused);
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
}

TEST_F(ConnectingTest, SecureRecordRefusesAnUntrustedCertificate) {
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    secure.route("/", LoopbackHttpServer::text("secret"));
    add("google", secure.origin() + "/");

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(secure.requests().isEmpty());
    EXPECT_TRUE(rec(1).Finished);
    // Told by its cause, in the interface language: trying again cannot help.
    EXPECT_EQ(rec(1).Result.ErrorText,
              Http::ConnErrorText(12045, Http::StatusText("ErrCertUntrusted").replace("{v1}", "127.0.0.1")));
    EXPECT_TRUE(rec(1).Result.Refused);
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
}

TEST_F(ConnectingTest, SecureRecordOverTrustedCertificate) {
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    secure.route("/search", LoopbackHttpServer::text("secret page"));
    add("google", secure.origin() + "/search?q=x");
    // Trust the test certificate as if a known authority had issued it.
    {
        const TrustedTestCertificate trust;
        Connecting::Run(&mainWindow);
    }

    EXPECT_EQ(rec(1).Result.Response, "secret page");
    EXPECT_TRUE(rec(1).Result.ErrorText.isEmpty()) << rec(1).Result.ErrorText.toStdString();
    ASSERT_EQ(secure.requests().size(), 1);
    EXPECT_EQ(secure.requests()[0].target, "/search?q=x");
    EXPECT_EQ(secure.requests()[0].header("Host"), "127.0.0.1:" + QByteArray::number(secure.port()));
}

// A secure address that redirects to a plain one would send the rest of the exchange readable.
TEST_F(ConnectingTest, SecureRecordRefusesARedirectToPlainHttp) {
    server.route("/plain", LoopbackHttpServer::text("readable"));
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    const QByteArray plain = server.origin().toLatin1() + "/plain";
    secure.route("/start", LoopbackHttpServer::redirect(302, plain));
    secure.route("/secure", LoopbackHttpServer::text("still secure"));
    add("google", secure.origin() + "/start");
    // A redirect within TLS is followed as before.
    secure.route("/within", LoopbackHttpServer::redirect(302, "/secure"));
    add("google", secure.origin() + "/within");
    {
        const TrustedTestCertificate trust;
        Connecting::Run(&mainWindow);
    }

    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
    EXPECT_EQ(rec(1).Result.RefusedRedirect, QString::fromLatin1(plain));
    EXPECT_TRUE(rec(1).Result.ErrorText.contains("refused")) << rec(1).Result.ErrorText.toStdString();
    EXPECT_EQ(rec(2).Result.Response, "still secure");
    EXPECT_TRUE(rec(2).Result.ErrorText.isEmpty()) << rec(2).Result.ErrorText.toStdString();
}

// A redirect from https is read as the next request would read it: nothing goes to the plain
// server, whatever the address looks like, and each record says why, by its cause.
TEST_F(ConnectingTest, SecureRecordFollowsNoRedirectOutOfTls) {
    server.route("/plain", LoopbackHttpServer::text("readable"));
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    const QByteArray plainHost = "127.0.0.1:" + QByteArray::number(server.port());
    const QString noAddress = Http::StatusText("ErrRedirectNoAddress");
    const QString noTls = Http::StatusText("ErrNoSecureChannel").replace("{v1}", "127.0.0.1");
    const struct {
        QByteArray location;
        QString told;
    } cases[] = {
        {"https:@" + plainHost + "/plain", noAddress},
        {"HTTPS:@" + plainHost + "/plain", noAddress},
        {"http://", noAddress},
        {"https:///plain", noAddress},
        {"https://user@" + plainHost + "/plain", noAddress},
        // Without a scheme the address stays secure, and the plain server speaks no TLS.
        {"//" + plainHost + "/plain", noTls},
    };
    int index = 0;
    for (const auto& c : cases) {
        const QString start = "/start" + QString::number(++index);
        secure.route(start, LoopbackHttpServer::redirect(302, c.location));
        add("google", secure.origin() + start);
    }
    {
        const TrustedTestCertificate trust;
        Connecting::Run(&mainWindow);
    }

    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().value(0).raw.toStdString();
    for (int i = 1; i <= index; ++i) {
        SCOPED_TRACE(cases[i - 1].location.toStdString());
        EXPECT_TRUE(rec(i).Finished);
        EXPECT_TRUE(rec(i).Result.Response.isEmpty());
        EXPECT_TRUE(rec(i).Result.Refused);
        EXPECT_TRUE(rec(i).Result.ErrorText.contains(cases[i - 1].told))
            << rec(i).Result.ErrorText.toStdString();
    }
}

// An address that names no host the transport may reach is fetched from nowhere, directly or
// through the proxy, and the record says why.
TEST_F(ConnectingTest, AnAddressThatNamesNoReachableHostIsFetchedFromNowhere) {
    server.route("/plain", LoopbackHttpServer::text("readable"));
    const QString plainHost = "127.0.0.1:" + QString::number(server.port());
    add("google", "https:@" + plainHost + "/plain");
    add("google", "https://user@" + plainHost + "/plain");
    ConnectionRequest& proxied = add("google", "http:" + plainHost + "/plain");
    proxied.UseProxy = true;
    proxied.ProxyServer = "127.0.0.1";
    proxied.ProxyPort = QString::number(server.port());

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().value(0).raw.toStdString();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(rec(i).Finished) << i;
        EXPECT_TRUE(rec(i).Result.Refused) << i;
        EXPECT_EQ(rec(i).Result.ErrorText, Http::ConnErrorText(12005, Http::StatusText("ErrNoWebAddress")))
            << i;
    }
}

// A proxy setting that names no host and port the connection can go to sends nothing, neither to
// the proxy nor past it, and the record names the proxy settings as the cause.
TEST_F(ConnectingTest, AProxySettingThatNamesNoReachableProxySendsNothing) {
    server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("page"); });
    const QString port = QString::number(server.port());
    const struct {
        QString server;
        QString port;
    } proxies[] = {
        {"127.0.0.1", "0"},          {"127.0.0.1", "99999"},   {"127.0.0.1", port + "x"},
        {"127.0.0.1:" + port, port}, {"user@127.0.0.1", port}, {"127.0.0.1/x", port},
        {"127.0.0.1#", port},
    };
    for (const bool secure : {false, true}) {
        for (const auto& proxy : proxies) {
            ConnectionRequest& r = add("google", secure ? "https://secure.example/page" : url("/page"));
            r.UseProxy = true;
            r.ProxyServer = proxy.server;
            r.ProxyPort = proxy.port;
        }
    }

    Connecting::Run(&mainWindow);

    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().value(0).raw.toStdString();
    for (int i = 1; i <= ConnectionRequestsUpperBound(); ++i) {
        SCOPED_TRACE(rec(i).ProxyServer.toStdString() + " / " + rec(i).ProxyPort.toStdString());
        EXPECT_TRUE(rec(i).Result.Refused);
        EXPECT_EQ(rec(i).Result.ErrorText, Http::ConnErrorText(12005, Http::StatusText("ErrNoProxyAddress")));
    }

    // Blanks around the setting are no part of it: the proxy is reached.
    ResizeConnectionRequests(0);
    ConnectionRequest& r = add("google", "http://www.example.com/page");
    r.UseProxy = true;
    r.ProxyServer = " 127.0.0.1 ";
    r.ProxyPort = " " + port + " ";
    Connecting::Run(&mainWindow);
    EXPECT_EQ(rec(1).Result.Response, "page");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "http://www.example.com/page");
}

// An IPv6 address is connected to as the address it is, not looked up as a name with brackets.
TEST_F(ConnectingTest, AnIPv6AddressIsConnectedToAsAnAddress) {
    for (const QString& address : {QStringLiteral("http://[::1]:%1/x"), QStringLiteral("[::1]:%1/x")})
        add("google", address.arg(LoopbackHttpServer::refusedPort()));

    Connecting::Run(&mainWindow);

    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(rec(i).Host, "[::1]");
        EXPECT_TRUE(rec(i).Finished);
        EXPECT_TRUE(rec(i).Result.ErrorText.startsWith("A connection error has occurred."));
        // Whatever the machine's loopback answers, no name was looked up.
        EXPECT_FALSE(rec(i).Result.ErrorText.contains(QString::number(Winsock::sckHostNotFound)))
            << rec(i).Result.ErrorText.toStdString();
    }
}

TEST_F(ConnectingTest, SecureRecordThroughProxyAsksForATunnel) {
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response refused = LoopbackHttpServer::text("no tunnels here");
        refused.status = 403;
        return refused;
    });
    ConnectionRequest& r = add("google", "https://secure.example/search?q=x");
    r.UseProxy = true;
    r.ProxyServer = "127.0.0.1";
    r.ProxyPort = QString::number(server.port());

    Connecting::Run(&mainWindow);

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "CONNECT");
    EXPECT_EQ(server.requests()[0].target, "secure.example:443");
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_TRUE(rec(1).Result.ErrorText.startsWith("A connection error has occurred."));
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
}

TEST_F(ConnectingTest, EmptyTableClosesAtOnce) {
    Connecting::Run(&mainWindow);
    EXPECT_EQ(ConnectionRequestsUpperBound(), 0);
}

// ---- Browser fetches ----

class BrowserFetchTest : public ConnectingTest {
protected:
    // Runs the dialog without the grace period after the browsers have gone idle.
    void run(int browserWaitMilliseconds = 60000) {
        Connecting dialog(&mainWindow);
        dialog.BrowserGraceMilliseconds = 0;
        dialog.BrowserWaitMilliseconds = browserWaitMilliseconds;
        dialog.exec();
        title = dialog.windowTitle();
        timerId = dialog.TimerId;
    }

    QString title;
    int timerId = -1;
};

TEST_F(BrowserFetchTest, BrowserOnlySiteIsFetchedByBrowser) {
    server.route("/search", LoopbackHttpServer::text("<html><body>hits</body></html>"));
    add("AltaVista", url("/search?q=x"));

    run();

    const ConnectionRequest& r = rec(1);
    EXPECT_TRUE(r.UseBrowser);
    EXPECT_TRUE(r.BrowserReady);
    EXPECT_EQ(r.Browser, nullptr);
    EXPECT_EQ(r.Result.Response, "<html><body>hits</body></html>");
    EXPECT_TRUE(r.Result.ErrorText.isEmpty());
    EXPECT_EQ(title, "Connecting to the Internet (via Winsock)");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/search?q=x");
}

// A server's error page, which the browser shows as a page, is a failed fetch on the browser road
// as on the socket road: its status is the error, the page is kept only as the response.
TEST_F(BrowserFetchTest, AnErrorStatusFailsTheBrowsersFetch) {
    const struct {
        int status;
        const char* reason;
    } cases[] = {{404, "Not Found"}, {502, "Bad Gateway"}, {200, "OK"}};
    for (const auto& c : cases) {
        ResizeConnectionRequests(0);
        LoopbackHttpServer::Response page = LoopbackHttpServer::text("<html><body>error page</body></html>");
        page.status = c.status;
        server.route("/search", page);
        add("AltaVista", url("/search?q=x"));

        run();

        const ConnectionRequest& r = rec(1);
        EXPECT_TRUE(r.UseBrowser) << c.status;
        EXPECT_EQ(r.Result.ErrorPage, c.status != 200) << c.status;
        EXPECT_EQ(r.Result.ErrorText.contains(QString::number(c.status)), c.status != 200)
            << c.status << ": " << r.Result.ErrorText.toStdString();
        EXPECT_EQ(r.Result.Response, "<html><body>error page</body></html>") << c.status;
    }
}

TEST_F(BrowserFetchTest, BrowserOptionTakesEveryRecord) {
    mainWindow.browserOption = true;
    server.route("/service", LoopbackHttpServer::text("<html><body><reply>ok</reply></body></html>"));
    server.route("/search", LoopbackHttpServer::text("<html><head></head><body>page</body></html>"));
    add("Morvane", url("/service?xml_request=abc"));
    add("google", url("/search?q=x"));

    run();

    EXPECT_EQ(title, "Connecting to the Internet (via Internet Explorer)");
    EXPECT_EQ(timerId, 0);
    // The service's reply as it came, as the socket road hands it over; a page as the browser reads it.
    EXPECT_EQ(rec(1).Result.Response, "<html><body><reply>ok</reply></body></html>");
    EXPECT_EQ(rec(2).Result.Response, "<html><head></head><body>page</body></html>");
    EXPECT_EQ(server.requests().size(), 2);
}

// Either road reads the address as the one parse does: what names user information, no host or a
// port it cannot read goes nowhere, not even to the host the browser would guess, and each record
// says why. A server setting "http://host@127.0.0.1:PORT/..." was fetched by the browser, login in
// its query, from the host after the "@".
TEST_F(BrowserFetchTest, EitherRoadFetchesNothingFromAnAddressThatNamesNoReachableHost) {
    server.route("/page", LoopbackHttpServer::text("<html><body>page</body></html>"));
    const QString port = QString::number(server.port());
    const QString addresses[] = {
        "http://host@127.0.0.1:" + port + "/page?login=anna",
        "http://user:pw@127.0.0.1:" + port + "/page",
        "http://:" + port + "/page",
        "http:///page",
        "http://127.0.0.1:" + port + "abc/page",
        "http://127.0.0.1:0/page",
        "http://127.0.0.1:99999/page",
        "127.0.0.1:" + port + "0000/page",
    };
    for (const bool browser : {false, true}) {
        SCOPED_TRACE(browser ? "through the browser" : "through the socket");
        ResizeConnectionRequests(0);
        mainWindow.browserOption = browser;
        for (const QString& address : addresses)
            add("Morvane", address);

        run();

        EXPECT_TRUE(server.requests().isEmpty()) << server.requests().value(0).raw.toStdString();
        for (int i = 1; i <= int(std::size(addresses)); ++i) {
            SCOPED_TRACE(addresses[i - 1].toStdString());
            EXPECT_TRUE(rec(i).Result.Refused);
            EXPECT_EQ(rec(i).Result.ErrorText,
                      Http::ConnErrorText(12005, Http::StatusText("ErrNoWebAddress")));
            EXPECT_TRUE(rec(i).Result.Response.isEmpty());
        }
    }
    // The same server, named as it is, is reached by both.
    for (const bool browser : {false, true}) {
        ResizeConnectionRequests(0);
        mainWindow.browserOption = browser;
        add("google", "[127.0.0.1]:" + port + "/page");
        add("google", "127.0.0.1:" + port + "/page");
        run();
        EXPECT_TRUE(rec(1).Result.Refused) << browser;
        EXPECT_EQ(rec(2).Result.Response, "<html><body>page</body></html>") << browser;
    }
    EXPECT_EQ(server.requests().size(), 2);
}

// On either road a request counts as sent once its bytes were written to a connection: a page
// served and a server that never answers were sent to; a connection refused, an address that
// names no host to connect to, and a connection made whose secure channel failed before any byte
// of the request was written, took nothing.
TEST_F(BrowserFetchTest, ARequestIsSentOnlyOnceItsBytesReachAConnection) {
    timeOutSoon();
    server.route("/page", LoopbackHttpServer::text("<html><body>page</body></html>"));
    LoopbackHttpServer::Response silent;
    silent.hang = true;
    server.route("/silent", silent);
    // Its certificate is trusted by nobody: the channel fails once the connection is made.
    LoopbackHttpServer untrusted;
    ASSERT_TRUE(untrusted.listenSecure());
    untrusted.route("/page", LoopbackHttpServer::text("<html><body>page</body></html>"));
    const struct {
        const char* what;
        QString url;
        bool sent;
    } cases[] = {
        {"a connection made, its secure channel refused",
         QStringLiteral("https://127.0.0.1:%1/page").arg(untrusted.port()), false},
        {"a page served", url("/page"), true},
        {"a server that never answers", url("/silent"), true},
        {"a connection refused",
         QStringLiteral("http://127.0.0.1:%1/page").arg(LoopbackHttpServer::refusedPort()), false},
        {"an address without a host", "http:///page", false},
    };
    for (const bool browser : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (browser ? ", through the browser" : ", through the socket"));
            ResizeConnectionRequests(0);
            mainWindow.browserOption = browser;
            add("Morvane", c.url);
            // The browser's road ends by giving up the page it still waits for.
            run(browser ? 1000 : 60000);
            EXPECT_EQ(rec(1).Result.RequestSent, c.sent);
            if (c.url.startsWith("https")) {
                // The connection was made: its certificate was read, and refused.
                EXPECT_TRUE(rec(1).Result.ErrorText.contains("certificate", Qt::CaseInsensitive))
                    << rec(1).Result.ErrorText.toStdString();
                EXPECT_TRUE(untrusted.requests().isEmpty());
            }
        }
    }
}

// The browser road goes through the member's proxy as the socket road does: every request of its
// pages reaches the proxy, none the page's host. A proxy setting that names no host and port (a
// server with a port in it and an empty port box) sends nothing on either road, and each record
// names the proxy settings as the cause.
TEST_F(BrowserFetchTest, EitherRoadGoesThroughTheMembersProxyOrNowhere) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<html><body>" + request.target + "</body></html>");
    });
    const QString port = QString::number(server.port());
    for (const bool browser : {false, true}) {
        SCOPED_TRACE(browser ? "through the browser" : "through the socket");
        ResizeConnectionRequests(0);
        const qsizetype before = server.requests().size();
        mainWindow.browserOption = browser;
        ConnectionRequest& r = add("google", "http://www.example.com/search?q=x");
        r.UseProxy = true;
        r.ProxyServer = "127.0.0.1";
        r.ProxyPort = port;

        run();

        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().last().target, "http://www.example.com/search?q=x");
        EXPECT_TRUE(rec(1).Result.Response.contains("http://www.example.com/search?q=x"));
        EXPECT_TRUE(rec(1).Result.ErrorText.isEmpty()) << rec(1).Result.ErrorText.toStdString();

        const struct {
            QString server;
            QString port;
        } unreadable[] = {{"127.0.0.1:" + port, ""}, {"", port}, {"", ""}, {"127.0.0.1", "0"}};
        ResizeConnectionRequests(0);
        for (const auto& proxy : unreadable) {
            ConnectionRequest& refused = add("google", url("/page"));
            refused.UseProxy = true;
            refused.ProxyServer = proxy.server;
            refused.ProxyPort = proxy.port;
        }

        run();

        EXPECT_EQ(server.requests().size(), before + 1) << server.requests().last().raw.toStdString();
        for (int i = 1; i <= int(std::size(unreadable)); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rec(i).UseBrowser, browser);
            EXPECT_TRUE(rec(i).Result.Refused);
            EXPECT_EQ(rec(i).Result.ErrorText,
                      Http::ConnErrorText(12005, Http::StatusText("ErrNoProxyAddress")));
            EXPECT_TRUE(rec(i).Result.Response.isEmpty());
        }
    }
}

// The browser follows a redirect only where the one parse reads it to lead, as the socket does, and
// the record says why it stopped: at an address that names no reachable host, or out of TLS.
TEST_F(BrowserFetchTest, ARedirectTheBrowserRefusesIsToldByItsCause) {
    const QByteArray elsewhere = "http://user@127.0.0.1:" + QByteArray::number(server.port()) + "/page";
    server.route("/moved", LoopbackHttpServer::redirect(302, elsewhere));
    server.route("/page", LoopbackHttpServer::text("<html><body>page</body></html>"));
    mainWindow.browserOption = true;
    add("google", url("/moved"));

    run();

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "/moved");
    EXPECT_TRUE(rec(1).Result.Refused);
    EXPECT_EQ(rec(1).Result.RefusedRedirect, QString::fromLatin1(elsewhere));
    EXPECT_EQ(rec(1).Result.ErrorText,
              Http::ConnErrorText(Http::ErrorRedirectFailed, Http::StatusText("ErrRedirectNoAddress")));
    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
}

// A body packed by the server that could not be unpacked whole is a response that did not come
// whole, told the same way on either road: one without a length whose connection ends halfway,
// one damaged, one that unpacks past the one bound of what a body unpacks to. Nothing of it is
// read as the response; a whole one is read unpacked, as either coding a browser asks for.
TEST_F(BrowserFetchTest, EitherRoadTellsAPackedBodyThatCouldNotBeUnpackedWholeAsNotWhole) {
    const QByteArray reply = "<?xml version=\"1.0\"?><treva><header/>" +
                             QByteArray("<question><treva_id>1</treva_id></question>").repeated(500) +
                             "</treva>";
    const QByteArray packed = LoopbackHttpServer::gzip(reply);
    const auto closeDelimited = [](const QByteArray& body, const QByteArray& coding) {
        LoopbackHttpServer::Response response = LoopbackHttpServer::text(body, "text/xml");
        response.header("Content-Encoding", coding);
        response.framing = LoopbackHttpServer::Response::Framing::CloseDelimited;
        return response;
    };
    LoopbackHttpServer::Response cut = closeDelimited(packed, "gzip");
    cut.closeAfterBytes = int(LoopbackHttpServer::serialize(cut).size() - packed.size() / 2);
    QByteArray damaged = packed;
    damaged[packed.size() / 2] = char(~damaged[packed.size() / 2]);
    // Some tens of kilobytes that unpack one byte past the bound.
    const QByteArray pastBound =
        LoopbackHttpServer::gzip(QByteArray(PackedBody::MaxUnpackedSize + 1, ' ') + "x");
    const QByteArray atBound =
        LoopbackHttpServer::gzip(QByteArray(PackedBody::MaxUnpackedSize - 1, ' ') + "x");
    const QString notWhole = Http::UnpackingFailure(false);
    const QString tooLarge = Http::UnpackingFailure(true);
    const struct {
        const char* what;
        LoopbackHttpServer::Response response;
        const char* told; // what the record says; none for a whole body
    } cases[] = {
        {"whole, without a length", closeDelimited(packed, "gzip"), nullptr},
        {"cut halfway, without a length", cut, "not whole"},
        {"damaged", closeDelimited(damaged, "gzip"), "not whole"},
        {"past the bound", closeDelimited(pastBound, "gzip"), "past the bound"},
        {"right at the bound", closeDelimited(atBound, "gzip"), nullptr},
        {"whole, deflated", closeDelimited(qCompress(reply).mid(4), "deflate"), nullptr},
        {"deflated past the bound",
         closeDelimited(qCompress(QByteArray(PackedBody::MaxUnpackedSize + 1, ' ')).mid(4), "deflate"),
         "past the bound"},
    };
    for (const bool browser : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (browser ? ", through the browser" : ", through the socket"));
            ResizeConnectionRequests(0);
            mainWindow.browserOption = browser;
            server.route("/reply", c.response);
            ConnectionRequest& record = add("Morvane", url("/reply"));
            record.AcceptGzip = true;
            const QDeadlineTimer ran(20000);
            run();
            ASSERT_FALSE(ran.hasExpired());
            const ConnectionResult& result = rec(1).Result;
            EXPECT_TRUE(result.RequestSent);
            if (c.told == nullptr) {
                EXPECT_FALSE(result.Incomplete);
                EXPECT_EQ(result.ErrorText, "");
                const QByteArray whole = c.response.body == atBound
                                             ? QByteArray(PackedBody::MaxUnpackedSize - 1, ' ') + "x"
                                             : reply;
                EXPECT_TRUE(result.Response.toLatin1() == whole) << result.Response.size();
            } else {
                EXPECT_TRUE(result.Incomplete);
                EXPECT_EQ(result.ErrorText, QString(c.told) == "not whole" ? notWhole : tooLarge);
                EXPECT_EQ(result.Response.size(), 0);
                EXPECT_FALSE(result.ErrorPage);
            }
        }
    }
    // The browser asks only for the codings the one unpacking reads.
    EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "gzip, deflate");
}

// A content coding is read the one way on either road, whatever its spelling: its name without
// case, "x-gzip" as gzip, "deflate" as a zlib stream or as bare deflate data. The service's reply
// and a page alike come unpacked, and nothing is asked for that is not unpacked.
TEST_F(BrowserFetchTest, EitherRoadReadsEachSpellingOfACodingAlike) {
    const QByteArray page = "<html><body>" + QByteArray("Kupplungsscheibe ").repeated(200) + "</body></html>";
    const QByteArray zlib = qCompress(page).mid(4);
    // The zlib stream without its two header bytes and its four of checksum.
    const QByteArray bare = zlib.mid(2).chopped(4);
    const struct {
        const char* coding;
        QByteArray body;
    } cases[] = {
        {"GZIP", LoopbackHttpServer::gzip(page)},
        {"x-gzip", LoopbackHttpServer::gzip(page)},
        {"X-Gzip", LoopbackHttpServer::gzip(page)},
        {"deflate", zlib},
        {"deflate", bare},
        {"DEFLATE", bare},
    };
    for (const bool browser : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.coding) + (c.body == bare ? ", bare" : "") +
                         (browser ? ", through the browser" : ", through the socket"));
            ResizeConnectionRequests(0);
            mainWindow.browserOption = browser;
            LoopbackHttpServer::Response packed = LoopbackHttpServer::text(c.body);
            packed.header("Content-Encoding", c.coding);
            server.route("/page", packed);
            add("Morvane", url("/page")).AcceptGzip = true;
            add("google", url("/page")).AcceptGzip = true;
            const qsizetype before = server.requests().size();

            run();

            for (int i = 1; i <= 2; ++i) {
                SCOPED_TRACE(rec(i).Name.toStdString());
                EXPECT_EQ(rec(i).UseBrowser, browser);
                EXPECT_EQ(rec(i).Result.ErrorText, "");
                EXPECT_FALSE(rec(i).Result.Incomplete);
                EXPECT_TRUE(rec(i).Result.Response.toLatin1() == page)
                    << rec(i).Result.Response.left(40).toStdString();
            }
            ASSERT_EQ(server.requests().size(), before + 2);
            for (qsizetype i = before; i < before + 2; ++i)
                EXPECT_EQ(server.requests()[i].header("Accept-Encoding"), "gzip, deflate");
        }
    }
}

TEST_F(BrowserFetchTest, NoBrowserCoversTheDialog) {
    add("google", url("/a"));
    add("Eurodicautom", url("/b"));
    Connecting dialog(&mainWindow);
    WebBrowser* google = dialog.CreateBrowser(1);
    WebBrowser* eurodicautom = dialog.CreateBrowser(2);
    EXPECT_EQ(google->objectName(), "WebBrowser1");
    // Not even a site that once showed its page there: the stand-in would be a blank box.
    EXPECT_FALSE(google->isVisibleTo(&dialog));
    EXPECT_FALSE(eurodicautom->isVisibleTo(&dialog));
    EXPECT_EQ(google->Left(), dialog.width() / 20 + 20);
}

TEST_F(BrowserFetchTest, WordreferenceIsPosted) {
    server.route("/translate", LoopbackHttpServer::text("<html><body>house: Haus</body></html>"));
    ConnectionRequest& r = add("wordreference", url("/translate?w=house&dict=ende"));
    r.UseBrowser = true;
    r.AcceptGzip = true;
    {
        Connecting dialog(&mainWindow);
        EXPECT_EQ(rec(1).NavURL, url("/translate"));
        EXPECT_EQ(rec(1).NavPostData, "w=house&dict=ende");
        EXPECT_EQ(rec(1).NavHeaders,
                  "Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: gzip, deflate\r\n");
        dialog.BrowserGraceMilliseconds = 0;
        dialog.exec();
    }
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].target, "/translate");
    EXPECT_EQ(server.requests()[0].body, "w=house&dict=ende");
    EXPECT_EQ(rec(1).Result.Response, "<html><body>house: Haus</body></html>");
}

TEST_F(BrowserFetchTest, BmwWaitsForTheSocketRequests) {
    LoopbackHttpServer::Response slow = LoopbackHttpServer::text("socket page");
    slow.delayMs = 200;
    server.route("/slow", slow);
    int answeredBeforeBmw = -1;
    server.setHandler([this, &answeredBeforeBmw](const LoopbackHttpServer::Request&) {
        answeredBeforeBmw = server.answeredCount();
        return LoopbackHttpServer::text("<html>bmw</html>");
    });
    add("google", url("/slow"));
    add("bmw", url("/bmw"));

    run();

    EXPECT_EQ(answeredBeforeBmw, 1);
    EXPECT_EQ(rec(1).Result.Response, "socket page");
    EXPECT_TRUE(rec(1).Finished);
    EXPECT_EQ(rec(2).Result.Response, "<html>bmw</html>");
}

TEST_F(BrowserFetchTest, PageStillLoadingAfterTheWaitIsGivenUp) {
    LoopbackHttpServer::Response hanging;
    hanging.hang = true;
    server.route("/hang", hanging);
    add("vivisimo", url("/hang"));

    run(300);

    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
    EXPECT_TRUE(rec(1).Result.Incomplete);
    EXPECT_TRUE(rec(1).Result.ErrorText.startsWith("A connection error has occurred."));
}

TEST_F(BrowserFetchTest, FailedPageLoadGivesErrorText) {
    add("tis", QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()));

    run();

    EXPECT_TRUE(rec(1).Result.Response.isEmpty());
    EXPECT_TRUE(rec(1).Result.ErrorText.startsWith("A connection error has occurred."));
}

} // namespace
