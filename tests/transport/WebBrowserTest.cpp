#include "platform/WebBrowser.h"
#include "platform/ShownPage.h"
#include "platform/UnbrokenRuns.h"
#include "tests/support/BreakCharacters.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaTest.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Every request of a browser goes through the proxy it is given: the page, a redirect, a link
// followed, the history. A proxy setting that names none that can be reached sends nothing at all,
// and the browser says why.
TEST_F(WebBrowserTest, EveryRequestGoesThroughTheProxyItIsGiven) {
    server.route("/page", LoopbackHttpServer::text("<body><a href=\"/next\">next</a></body>"));
    server.route("/moved", LoopbackHttpServer::redirect(302, "http://www.example.com/page"));
    server.route("/next", LoopbackHttpServer::text("<body>next page</body>"));
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    browser.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port()));
    load(browser, "http://www.example.com/moved");
    EXPECT_EQ(text(browser.BodyInnerHtml()), "<a href=\"/next\">next</a>");
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
    emit view->anchorClicked(QUrl("/next"));
    ASSERT_TRUE(complete.wait(10000));
    browser.GoBack();
    ASSERT_TRUE(complete.wait(10000));
    QStringList targets;
    for (const LoopbackHttpServer::Request& request : server.requests())
        targets << QString::fromLatin1(request.target);
    EXPECT_EQ(targets, QStringList({"http://www.example.com/moved", "http://www.example.com/page",
                                    "http://www.example.com/next", "http://www.example.com/page"}));

    browser.SetProxy(std::nullopt);
    for (const QString& address : {QStringLiteral("http://www.example.com/page"), url("/page")}) {
        load(browser, address);
        EXPECT_TRUE(browser.ProxyRefused());
        EXPECT_FALSE(browser.AddressRefused());
        EXPECT_FALSE(browser.HasDocument());
    }
    browser.Refresh();
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_TRUE(browser.ProxyRefused());
    EXPECT_EQ(server.requests().size(), 4);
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

TEST_F(WebBrowserTest, AShownBrowserDisplaysThePageText) {
    server.route("/p", LoopbackHttpServer::text(
                           "<body><p>Shown <b>page</b></p><img src=\"file:///etc/hostname\"></body>"));
    QWidget window;
    WebBrowser browser(&window);
    browser.SetLeft(40);
    EXPECT_EQ(browser.Left(), 40);
    window.show();
    load(browser, url("/p"));
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->toPlainText().contains("Shown page"));
}

QByteArray nest(const QByteArray& open, const QByteArray& close, int depth, const QByteArray& inner = "x") {
    return open.repeated(depth) + inner + close.repeated(depth);
}

const QByteArray Table = "<table><tr><td>";
const QByteArray TableEnd = "</td></tr></table>";

// Whether a document shows a page as rich text: a table, a list, a heading, a link or a word in
// bold or italics. A page shown as its text has none of them.
bool shownRich(const QTextDocument* document) {
    if (!document->rootFrame()->childFrames().isEmpty())
        return true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.textList() || block.blockFormat().headingLevel() > 0)
            return true;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.fontWeight() > QFont::Normal || format.fontItalic() || format.isAnchor())
                return true;
        }
    }
    return false;
}

// The page is written from what the parser read, as the elements Qt's rich text shows, each with
// its end, where Qt's reader takes it as written; everything else is left out, its text kept, and
// what no reader sees (scripts, style sheets, the head, pictures) is not written at all.
TEST_F(WebBrowserTest, APageIsWrittenAsTheElementsTheLayoutShows) {
    const QString accent(QChar(0x301));
    const struct {
        const char* name;
        QString page;
        QString written;
    } cases[] = {
        {"elements of the layout", "<p>One <b>two</b> <i>three</i></p><ul><li>item</ul>",
         "<p>One <b>two</b> <i>three</i></p><ul><li>item</li></ul>"},
        {"each with its end", "<b>bold<i>both", "<b>bold<i>both</i></b>"},
        {"crossed ends as a browser reads them", "<b>1<i>2</b>3</i>", "<b>1<i>2</i></b><i>3</i>"},
        {"sections as blocks", "<section><article>Text</article></section><nav>Menu</nav>",
         "<div><div>Text</div></div><div>Menu</div>"},
        {"unknown elements left out, their text kept", "<x-y>kept</x-y> <blink>too</blink><wbr>!",
         "kept too!"},
        {"listed attributes of a listed form",
         "<a href=\"next\" onclick=\"evil()\" style=\"color:red\" name=n>link</a>"
         "<font face=\"Arial\" color=\"#ff0000\" size=\"+1\">f</font>",
         "<a href=\"next\" name=\"n\">link</a><font color=\"#ff0000\" size=\"+1\">f</font>"},
        {"a table and its cells",
         "<table border=1 style=x><tr><td colspan=2 rowspan=abc width=50% nowrap>c</td></tr></table>",
         "<table border=\"1\"><tbody><tr><td colspan=\"2\" width=\"50%\">c</td></tr></tbody></table>"},
        {"text in a table before it", "<table>x<tr><td>c</table>",
         "x<table><tbody><tr><td>c</td></tr></tbody></table>"},
        {"what no reader sees",
         "<title>T</title><style>p{}</style><script>a<b</script><template><b>t</b></template>"
         "<select><option>o</select><iframe>f</iframe><img src=x alt=y><svg><text>s</text></svg>Shown",
         "Shown"},
        {"text escaped", "a &lt; b &amp; c &gt; d \"q\" <a href='x\"&lt;y'>l</a>",
         "a &lt; b &amp; c &gt; d \"q\" <a href=\"x&quot;&lt;y\">l</a>"},
        {"a paragraph in no other", "<p>a<button><p>b</button>c</p>", "<p>abc</p>"},
        {"terms in lists of terms only", "<dd>d</dd><dl><dt>t<dd>d</dl>", "d<dl><dt>t</dt><dd>d</dd></dl>"},
        {"renamed to what the layout knows", "<del>x</del><strike>y</strike><ins>z</ins><xmp>a<b></xmp>",
         "<s>x</s><s>y</s><u>z</u><pre>a&lt;b&gt;</pre>"},
        {"a caption in its table", "<table><caption>Words <b>in bold</b></caption><tr><td>c</table>",
         "<table><caption>Words <b>in bold</b></caption><tbody><tr><td>c</td></tr></tbody></table>"},
        {"a formula read as its text, its notes for programs left out",
         "<p>So <math><mi>y</mi><mo>=</mo><mn>2</mn><annotation-xml>y=2</annotation-xml></math>.</p>",
         "<p>So y=2.</p>"},
        {"a cluster within its bound", "a" + accent.repeated(40) + "b",
         "a" + accent.repeated(UnbrokenRuns::MaxClusterCharacters - 1) + "b"},
        {"a cluster across elements and comments within its bound",
         "<p>a" + ("<x-y>" + accent.repeated(6) + "</x-y><!-- -->").repeated(4) + "<b>" + accent.repeated(6) +
             "</b>b" + accent + "</p><p>" + accent.repeated(3) + "</p><div>c" + accent.repeated(10) +
             "</div>" + accent.repeated(10),
         "<p>a" + accent.repeated(15) + "<b></b>b" + accent + "</p><p>" + accent.repeated(3) + "</p><div>c" +
             accent.repeated(10) + "</div>" + accent.repeated(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownPage shown = ShownPageOf(c.page);
        ASSERT_TRUE(shown.withinBounds);
        EXPECT_EQ(text(shown.html), text(c.written));
    }
}

// A page whose layout would take Qt's rich text longer than the bounds allow is shown as its text:
// the words and lines a reader sees, never its markup. Among them the pages that defeated a count
// of the raw page: a paragraph, a section and a table left open eighteen times (tables 18 deep once
// read, which Qt lays out in 28 s), the same with other elements, and the spellings earlier counts
// missed. The page is read as it is decoded: in UTF-7 or UTF-16 it hides nothing.
TEST_F(WebBrowserTest, APagePastTheBoundsIsShownAsItsText) {
    const auto utf16 = [](const QByteArray& page) {
        const QString text = QString::fromLatin1(page);
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    // The whole page as one run of Base64: no byte of it is a "<".
    const auto utf7 = [](const QByteArray& page) {
        QByteArray bigEndian;
        for (const char c : page)
            bigEndian += QByteArray(1, '\0') + c;
        return '+' + bigEndian.toBase64(QByteArray::OmitTrailingEquals) + '-';
    };
    const QByteArray realPage =
        "<html><head><title>LEO</title><style>td { color: red }</style><script>var t = '<table><tr><td>' + '"
        "<ul><li>';</script></head><body><!-- <table><table><table> -->" +
        ("<table>" +
         QByteArray("<tr><td><input type=checkbox>word<td><font color=red>Wort<td><p>Satz\n").repeated(500) +
         "</table>") +
        QByteArray("<p><b>a paragraph <a href='<table>' title=\"<ul>\">link\n").repeated(500) +
        ("<ul>" + QByteArray("<li>item\n").repeated(500) + "</ul>") +
        ("<dl>" + QByteArray("<dt>term<dd>meaning\n").repeated(500) + "</dl>") + nest(Table, TableEnd, 6) +
        QByteArray("<br><img src=x><hr>\n").repeated(500) + "</body></html>";
    const QByteArray wideGrid = "<table><tr>" + QByteArray("<td>x</td>").repeated(200) + "</tr>" +
                                QByteArray("<tr><td>y</td></tr>").repeated(200) + "</table>";
    const struct {
        const char* name;
        QByteArray page;
        QByteArray contentType;
        bool rich;
    } cases[] = {
        {"the page of paragraphs, sections and tables left open",
         QByteArray("<p><section><p><table><tr><td></section>").repeated(18) + "<b>x</b>", "text/html",
         false},
        {"the same with articles",
         QByteArray("<p><article><p><table><tr><td></article>").repeated(18) + "<b>x</b>", "text/html",
         false},
        {"the same with an unknown element",
         QByteArray("<p><x-y><p><table><tr><td></x-y>").repeated(18) + "<b>x</b>", "text/html", false},
        {"tables 15 deep", nest(Table, TableEnd, 15, "<b>x</b>"), "text/html", false},
        {"tables 15 deep in UTF-16", utf16(nest(Table, TableEnd, 15, "<b>x</b>")),
         "text/html; charset=utf-16", false},
        {"tables 15 deep in UTF-7", utf7(nest(Table, TableEnd, 15, "<b>x</b>")), "text/html; charset=utf-7",
         false},
        {"a grid 200 slots wide and 201 rows long", wideGrid, "text/html", false},
        {"257 divisions inside one another", QByteArray("<div>").repeated(257) + "<b>x</b>", "text/html",
         false},
        {"4,000 bold elements left open", QByteArray("<b/>").repeated(4000) + "x", "text/html", false},
        {"100,001 paragraphs", QByteArray("<p>x").repeated(100001), "text/html", false},
        {"tables 12 deep", nest(Table, TableEnd, 12, "<b>x</b>"), "text/html", true},
        {"tables 12 deep in UTF-16", utf16(nest(Table, TableEnd, 12, "<b>x</b>")),
         "text/html; charset=utf-16", true},
        {"a grid 100 slots wide", wideGrid.left(wideGrid.size() / 2) + "</table>", "text/html", true},
        {"255 divisions inside one another", QByteArray("<div>").repeated(255) + "<b>x</b>", "text/html",
         true},
        {"17 nests of tables 8 deep", nest(Table, TableEnd, 8, "<b>x</b>").repeated(17), "text/html", true},
        {"300 options left open", QByteArray("<option>x").repeated(300) + "<b>x</b>", "text/html", true},
        {"300 word breaks", QByteArray("x<wbr>").repeated(300) + "<b>x</b>", "text/html", true},
        {"a real page's shape", realPage, "text/html", true},
    };
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/page", LoopbackHttpServer::text(c.page, c.contentType));
        load(browser, url("/page"));
        const QString shown = view->toPlainText();
        EXPECT_EQ(shownRich(view->document()), c.rich);
        EXPECT_FALSE(shown.contains(u'<')) << text(shown.left(200));
        EXPECT_TRUE(shown.contains(u'x')) << text(shown.left(200));
    }
}

// What showing a page takes: writing it, or its text, and laying that out whole.
CostWorkMaker showing(const QByteArray& page) {
    return [page] {
        const QString text = QString::fromUtf8(page);
        return [text] {
            const ShownPage shown = ShownPageOf(text);
            QTextDocument document;
            if (shown.withinBounds)
                document.setHtml(shown.html);
            else
                document.setPlainText(shown.text);
            document.setTextWidth(450);
            document.documentLayout()->documentSize();
        };
    };
}

// What each page takes to be written and laid out grows with the page, not past it: the page that
// held the program 28 s, and its neighbours, are shown within a second, and eight times as much
// of them takes about eight times as long.
TEST_F(WebBrowserTest, PagesThatHeldTheLayoutAreShownWithinASecond) {
    const QByteArray words = QByteArray("Wort f\xc3\xbcr Wort ").repeated(900);
    const struct {
        const char* name;
        QByteArray unit;
        int count;
    } cases[] = {
        {"paragraphs, sections and tables left open", "<p><section><p><table><tr><td></section>", 18},
        {"the same with an unknown element", "<p><x-y><p><table><tr><td></x-y>", 18},
        {"the same with a \"nobr\"", "<p><nobr><p><table><tr><td></nobr>", 18},
        {"words in a \"nobr\" behind a section", "<p><section><nobr><p></section>" + words, 1},
        {"a grid 200 slots wide",
         "<table><tr>" + QByteArray("<td>x</td>").repeated(200) + "</tr>" +
             QByteArray("<tr><td>y</td></tr>").repeated(200) + "</table>",
         1},
    };
    constexpr double bound = 24.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(CostGrowth(showing(c.unit.repeated(c.count)), showing(c.unit.repeated(8 * c.count)), bound),
                  bound);
    }
}

// The parser reads a page in time that grows with what stands open at each character and tag it
// reads: a page it cannot read within its bounds (many elements left open before a long text, or
// many that differ in an attribute) is cut short within a second, and the text of its beginning is
// shown, with the note that the rest is left out.
TEST_F(WebBrowserTest, APageTheParserCannotReadInTimeIsShownByItsBeginning) {
    QByteArray differing = "x";
    for (int i = 0; i < 20000; ++i)
        differing += "<b class=c" + QByteArray::number(i) + ">";
    const QByteArray beforeText = QByteArray("<b>").repeated(2000) + QByteArray(900000, 'x');
    for (const QByteArray& page : {beforeText, differing}) {
        const ShownPage shown = ShownPageOf(QString::fromUtf8(page));
        EXPECT_FALSE(shown.withinBounds);
        EXPECT_TRUE(shown.leftOut);
        EXPECT_TRUE(shown.text.startsWith(u'x'));
    }
    constexpr double bound = 24.0;
    EXPECT_LT(CostGrowth(showing(beforeText),
                         showing(QByteArray("<b>").repeated(8000) + QByteArray(900000, 'x')), bound, 1),
              bound);
}

// A page past the length the parser reads is read from its beginning, cut where it is short
// enough; a character of two halves at that cut is left out whole, never shown as a half.
TEST_F(WebBrowserTest, APageTooLongToParseIsReadFromItsBeginningWithItsCharactersWhole) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString beginning = "<p>" + QString(65536 - 4, u'a');
    const ShownPage shown = ShownPageOf(beginning + emoji + QString(1000000, u'b'));
    EXPECT_FALSE(shown.withinBounds);
    EXPECT_TRUE(shown.leftOut);
    EXPECT_TRUE(shown.text.trimmed() == QString(65536 - 4, u'a')) << text(shown.text.right(20));
}

// A thread may run with its signals blocked (it takes the mask of the thread that starts it, and
// a program that of its parent): the parser's bound holds there too, in each of two threads reading
// at once, and each thread's mask is as it was afterwards. A page read to its end would show
// ShownPage::MaxShownText characters of its text; one cut short shows the text of its beginning.
TEST_F(WebBrowserTest, TheParsersBoundHoldsInThreadsWithTheirSignalsBlocked) {
    const QString page = QString::fromUtf8(QByteArray("<b>").repeated(2000) + QByteArray(900000, 'x'));
    struct Reading {
        ShownPage shown;
        bool maskKept = false;
    };
    Reading readings[2];
    const auto read = [&page](Reading& reading) {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, nullptr, &before);
        reading.shown = ShownPageOf(page);
        sigset_t after;
        pthread_sigmask(SIG_BLOCK, nullptr, &after);
        reading.maskKept = true;
        for (int signal = 1; signal <= SIGRTMAX; ++signal)
            reading.maskKept =
                reading.maskKept && sigismember(&before, signal) == sigismember(&after, signal);
    };
    std::thread first(read, std::ref(readings[0]));
    std::thread second(read, std::ref(readings[1]));
    first.join();
    second.join();
    for (const Reading& reading : readings) {
        EXPECT_FALSE(reading.shown.withinBounds);
        EXPECT_TRUE(reading.shown.leftOut);
        EXPECT_TRUE(reading.shown.text.startsWith(u'x'));
        EXPECT_LT(reading.shown.text.size(), ShownPage::MaxShownText / 2);
        EXPECT_TRUE(reading.maskKept);
    }
}

// Where its text is past the bounds, what a page shows of it is bounded too: megabytes of text on
// one line show the first part of it, and a note that the rest is left out.
TEST_F(WebBrowserTest, APageOfMegabytesOfTextShowsItsBeginningAndSaysTheRestIsLeftOut) {
    QWidget window;
    WebBrowser browser(&window);
    browser.SetLeftOutNote("[rest left out]");
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"4 MB on one line", "<p>" + QByteArray(4000000, 'a')},
        {"300 KB of words", "<p>" + QByteArray("Wort f\xc3\xbcr Wort ").repeated(20000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/long", LoopbackHttpServer::text(c.page, "text/html; charset=utf-8"));
        load(browser, url("/long"));
        const QString shown = view->toPlainText();
        EXPECT_LE(shown.size(), ShownPage::MaxShownText + 100);
        EXPECT_TRUE(shown.endsWith("[rest left out]")) << text(shown.right(100));
        EXPECT_FALSE(shown.contains(u'<'));
    }
    // A page that is shown whole says nothing of the kind.
    server.route("/short", LoopbackHttpServer::text("<p>" + QByteArray("Wort ").repeated(100)));
    load(browser, url("/short"));
    EXPECT_FALSE(view->toPlainText().contains("[rest left out]"));
}

// A page's text is written as a reader sees it: words, a blank between them, lines where blocks,
// rows and line breaks end them, cells side by side, entities read.
TEST_F(WebBrowserTest, APageShownAsItsTextShowsItsWordsAndLines) {
    const QByteArray page = "<h1>Title &amp; more</h1><p>First   para-\ngraph <b>bold</b></p>"
                            "<table><tr><td>a<td>b<tr><td>c<td>d</table><pre>  kept\n  as is</pre>"
                            "line<br>break<script>hidden()</script>" +
                            nest(Table, TableEnd, 16, "deep");
    const ShownPage shown = ShownPageOf(QString::fromLatin1(page));
    ASSERT_FALSE(shown.withinBounds);
    EXPECT_EQ(text(shown.text),
              "Title & more\nFirst para- graph bold\n\na\tb\nc\td\n\n  kept\n  as is\nline\nbreak\ndeep");
    EXPECT_FALSE(shown.leftOut);
    // A cluster goes on across the elements and comments between its pieces.
    const QString accents = QString(QChar(0x301)).repeated(10);
    const ShownPage cluster = ShownPageOf("a" + ("<x-y>" + accents + "</x-y><!---->").repeated(3) + "b" +
                                          QString::fromLatin1(nest(Table, TableEnd, 16)));
    ASSERT_FALSE(cluster.withinBounds);
    EXPECT_EQ(cluster.text.section(u'\n', 0, 0), "a" + accents + accents.left(5) + "b");
}

// Qt's rich text reads the elements in scripts and style sheets as any others, and applies every
// rule of a style sheet to every element: what they hold is never written, however many elements,
// and the page around them is shown as it is.
TEST_F(WebBrowserTest, WhatScriptsAndStyleSheetsHoldNeverReachesTheLayout) {
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    for (const QByteArray container : {"script", "style", "SCRIPT", "template", "title", "noframes"}) {
        SCOPED_TRACE(container.constData());
        const QByteArray page = "<p>Before</p><" + container + " type=x>" +
                                QByteArray("<table>").repeated(300) + "x<title>Inside</title></" + container +
                                "><p>Shown</p>";
        server.route("/inside", LoopbackHttpServer::text(page));
        load(browser, url("/inside"));
        const QString shown = view->toPlainText();
        EXPECT_EQ(text(shown), "Before\nShown");
        EXPECT_EQ(view->documentTitle(), QString());
    }
    // A style sheet's rules are not applied, and a script's end may stand in any case.
    server.route("/styled", LoopbackHttpServer::text("<style>p { color: red }</style><script>x = 1;</ScRiPt >"
                                                     "<p>Shown</p>"));
    load(browser, url("/styled"));
    EXPECT_EQ(view->toPlainText(), "Shown");
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    EXPECT_NE(cursor.charFormat().foreground().color(), QColor(Qt::red));
}

// A dictionary's result is a long table, a row for each hit, each holding a small table of its
// own; a page may hold many tables side by side. Each table lays out only what it holds: such pages
// stay rich text.
TEST_F(WebBrowserTest, ALongTableOfSmallTablesStaysRichText) {
    const QByteArray row =
        "<tr><td>word</td><td><table><tr><td>Wort</td><td>Satz</td></tr></table></td></tr>\n";
    const struct {
        const char* name;
        QByteArray page;
        bool rich;
    } cases[] = {
        {"3,000 rows each holding a small table", "<table>" + row.repeated(3000) + "</table>", true},
        {"5,000 tables side by side",
         QByteArray("<table><tr><td>a</td><td>b</td></tr></table>\n").repeated(5000), true},
        // Past the bounds all the same.
        {"4,500 rows each holding a small table", "<table>" + row.repeated(4500) + "</table>", false},
    };
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/long", LoopbackHttpServer::text(c.page));
        load(browser, url("/long"));
        const QString shown = view->toPlainText();
        EXPECT_FALSE(shown.contains(u'<'));
        EXPECT_TRUE(shown.contains("Satz") || shown.contains(u'b'));
        EXPECT_EQ(shownRich(view->document()), c.rich);
        if (c.rich) {
            EXPECT_EQ(view->document()->rootFrame()->childFrames().size(),
                      c.page.count("<table>") - c.page.count("<td><table>"));
        }
    }
}

// Qt lays out a line again for every picture in it, and compares a background made of a picture of
// its own with every other format the page holds: the view, which shows no picture, writes none of
// a page's pictures and answers every one it names with the same.
TEST_F(WebBrowserTest, PicturesNeverReachTheLayout) {
    const QByteArray page =
        "<body background=back.png><p>" + QByteArray("<img src=pic.png>x").repeated(1000) +
        QByteArray("<'img' src=pic.png><\"IMG\" src=pic.png>").repeated(10) + "</p><p>" +
        QByteArray("<span style=\"background-image: url(pic.png)\">y </span>").repeated(1000) +
        "</p><table background=pic.png><tr>" + QByteArray("<td background=cell.png>z</td>").repeated(200) +
        "</tr></table></body>";
    server.route("/pictures", LoopbackHttpServer::text(page));
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    load(browser, url("/pictures"));
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    const QString shown = view->toPlainText();
    EXPECT_EQ(shown.count(u'x'), 1000);
    EXPECT_EQ(shown.count(u'z'), 200);
    EXPECT_FALSE(shown.contains(QChar::ObjectReplacementCharacter));
    EXPECT_LT(view->document()->allFormats().size(), 100);
}

// Every character at which no line surely breaks joins a word: every space separator and format
// character but the ASCII blank, whatever Unicode calls it (the layout breaks no line at a no-break,
// narrow no-break or figure space, nor at a joiner). So does every blank inside "nobr", the one
// element written that keeps its lines whole.
TEST_F(WebBrowserTest, EveryCharacterButABlankATabOrALineBreakJoinsAWord) {
    // Each page is laid out where it is looked at: a browser not shown decides how, and lays out
    // only as much as the test asks of it.
    WebBrowser browser;
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    const QString half(5001, u'a');
    const QList<char32_t> characters = SpacesFormatsAndLineBreaks();
    ASSERT_GT(characters.size(), 100);
    for (const char32_t c : characters) {
        SCOPED_TRACE(QString::number(c, 16).toStdString());
        server.route("/joined", LoopbackHttpServer::text(
                                    "<p>" + (half + QString::fromUcs4(&c, 1) + half).toUtf8() + "</p>",
                                    "text/html; charset=utf-8"));
        load(browser, url("/joined"));
        ASSERT_NE(browser.Document(), nullptr);
        ASSERT_FALSE(view->toPlainText().contains(u'<'));
        EXPECT_EQ(view->wordWrapMode(), LineSurelyBreaksAt(c) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                              : QTextOption::WrapAnywhere);
    }

    const QByteArray words = (QByteArray(99, 'a') + ' ').repeated(120);
    const struct {
        const char* name;
        QByteArray page;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"in a paragraph", "<p>" + words + "</p>", QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"after an element that keeps its lines whole", "<nobr>a b</nobr><p>" + words + "</p>",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"kept from breaking", "<nobr>" + words + "</nobr>", QTextOption::WrapAnywhere},
        {"in an element kept from breaking", "<nobr><b>" + words + "</b></nobr>", QTextOption::WrapAnywhere},
        {"kept from breaking behind a section", "<p><section><nobr><p></section>" + words,
         QTextOption::WrapAnywhere},
        // Styles and attributes that would keep lines whole are not written.
        {"in a style of no wrapping", "<span style=\"white-space: nowrap\">" + words + "</span>",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"in a cell that does not wrap", "<table><tr><td nowrap>" + words + "</td></tr></table>",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/kept", LoopbackHttpServer::text(c.page));
        load(browser, url("/kept"));
        ASSERT_NE(browser.Document(), nullptr);
        ASSERT_FALSE(view->toPlainText().contains(u'<'));
        EXPECT_EQ(view->wordWrapMode(), c.wrap);
    }
}

// Qt breaks a line inside a word only after it looked for the word's end from the line's start,
// in time that grows with the square of the word's length: the lines of a page with a word longer
// than any real one break anywhere, and those of a page without one at the ends of words.
TEST_F(WebBrowserTest, APageWithAWordOfAbsurdLengthBreaksItsLinesAnywhere) {
    const struct {
        const char* name;
        QByteArray page;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"a word of 10,001 letters", QByteArray(10001, 'a'), QTextOption::WrapAnywhere},
        {"a word of 190,000 letters", "<p>" + QByteArray(190000, 'a') + "</p>", QTextOption::WrapAnywhere},
        {"a word of 27,000 letters joined by no-break spaces",
         (QByteArray(9000, 'a') + "\xc2\xa0").repeated(3), QTextOption::WrapAnywhere},
        {"a word of 27,000 letters joined by comments", (QByteArray(9000, 'a') + "<!-- -->").repeated(3),
         QTextOption::WrapAnywhere},
        {"a word of 27,000 letters joined by tags",
         (QByteArray(9000, 'a') + "<span class=x></span >").repeated(3), QTextOption::WrapAnywhere},
        {"a word past the bounds, shown as text", nest(Table, TableEnd, 16, QByteArray(12000, 'a')),
         QTextOption::WrapAnywhere},
        {"a word of 10,000 letters", QByteArray(10000, 'a'), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"words of 9,000 letters in tags with long names",
         ("<p title=" + QByteArray(20000, 't') + ">" + QByteArray(9000, 'a') + "</p>\n").repeated(3),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"many words", QByteArray("<p>Wort f\xc3\xbcr Wort</p>\n").repeated(9000),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/word", LoopbackHttpServer::text(c.page, "text/html; charset=utf-8"));
        load(browser, url("/word"));
        ASSERT_EQ(view->wordWrapMode(), c.wrap);
        EXPECT_FALSE(view->toPlainText().contains(u'<'));
    }
}

TEST_F(WebBrowserTest, HistoryWalksBackAndForwardAndRefreshLoadsAgain) {
    server.route("/one", LoopbackHttpServer::text("<body>one</body>"));
    server.route("/two", LoopbackHttpServer::text("<body>two</body>"));
    server.route("/three", LoopbackHttpServer::text("<body>three</body>"));
    WebBrowser browser;
    EXPECT_FALSE(browser.CanGoBack());
    load(browser, url("/one"));
    load(browser, url("/two"));
    EXPECT_TRUE(browser.CanGoBack());
    EXPECT_FALSE(browser.CanGoForward());

    QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
    browser.GoBack();
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_EQ(browser.LocationURL().toString(), url("/one"));
    EXPECT_EQ(browser.BodyInnerHtml(), "one");
    EXPECT_FALSE(browser.CanGoBack());
    EXPECT_TRUE(browser.CanGoForward());

    browser.GoForward();
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_EQ(browser.LocationURL().toString(), url("/two"));
    browser.Refresh();
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_EQ(browser.BodyInnerHtml(), "two");
    EXPECT_EQ(server.requests().size(), 5);

    // A new page after going back drops the pages that were ahead.
    browser.GoBack();
    ASSERT_TRUE(complete.wait(10000));
    load(browser, url("/three"));
    EXPECT_FALSE(browser.CanGoForward());
    browser.GoBack();
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_EQ(browser.LocationURL().toString(), url("/one"));
}

TEST_F(WebBrowserTest, LinksOfThePageAreFollowedOnlyToWebPages) {
    server.route("/dir/start", LoopbackHttpServer::text("<body><a href=\"next\">next</a></body>"));
    server.route("/dir/next", LoopbackHttpServer::text("<body>next page</body>"));
    QWidget window;
    WebBrowser browser(&window);
    window.show();
    load(browser, url("/dir/start"));
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);

    for (const char* refused :
         {"javascript:alert(1)", "file:///etc/hostname", "mailto:a@b.c", "ftp://127.0.0.1/"}) {
        emit view->anchorClicked(QUrl(QString::fromLatin1(refused)));
        QCoreApplication::processEvents();
        EXPECT_FALSE(browser.Busy()) << refused;
        EXPECT_EQ(browser.LocationURL().toString(), url("/dir/start")) << refused;
    }
    EXPECT_EQ(server.requests().size(), 1);

    // A relative link is resolved against the page and becomes a history entry.
    QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
    emit view->anchorClicked(QUrl("next"));
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_EQ(browser.LocationURL().toString(), url("/dir/next"));
    EXPECT_TRUE(view->toPlainText().contains("next page"));
    EXPECT_TRUE(browser.CanGoBack());
}

// A click on a link of the page shown goes where a browser would go: against the address the page
// names for its links (its "base"), else against its own; a link that then leads to no web page
// goes nowhere.
TEST_F(WebBrowserTest, AClickOnALinkGoesWhereThePageSaysItsLinksLead) {
    server.route("/dir/next", LoopbackHttpServer::text("<body>beside the page</body>"));
    server.route("/other/next", LoopbackHttpServer::text("<body>where the page says</body>"));
    const struct {
        const char* base;
        const char* reached; // none: nothing is loaded
    } cases[] = {
        {nullptr, "/dir/next"},
        {"/other/", "/other/next"},
        {"javascript:void(0)/", nullptr},
        {"file:///tmp/", nullptr},
    };
    QWidget window;
    WebBrowser browser(&window);
    window.resize(400, 300);
    window.show();
    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base ? c.base : "no base");
        const QByteArray head = c.base ? "<head><base href=\"" + QByteArray(c.base) + "\"></head>" : "";
        server.route("/dir/start", LoopbackHttpServer::text("<html>" + head +
                                                            "<body><p>Go <a href=\"next\">"
                                                            "next</a></p></body></html>"));
        load(browser, url("/dir/start"));
        const qsizetype requests = server.requests().size();
        const QTextCursor link = view->document()->find("next");
        ASSERT_FALSE(link.isNull());
        QTextCursor inside(view->document());
        inside.setPosition(link.selectionStart() + 2);
        QSignalSpy complete(&browser, &WebBrowser::DocumentComplete);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(inside).center());
        if (c.reached) {
            ASSERT_TRUE(complete.wait(10000));
            EXPECT_EQ(browser.LocationURL().toString(), url(c.reached));
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(browser.Busy());
            EXPECT_TRUE(complete.isEmpty());
            EXPECT_EQ(server.requests().size(), requests);
        }
    }
}

TEST_F(WebBrowserTest, KeepsTheBodyBytesAndTheShownDocument) {
    const QByteArray page =
        "<html><body><p>Caf\xe9 \x80 5</p><script>document.write('INJECTED')</script></body></html>";
    server.route("/w", LoopbackHttpServer::text(page, "text/html; charset=windows-1252"));
    WebBrowser browser;
    EXPECT_EQ(browser.Document(), nullptr);
    load(browser, url("/w"));
    EXPECT_EQ(browser.Body(), page);
    QTextDocument* document = browser.Document();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->toPlainText().contains(QString::fromUtf8("Café € 5")));
    // Scripts are neither run nor shown.
    EXPECT_FALSE(document->toPlainText().contains("INJECTED"));
    EXPECT_FALSE(document->toPlainText().contains("document.write"));
}

// Whether something opened the named pipe for reading, told by a writer that can open it only
// then. The writer's open also lets a reader that is stuck in its open go on, so a view that opens
// the pipe fails the test instead of stopping it.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path) : m_path(QFile::encodeName(path).toStdString()) {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatch() {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// A device that never ends read whole never returns: such a view would stop the test, so after
// the wait it ends the test program, saying why.
class EndlessReadWatch {
public:
    explicit EndlessReadWatch(std::chrono::seconds limit) {
        m_thread = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fputs("The page view is still reading a local device: it opened /dev/zero.\n", stderr);
                std::_Exit(1);
            }
        });
    }
    ~EndlessReadWatch() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

TEST_F(WebBrowserTest, APageShownOpensNoLocalPathItNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secret = dir.filePath("secret.png");
    QImage(37, 23, QImage::Format_RGB32).save(secret);
    ASSERT_TRUE(QFile::exists(secret));
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int inotify = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(::inotify_add_watch(inotify, QFile::encodeName(secret).constData(), IN_OPEN), 0);

    const QByteArray localUrl = QUrl::fromLocalFile(secret).toEncoded();
    const QByteArray page = "<html><head><link rel=\"stylesheet\" href=\"" + localUrl +
                            "\"></head><body background=\"" + localUrl +
                            "\"><p>Pictures</p><table background=\"" + QUrl::fromLocalFile(pipe).toEncoded() +
                            "\"><tr><td background=\"" + QFile::encodeName(secret) +
                            "\">cell</td></tr></table><span style=\"background-image: url(/dev/zero)\">"
                            "span</span>"
                            "<img src=\"" +
                            QUrl::fromLocalFile(pipe).toEncoded() +
                            "\">"
                            "<img src=\"" +
                            QFile::encodeName(pipe) +
                            "\">"
                            "<img src=\"" +
                            localUrl +
                            "\">"
                            "<img src=\"" +
                            QFile::encodeName(secret) +
                            "\">"
                            "<img src=\"secret.png\">"
                            "<img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></body></html>";
    server.route("/p", LoopbackHttpServer::text(page));
    // The relative name is one of the working folder's.
    const QString savedCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());

    const PipeWatch pipeWatch(pipe);
    QWidget window;
    WebBrowser browser(&window);
    window.resize(400, 300);
    {
        const EndlessReadWatch zeroWatch(std::chrono::seconds(10));
        window.show();
        load(browser, url("/p"));
        // Painting lays out every image.
        window.grab();
    }
    QDir::setCurrent(savedCurrent);

    auto* view = browser.findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->toPlainText().contains("Pictures"));
    EXPECT_FALSE(pipeWatch.opened());
    inotify_event events[8];
    EXPECT_LT(::read(inotify, events, sizeof events), 0) << "the local picture was opened";
    ::close(inotify);
}

} // namespace
