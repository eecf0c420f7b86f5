#include "platform/WebBrowser.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaTest.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {

using Response = LoopbackHttpServer::Response;

class WebBrowserTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ASSERT_TRUE(server.listen());
    }

    QString url(const QString& path) const { return server.origin() + path; }

    // Navigates and waits until the page (or the failure) has arrived.
    static void load(WebBrowser& browser, const QString& address, const QByteArray& postData = QByteArray(),
                     const QString& headers = QString()) {
        QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
        browser.Navigate(address, 0, QString(), postData, headers);
        if (complete.isEmpty()) {
            ASSERT_TRUE(complete.wait(10000));
        }
        ASSERT_EQ(complete.count(), 1);
        EXPECT_FALSE(browser.Busy());
    }

    static std::string text(const QString& s) { return s.toStdString(); }

    LoopbackHttpServer server;
};

TEST_F(WebBrowserTest, FetchesAPageAndOffersItsParts) {
    server.route("/page",
                 LoopbackHttpServer::text("<!DOCTYPE html>\n<HTML lang=en><head><title>T</title></head>"
                                          "<BODY class=\"x\"><p>Hit</p></BODY></HTML>"));
    WebBrowser browser;
    QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(url("/page"));
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_FALSE(browser.Busy());
    ASSERT_TRUE(browser.HasDocument());
    EXPECT_EQ(browser.LocationURL().toString(), url("/page"));
    EXPECT_EQ(text(browser.DocumentOuterHtml()),
              "<!DOCTYPE html>\n<HTML lang=en><head><title>T</title></head>"
              "<BODY class=\"x\"><p>Hit</p></BODY></HTML>");
    EXPECT_EQ(text(browser.DocumentInnerHtml()),
              "<head><title>T</title></head><BODY class=\"x\"><p>Hit</p></BODY>");
    EXPECT_EQ(text(browser.BodyOuterHtml()), "<BODY class=\"x\"><p>Hit</p></BODY>");
    EXPECT_EQ(text(browser.BodyInnerHtml()), "<p>Hit</p>");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(WebBrowserTest, ElementsAreFoundByWholeTagName) {
    const struct {
        const char* page;
        const char* bodyInner;
        const char* bodyOuter;
    } cases[] = {
        // Bare text goes into an implied body.
        {"just text", "just text", "just text"},
        {"<bodyguard>no</bodyguard><body>yes</body>", "yes", "<body>yes</body>"},
        // A body without its end tag runs to the end of the page.
        {"<html><body>open", "open", "<body>open"},
        {"<body\n>a</body >", "a", "<body\n>a</body >"},
    };
    for (const auto& c : cases) {
        server.route("/p", LoopbackHttpServer::text(c.page));
        WebBrowser browser;
        load(browser, url("/p"));
        EXPECT_EQ(text(browser.BodyInnerHtml()), c.bodyInner) << c.page;
        EXPECT_EQ(text(browser.BodyOuterHtml()), c.bodyOuter) << c.page;
    }
}

TEST_F(WebBrowserTest, DecodesByTheDeclaredCharset) {
    const struct {
        QByteArray contentType;
        QByteArray body;
        const char* expected; // UTF-8
    } cases[] = {
        {"text/html; charset=windows-1252", "<body>Caf\xe9 \x80</body>", "Caf\xc3\xa9 \xe2\x82\xac"},
        {"text/html; charset=\"ISO-8859-2\"", "<body>\xb1</body>", "\xc4\x85"},
        {"text/html; charset=ISO-8859-1", "<body>\x80</body>", "\xe2\x82\xac"},
        {"text/html", "<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"><body>\xc1</body>",
         "\xd0\xb0"},
        {"text/html", "<meta charset='utf-8'><body>\xc3\xa9</body>", "\xc3\xa9"},
        // Nothing declared: UTF-8 when the bytes are UTF-8, else the Western code page.
        {"text/html", "<body>\xc3\xa9</body>", "\xc3\xa9"},
        {"text/html", "<body>\xe9</body>", "\xc3\xa9"},
        // The header wins over the page's own declaration.
        {"text/html; charset=utf-8", "<meta charset=windows-1252><body>\xc3\xa9</body>", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        server.route("/p", LoopbackHttpServer::text(c.body, c.contentType));
        WebBrowser browser;
        load(browser, url("/p"));
        EXPECT_EQ(text(browser.BodyInnerHtml()), c.expected)
            << c.contentType.constData() << " " << c.body.constData();
    }
}

TEST_F(WebBrowserTest, PostsDataWithTheGivenHeadersAndUnpacksGzip) {
    Response answer = LoopbackHttpServer::text("<body>posted</body>");
    answer.gzip = true;
    server.route("/translate", answer);
    WebBrowser browser;
    load(browser, url("/translate"), "w=house&lang=en",
         "Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: gzip, compress\r\n");

    EXPECT_EQ(text(browser.BodyInnerHtml()), "posted");
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpServer::Request& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "w=house&lang=en");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebBrowserTest, FollowsRedirectsAndKeepsCookies) {
    Response login = LoopbackHttpServer::redirect(302, "/home");
    login.header("Set-Cookie", "session=abc; Path=/");
    server.route("/login", login);
    server.route("/home", LoopbackHttpServer::text("<body>home</body>"));
    server.route("/other", LoopbackHttpServer::text("<body>other</body>"));

    WebBrowser first;
    load(first, url("/login"));
    EXPECT_EQ(first.LocationURL().path().toStdString(), "/home");
    EXPECT_EQ(text(first.BodyInnerHtml()), "home");

    // Another browser of the same program shares the session.
    WebBrowser second;
    load(second, url("/other"));
    EXPECT_EQ(server.requests().last().header("Cookie"), "session=abc");
}

TEST_F(WebBrowserTest, AServerErrorPageIsADocumentButNoAnswerIsNone) {
    Response missing = LoopbackHttpServer::text("<body>Not here</body>");
    missing.status = 404;
    server.route("/gone", missing);
    WebBrowser browser;
    load(browser, url("/gone"));
    EXPECT_TRUE(browser.HasDocument());
    EXPECT_EQ(text(browser.BodyInnerHtml()), "Not here");

    load(browser, QString("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()));
    EXPECT_FALSE(browser.HasDocument());
    EXPECT_TRUE(browser.DocumentOuterHtml().isEmpty());
    EXPECT_TRUE(browser.BodyInnerHtml().isEmpty());
}

TEST_F(WebBrowserTest, APageAboveTheLimitIsAbandoned) {
    Response huge;
    huge.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
               QByteArray::number(WebBrowser::MaxPageSize + 1) + "\r\n\r\n<body>start of a page";
    huge.keepOpen = true;
    server.route("/huge", huge);
    WebBrowser browser;
    load(browser, url("/huge"));
    EXPECT_FALSE(browser.HasDocument());
    EXPECT_TRUE(browser.DocumentOuterHtml().isEmpty());
}

TEST_F(WebBrowserTest, OnlyWebAddressesAreLoaded) {
    for (const char* address :
         {"file:///etc/hostname", "data:text/html,<body>x</body>", "ftp://127.0.0.1/x"}) {
        WebBrowser browser;
        load(browser, address);
        EXPECT_FALSE(browser.HasDocument()) << address;
        EXPECT_TRUE(browser.DocumentOuterHtml().isEmpty()) << address;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// The browser loads from where the one reading of an address leads, and follows a redirect only
// there: user information, no host or a port that is no port loads nothing at all, not from the
// host after the "@" either.
TEST_F(WebBrowserTest, LoadsOnlyWhatTheAddressIsReadAs) {
    server.route("/page", LoopbackHttpServer::text("<body>page</body>"));
    const QString port = QString::number(server.port());
    const QString refused[] = {
        "http://host@127.0.0.1:" + port + "/page", "http://:" + port + "/page",
        "http://127.0.0.1:" + port + "abc/page",   "http://127.0.0.1:0/page",
        "127.0.0.1:" + port + "0000/page",
    };
    for (const QString& address : refused) {
        WebBrowser browser;
        load(browser, address);
        EXPECT_FALSE(browser.HasDocument()) << text(address);
        EXPECT_TRUE(browser.AddressRefused()) << text(address);
    }
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().value(0).raw.toStdString();

    server.route("/moved",
                 LoopbackHttpServer::redirect(302, ("http://user@127.0.0.1:" + port + "/page").toLatin1()));
    WebBrowser browser;
    load(browser, url("/moved"));
    EXPECT_FALSE(browser.HasDocument());
    EXPECT_EQ(browser.RefusedRedirect(), QUrl("http://user@127.0.0.1:" + port + "/page"));
    ASSERT_EQ(server.requests().size(), 1);

    // Without a scheme, the address is read as http.
    load(browser, "127.0.0.1:" + port + "/page");
    EXPECT_EQ(text(browser.BodyInnerHtml()), "page");
    EXPECT_TRUE(browser.RefusedRedirect().isEmpty());
}

// Every request of a browser goes through the proxy it is given: the page and a redirect. A proxy setting
// that names none that can be reached sends nothing at all, and the browser says why.
TEST_F(WebBrowserTest, EveryRequestGoesThroughTheProxyItIsGiven) {
    server.route("/page", LoopbackHttpServer::text("<body><a href=\"/next\">next</a></body>"));
    server.route("/moved", LoopbackHttpServer::redirect(302, "http://www.example.com/page"));
    WebBrowser browser;
    browser.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port()));
    load(browser, "http://www.example.com/moved");
    EXPECT_EQ(text(browser.BodyInnerHtml()), "<a href=\"/next\">next</a>");
    QStringList targets;
    for (const LoopbackHttpServer::Request& request : server.requests())
        targets << QString::fromLatin1(request.target);
    EXPECT_EQ(targets, QStringList({"http://www.example.com/moved", "http://www.example.com/page"}));

    browser.SetProxy(std::nullopt);
    for (const QString& address : {QStringLiteral("http://www.example.com/page"), url("/page")}) {
        load(browser, address);
        EXPECT_TRUE(browser.ProxyRefused());
        EXPECT_FALSE(browser.AddressRefused());
        EXPECT_FALSE(browser.HasDocument());
    }
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(WebBrowserTest, StopLeavesTheBrowserIdleWithoutAPage) {
    Response slow = LoopbackHttpServer::text("<body>late</body>");
    slow.hang = true;
    server.route("/slow", slow);
    WebBrowser browser;
    QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(url("/slow"));
    EXPECT_TRUE(browser.Busy());
    browser.Stop();
    EXPECT_FALSE(browser.Busy());
    EXPECT_FALSE(browser.HasDocument());
    QCoreApplication::processEvents();
    EXPECT_TRUE(complete.isEmpty());
}

TEST_F(WebBrowserTest, KeepsTheBodyBytesAsTheyCame) {
    const QByteArray page =
        "<html><body><p>Caf\xe9 \x80 5</p><script>document.write('INJECTED')</script></body></html>";
    server.route("/w", LoopbackHttpServer::text(page, "text/html; charset=windows-1252"));
    WebBrowser browser;
    EXPECT_TRUE(browser.Body().isEmpty());
    load(browser, url("/w"));
    EXPECT_EQ(browser.Body(), page);
    // Decoded by the declared character set; a script stays the text the server wrote, never run.
    EXPECT_TRUE(browser.BodyInnerHtml().contains(QString::fromUtf8("Café € 5")));
    EXPECT_TRUE(browser.BodyInnerHtml().endsWith("<script>document.write('INJECTED')</script>"));
}

// A navigation whose request changes something at the server leaves at most once. The network
// access sends a request again by itself where its connection closes before the answer's head came:
// a server or gateway that closes it right as it read the request (with nothing or the start of a
// head written), on a new connection or on one a page before it kept open, and after a redirect.
// The server reads such a request once, its body whole; the navigation ends without a document, its
// request sent. Pages before it share the connection they keep.
TEST_F(WebBrowserTest, ANavigationThatLeavesAtMostOnceIsNeverSentAgain) {
    const struct {
        const char* what;
        const char* path;
        QByteArray postData;
        bool afterAPage; // two pages went before it, on a connection the server keeps open
        int replyBytes;  // of the reply written before the connection closes
    } cases[] = {
        {"closed unanswered on a new connection", "/change", {}, false, 0},
        {"closed with the head of its reply begun", "/change", {}, false, 12},
        {"closed unanswered on the connection pages kept", "/change", {}, true, 0},
        {"posted, closed unanswered on the connection pages kept", "/change", "w=house", true, 0},
        {"redirected, then closed unanswered", "/moved", {}, false, 0},
        {"posted, redirected keeping its body, then closed unanswered", "/kept", "w=house", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer site;
        ASSERT_TRUE(site.listen());
        Response page = LoopbackHttpServer::text("<body>page</body>");
        page.keepAlive = true;
        site.route("/page", page);
        site.route("/moved", LoopbackHttpServer::redirect(302, "/change"));
        site.route("/kept", LoopbackHttpServer::redirect(307, "/change"));
        Response dropped = LoopbackHttpServer::text("<body>done</body>");
        dropped.closeAfterBytes = c.replyBytes;
        site.route("/change", dropped);
        WebBrowser browser;
        if (c.afterAPage) {
            load(browser, site.origin() + "/page");
            load(browser, site.origin() + "/page");
            ASSERT_EQ(text(browser.BodyInnerHtml()), "page");
            EXPECT_EQ(site.connectionCount(), 1);
        }
        browser.SetAtMostOnce(true);
        load(browser, site.origin() + c.path, c.postData,
             "Content-Type: application/x-www-form-urlencoded\r\n");
        QList<LoopbackHttpServer::Request> arrived;
        for (const LoopbackHttpServer::Request& request : site.requests())
            if (request.path() == "/change")
                arrived << request;
        ASSERT_FALSE(arrived.isEmpty());
        EXPECT_EQ(arrived.size(), 1);
        EXPECT_EQ(arrived[0].body, c.postData);
        EXPECT_EQ(arrived[0].method, c.postData.isEmpty() ? "GET" : "POST");
        EXPECT_TRUE(browser.RequestSent());
        EXPECT_FALSE(browser.HasDocument());
        if (c.afterAPage) {
            EXPECT_EQ(site.connectionCount(), 1);
        }
    }
}

// A navigation that leaves at most once counts its request as sent while the server holds the
// answer, as once its connection was lost: only one refused before it could reach the server took
// nothing there.
TEST_F(WebBrowserTest, ANavigationThatLeavesAtMostOnceIsSentUnlessRefusedBeforeItLeft) {
    Response held = LoopbackHttpServer::text("<body>late</body>");
    held.hang = true;
    server.route("/held", held);
    WebBrowser browser;
    browser.SetAtMostOnce(true);
    browser.Navigate(url("/held"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    EXPECT_TRUE(browser.Busy());
    EXPECT_TRUE(browser.RequestSent());
    browser.Stop();
    EXPECT_TRUE(browser.RequestSent());

    LoopbackHttpServer untrusted;
    ASSERT_TRUE(untrusted.listenSecure());
    const QString refused[] = {QString("http://127.0.0.1:%1/").arg(LoopbackHttpServer::refusedPort()),
                               untrusted.origin() + "/change"};
    for (const QString& address : refused) {
        SCOPED_TRACE(address.toStdString());
        load(browser, address);
        EXPECT_FALSE(browser.RequestSent());
        EXPECT_FALSE(browser.HasDocument());
    }
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

// Whole, the answer to a navigation that leaves at most once is read as any other, after the
// redirects it follows itself, each read as the address was. It asks the server to close the
// connection after it, so that no later request finds that connection closed under it.
TEST_F(WebBrowserTest, ANavigationThatLeavesAtMostOnceReadsItsAnswerAsAnyOther) {
    server.route("/done", LoopbackHttpServer::text("<body>done</body>"));
    server.route("/moved", LoopbackHttpServer::redirect(302, "/done"));
    server.route("/away",
                 LoopbackHttpServer::redirect(302, ("http://user@" + url("/done").mid(7)).toLatin1()));
    WebBrowser browser;
    browser.SetAtMostOnce(true);
    load(browser, url("/done?xml_request=1"));
    EXPECT_EQ(text(browser.BodyInnerHtml()), "done");
    EXPECT_EQ(text(browser.HttpStatus()), "200 OK");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "/done?xml_request=1");
    EXPECT_EQ(server.requests()[0].header("Connection"), "close");

    load(browser, url("/moved"));
    EXPECT_EQ(browser.LocationURL(), QUrl(url("/done")));
    EXPECT_EQ(text(browser.BodyInnerHtml()), "done");
    EXPECT_TRUE(browser.RefusedRedirect().isEmpty());

    load(browser, url("/away"));
    EXPECT_FALSE(browser.HasDocument());
    EXPECT_EQ(browser.RefusedRedirect(), QUrl("http://user@" + url("/done").mid(7)));
    QStringList paths;
    for (const LoopbackHttpServer::Request& request : server.requests())
        paths << request.path();
    EXPECT_EQ(paths, QStringList({"/done", "/moved", "/done", "/away"}));
}

} // namespace
