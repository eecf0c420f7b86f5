/*
 * Tests the HTTP transport as pure functions over a ConnectionRequest record, with no socket
 * involved. PrepareRequest reads the URL and proxy settings into Host, Port, Path, UseTls and the
 * finished RequestText. ReceiveData is then fed raw bytes as a socket would deliver them, and
 * GetWinsockResult turns what arrived into Result: the decoded body, error texts, a saved file or
 * a rebuilt request for a redirect. The helpers below always call these in that order (prepare,
 * receive, mark the peer closed, read the result), as the transport itself must. DownloadTest adds
 * saving a body under Downloads and keeping it with KeepDownload.
 */
#include "transport/Http.h"
#include "common/TextElements.h"
#include "platform/HttpAddress.h"
#include "platform/Winsock.h"
#include "tests/support/FolderSyncs.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Internet.h"
#include "transport/ZLib.h"

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Every request is prepared against this one moment, so the request text, including its
// Last-Modified line in commonLines, can be compared byte for byte.
const QDateTime fixedTime(QDate(2026, 3, 5), QTime(14, 7, 9));

// The fixed lines every request carries after the Host/Connection/Accept-Encoding lines.
const QString commonLines = "Expires: Mon, 26 Jul 1997 05:00:00 GMT\r\n"
                            "Last-Modified: Thu, 05 Mar 2026 14:07:09 GMT\r\n"
                            "Cache-Control: no-cache, no-store, must-revalidate\r\n"
                            "Cache-Control: post-check=0, pre-check=0\r\n"
                            "Pragma: no-cache\r\n"
                            "Accept: */*\r\n"
                            "User-Agent: Treva.NET\r\n";

// Builds a bare record for a URL with no proxy, TLS or credentials set; PrepareRequest fills in
// everything else.
ConnectionRequest requestFor(const QString& url) {
    ConnectionRequest r;
    r.Name = "google";
    r.URL = url;
    return r;
}

// Takes the record by value and returns the changed copy, so it can wrap requestFor inline in a
// case table.
ConnectionRequest withProxy(ConnectionRequest r, const QString& server, const QString& port) {
    r.UseProxy = true;
    r.ProxyServer = server;
    r.ProxyPort = port;
    return r;
}

// A record that has received `raw` over its socket and whose peer closed.
ConnectionRequest received(const QByteArray& raw, const QString& url = "http://h/old?x") {
    // PrepareRequest must run first: it sets the fields that ReceiveData and GetWinsockResult read
    // back, such as the URL the redirect tests resolve against.
    ConnectionRequest r = requestFor(url);
    Http::PrepareRequest(r, fixedTime);
    Http::ReceiveData(r, raw);
    // Setting Finished stands for the peer having closed the connection, which is what lets a body
    // without a length count as ended.
    r.Finished = true;
    return r;
}

class HttpTest : public TrevaTest {};

// One expected reading of a URL: where the socket connects (host, port, tls), the request target
// that goes on the GET line, and the value of the Host header, which differs from the connect host
// when a proxy is used.
struct TargetCase {
    const char* name;
    ConnectionRequest request;
    QString host;
    int port;
    QString path;
    QString hostLine;
    bool tls;
};

// Covers the URL forms PrepareRequest accepts. A missing scheme means http; a default port is
// dropped from the Host line ("h:80" gives "h"); a fragment is never sent; a plain request through
// a proxy uses the absolute URL as its target and connects to the proxy, while an https one
// connects to the origin on 443 with an origin-form target.
TEST_F(HttpTest, PrepareRequestFindsConnectionTargetAndPath) {
    const TargetCase cases[] = {
        {"direct with prefix", requestFor("http://h:8080/a b?q=1"), "h", 8080, "/a%20b?q=1", "h:8080", false},
        {"direct without prefix", requestFor("h:8080/a b?q=1"), "h", 8080, "/a%20b?q=1", "h:8080", false},
        {"no path", requestFor("http://h"), "h", 80, "/", "h", false},
        {"query without path", requestFor("http://h?q=1"), "h", 80, "/?q=1", "h", false},
        {"default port written out", requestFor("http://h:80/x"), "h", 80, "/x", "h", false},
        {"fragment not sent", requestFor("http://h/x#top"), "h", 80, "/x", "h", false},
        {"https", requestFor("https://secure.example/x?y"), "secure.example", 443, "/x?y", "secure.example",
         true},
        {"proxy", withProxy(requestFor("s/x"), "p", "3128"), "p", 3128, "http://s/x", "s", false},
        // A secure request goes through the proxy's tunnel and asks the origin directly.
        {"https through proxy", withProxy(requestFor("https://s/x"), "p", "3128"), "s", 443, "/x", "s", true},
        // Nothing from a URL may end the request line or add a header line.
        {"control characters escaped", requestFor("http://h/a\r\nX-Evil: 1"), "h", 80, "/a%0D%0AX-Evil:%201",
         "h", false},
        {"non-ASCII escaped", requestFor(QString::fromUtf8("http://h/\xc3\xa9\xe2\x82\xac")), "h", 80,
         "/%E9%E2%82%AC", "h", false},
    };
    // SCOPED_TRACE tags every failure inside the loop body with the case name, so a failing row
    // can be identified without separate tests.
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionRequest r = c.request;
        Http::PrepareRequest(r, fixedTime);
        EXPECT_EQ(r.Host, c.host);
        EXPECT_EQ(r.Port, c.port);
        EXPECT_EQ(r.Path, c.path);
        EXPECT_EQ(r.UseTls, c.tls);
        // Only the first two lines are checked here; the full header block is pinned down by the
        // exact-bytes tests further on.
        EXPECT_TRUE(r.RequestText.startsWith("GET " + c.path + " HTTP/1.1\r\nHost: " + c.hostLine + "\r\n"))
            << r.RequestText.toStdString();
    }
}

// A default record has an empty URL; the check is that PrepareRequest leaves both the request text
// and the host empty rather than building a request to nowhere.
TEST_F(HttpTest, EmptyUrlPreparesNothing) {
    ConnectionRequest r;
    Http::PrepareRequest(r, fixedTime);
    EXPECT_TRUE(r.RequestText.isEmpty());
    EXPECT_TRUE(r.Host.isEmpty());
}

// What the connection would read otherwise than a check of the address is no address at all: a
// scheme without "//" would send in the clear to the host after "@", user information names a
// host the request does not go to.
TEST_F(HttpTest, AddressesThatNameNoReachableHostPrepareNothing) {
    // Each address here is refused by ParseAddress. They cover a scheme without "//", user
    // information before the host, an empty or blank host, a scheme-relative address, schemes
    // other than http and https, and a bare host with an empty port.
    for (const char* url : {"https:@127.0.0.1/path",
                            "HTTPS:@evil.example/x",
                            "https:evil.example/x",
                            "http:evil.example",
                            "http://",
                            "https://",
                            "https:///x",
                            "//evil.example/x",
                            "http://user@evil.example/",
                            "https://user:pw@good.example@evil.example/",
                            "http://good.example\\@evil.example/",
                            "http://ho st/",
                            "http://:8080/",
                            "mailto:anna@example.com",
                            "javascript:alert(1)",
                            "ftp://example.com/x",
                            "ftp:/example.com/x",
                            "ftp:/)/other/x",
                            "h:",
                            "h:?x"}) {
        // Each address is tried again through a proxy, because the proxy path builds an absolute
        // target of its own and must refuse the same addresses.
        for (const bool proxy : {false, true}) {
            ConnectionRequest r = proxy ? withProxy(requestFor(url), "p", "3128") : requestFor(url);
            Http::PrepareRequest(r, fixedTime);
            EXPECT_FALSE(Http::ParseAddress(url).valid) << url;
            EXPECT_TRUE(r.Host.isEmpty()) << url << " through a proxy: " << proxy;
            EXPECT_TRUE(r.RequestText.isEmpty()) << url << " through a proxy: " << proxy;
        }
    }
    // Addresses that must still be read: the scheme is matched without regard to case while the
    // host keeps its case, an IPv6 host keeps its brackets, and an "@" in the path or query is not
    // read as user information.
    const struct {
        const char* url;
        bool tls;
        QString host;
        int port;
    } read[] = {
        {"HTTPS://Secure.example/x", true, "Secure.example", 443},
        {"Http://h:81", false, "h", 81},
        {"h:8080/a", false, "h", 8080},
        {"https://[::1]:8443/", true, "[::1]", 8443},
        {"http://h/a@b", false, "h", 80},
        {"http://h?next=http://evil@x", false, "h", 80},
    };
    // Only ParseAddress is checked for these rows; the target and the URL handed to the network
    // access are checked in the test after this one.
    for (const auto& c : read) {
        const Http::Address address = Http::ParseAddress(c.url);
        EXPECT_TRUE(address.valid) << c.url;
        EXPECT_EQ(address.tls, c.tls) << c.url;
        EXPECT_EQ(address.host, c.host) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
    }
}

// A port is read or the address is refused: one taken for the scheme's would send the request, the
// login in its query, to another server than the one named. An IPv6 address stands in its brackets,
// with a scheme or without one, as any host does.
TEST_F(HttpTest, ThePortAndTheHostAreReadOrTheAddressIsRefused) {
    // Ports that are zero, above 65535, empty, signed, spaced or followed by letters are refused,
    // not defaulted. Also refused: IPv6 hosts without their closing bracket or with junk after it,
    // brackets round an IPv4 address, an unbracketed IPv6 address, a zone id, percent-escapes in
    // the host, and quote, angle, comma and semicolon characters.
    for (const char* url : {"http://h:0/",
                            "http://h:99999/",
                            "http://h:65536/",
                            "http://h:abc/",
                            "http://h:/",
                            "http://h:80abc/",
                            "http://h:+80/",
                            "http://h: 80/",
                            "h:0/x",
                            "h:99999/x",
                            "http://[::1]:0/",
                            "[::1]:99999/x",
                            "[::1]:abc/x",
                            "[::1]:/x",
                            "[::1]x/",
                            "[::1",
                            "http://[::1/",
                            "http://[zz::1]/",
                            "[127.0.0.1]/x",
                            "::1/x",
                            "http://[::1%25eth0]/",
                            "http://ex%61mple.com/",
                            "http://a\"b/",
                            "http://a<b/",
                            "http://a,b/",
                            "http://a;b/"}) {
        // The parser and the request builder are checked together so that neither one accepts an
        // address the other refuses.
        EXPECT_FALSE(Http::ParseAddress(url).valid) << url;
        ConnectionRequest r = requestFor(url);
        Http::PrepareRequest(r, fixedTime);
        EXPECT_TRUE(r.Host.isEmpty()) << url;
        EXPECT_TRUE(r.RequestText.isEmpty()) << url;
    }
    // requestUrl is what RequestUrl builds for the network access. It drops a default port even
    // when written with leading zeros ("00080" reads as 80), drops the fragment, percent-encodes
    // the query's space, lower-cases the host and gives a non-ASCII host in its ASCII-compatible
    // form. Meanwhile address.target keeps the raw text, space included.
    const struct {
        const char* url;
        bool tls;
        QString host;
        int port;
        QString target;
        QString requestUrl; // as the network access takes it
    } read[] = {
        {"[::1]:8080/x", false, "[::1]", 8080, "/x", "http://[::1]:8080/x"},
        {"[::1]/x?q=a b", false, "[::1]", 80, "/x?q=a b", "http://[::1]/x?q=a%20b"},
        {"http://[::1]:8080/x", false, "[::1]", 8080, "/x", "http://[::1]:8080/x"},
        {"HTTPS://[2001:db8::7]/", true, "[2001:db8::7]", 443, "/", "https://[2001:db8::7]/"},
        {"h:65535/x", false, "h", 65535, "/x", "http://h:65535/x"},
        {"http://h:1", false, "h", 1, "/", "http://h:1/"},
        {"http://h:00080/", false, "h", 80, "/", "http://h/"},
        {"https://h:443?a=b#frag", true, "h", 443, "/?a=b", "https://h/?a=b"},
        {"http://Secure-Host_1.example.:81/p", false, "Secure-Host_1.example.", 81, "/p",
         "http://secure-host_1.example.:81/p"},
        {"http://m\u00fcller.example/", false, "m\u00fcller.example", 80, "/",
         "http://xn--mller-kva.example/"},
    };
    // ASSERT rather than EXPECT, because the remaining checks on an invalid address would only
    // repeat the same failure.
    for (const auto& c : read) {
        const Http::Address address = Http::ParseAddress(QString::fromUtf8(c.url));
        ASSERT_TRUE(address.valid) << c.url;
        EXPECT_EQ(address.tls, c.tls) << c.url;
        EXPECT_EQ(address.host, c.host) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
        EXPECT_EQ(address.target, c.target) << c.url;
        // FullyEncoded is the form in which the expected strings are written, with the space as
        // %20 and the host in its ASCII form.
        EXPECT_EQ(Http::RequestUrl(address).toString(QUrl::FullyEncoded), c.requestUrl) << c.url;
    }
    // An address with user information yields an empty QUrl, so a caller that skips the valid flag
    // still gets nothing to fetch.
    EXPECT_TRUE(Http::RequestUrl(Http::ParseAddress("http://user@h/")).isEmpty());
}

// The network access follows a redirect only where the one reading of its address leads, and
// never out of TLS.
TEST_F(HttpTest, ARedirectIsFollowedOnlyToWhatTheAddressIsReadAs) {
    // Both origins share a host and path and differ only in scheme, so each row's result depends
    // on the target and on whether the start was TLS.
    const QUrl plain("http://a.example/x");
    const QUrl secure("https://a.example/x");
    const struct {
        QUrl from;
        QUrl to;
        bool followed;
    } cases[] = {
        {plain, QUrl("http://b.example/y"), true},          {plain, QUrl("https://b.example:8443/y"), true},
        {secure, QUrl("https://b.example/y"), true},        {plain, QUrl("http://[::1]:8080/y"), true},
        {secure, QUrl("http://b.example/y"), false},        {plain, QUrl("http://user@127.0.0.1/y"), false},
        {plain, QUrl("http://user:pw@b.example/y"), false}, {plain, QUrl("ftp://b.example/y"), false},
        {plain, QUrl("file:///etc/passwd"), false},         {plain, QUrl("http:///y"), false},
    };
    // The target's string goes into the failure message, because QUrl has no printer of its own in
    // the test output.
    for (const auto& c : cases)
        EXPECT_EQ(Http::MayRedirect(c.from, c.to), c.followed) << c.to.toString().toStdString();
}

// The proxy is read as every address is: blanks around its setting are no part of it, an IPv6
// address may stand without its brackets, and a proxy that names no host and port (an empty one
// too) sends nothing, rather than sending past the proxy the member asked for.
TEST_F(HttpTest, TheProxyIsReadAsEveryAddressIs) {
    // An empty host column means PrepareRequest must leave Host and RequestText empty: the request
    // is neither sent to the proxy nor sent directly.
    const struct {
        const char* server;
        const char* port;
        QString host; // empty: nothing is sent
        int hostPort;
    } cases[] = {
        {"proxy.local", "3128", "proxy.local", 3128},
        {"  proxy.local ", " 3128  ", "proxy.local", 3128},
        {"::1", "8080", "[::1]", 8080},
        {"[::1]", "8080", "[::1]", 8080},
        {"proxy.local", "0", "", 0},
        {"proxy.local", "99999", "", 0},
        {"proxy.local", "proxy", "", 0},
        {"proxy.local", "31 28", "", 0},
        {"proxy.local:3128", "3128", "", 0},
        {"http://proxy.local", "3128", "", 0},
        {"user@proxy.local", "3128", "", 0},
        {"proxy.local/x", "3128", "", 0},
        {"proxy.local#", "3128", "", 0},
        {"proxy.local", "3128#", "", 0},
        {"proxy.local", "3128/x", "", 0},
        {"prox y", "3128", "", 0},
        // A member who asked for a proxy and named none is sent nowhere, not past it.
        {"", "3128", "", 0},
        {"proxy.local", "", "", 0},
        {"proxy.invalid:3128", "", "", 0},
        {"", "", "", 0},
    };
    // Every proxy row runs for a plain and a secure request, because the two use the proxy
    // differently and both must refuse a bad setting.
    for (const bool secure : {false, true}) {
        for (const auto& c : cases) {
            // A readable label for failure messages, giving the server and port settings as they
            // were written.
            const QString at = QString(c.server) + " / " + c.port + (secure ? " (https)" : "");
            ConnectionRequest r =
                withProxy(requestFor(secure ? "https://www.example.com/x" : "http://www.example.com/x"),
                          c.server, c.port);
            Http::PrepareRequest(r, fixedTime);
            // A refused proxy setting is checked and the row ends, since there is no connect
            // target to compare.
            if (c.host.isEmpty()) {
                EXPECT_TRUE(r.Host.isEmpty()) << at.toStdString();
                EXPECT_TRUE(r.RequestText.isEmpty()) << at.toStdString();
                continue;
            }
            // A plain request is sent to the proxy; a secure one goes through its tunnel.
            EXPECT_EQ(r.Host, secure ? "www.example.com" : c.host) << at.toStdString();
            EXPECT_EQ(r.Port, secure ? 443 : c.hostPort) << at.toStdString();
            // ProxyServer and ProxyPort are written back in their normalised form: trimmed, the
            // IPv6 host bracketed, and the port as plain digits.
            EXPECT_EQ(r.ProxyServer, c.host) << at.toStdString();
            EXPECT_EQ(r.ProxyPort, QString::number(c.hostPort)) << at.toStdString();
            EXPECT_TRUE(r.RequestText.startsWith(secure ? "GET /x HTTP/1.1\r\n"
                                                        : "GET http://www.example.com/x HTTP/1.1\r\n"))
                << r.RequestText.toStdString();
        }
    }
}

// Pins the exact byte order of a proxied GET. The order is request line, Host, Connection,
// Accept-Encoding (present only because AcceptGzip is set), the fixed lines, then the Basic
// Proxy-Authorization built from the proxy user and password, and the blank line that ends the
// header block.
TEST_F(HttpTest, GetThroughProxyHasExactBytes) {
    ConnectionRequest r = withProxy(requestFor("www.example.com/search?q=a b"), "proxy.local", "3128");
    r.AcceptGzip = true;
    r.ProxyUserName = "me";
    r.ProxyPassword = "secret";
    Http::PrepareRequest(r, fixedTime);
    EXPECT_EQ(QString::fromLatin1(Http::RequestBytes(r)),
              "GET http://www.example.com/search?q=a%20b HTTP/1.1\r\n"
              "Host: www.example.com\r\n"
              "Connection: close\r\n"
              "Accept-Encoding: gzip, deflate\r\n" +
                  commonLines + "Proxy-Authorization: Basic bWU6c2VjcmV0\r\n\r\n");
}

// Proxy credentials go out only as a pair; a user name alone adds no header.
TEST_F(HttpTest, ProxyUserWithoutPasswordSendsNoProxyAuthorization) {
    ConnectionRequest r = withProxy(requestFor("http://s/x"), "p", "8080");
    r.ProxyUserName = "me";
    Http::PrepareRequest(r, fixedTime);
    EXPECT_FALSE(r.RequestText.contains("Proxy-Authorization"));
}

// Pins a POST. The URL keeps its query on the request line while Body carries the form, and the
// Basic Authorization line comes before Content-Type. Content-Length is counted from Body:
// "term=x&l=de" is 11 bytes.
TEST_F(HttpTest, PostHasExactBytes) {
    ConnectionRequest r = requestFor("http://h:8080/cgi/search.php?term=x&l=de");
    r.IsPost = true;
    r.Body = "term=x&l=de";
    r.UserName = "user";
    r.Password = "pw";
    Http::PrepareRequest(r, fixedTime);
    EXPECT_EQ(QString::fromLatin1(Http::RequestBytes(r)),
              "POST /cgi/search.php?term=x&l=de HTTP/1.1\r\n"
              "Host: h:8080\r\n"
              "Connection: close\r\n" +
                  commonLines +
                  "Authorization: Basic dXNlcjpwdw==\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\n"
                  "Content-Length: 11\r\n\r\n"
                  "term=x&l=de");
}

// One chunked body, with the bytes DecodeChunked should return and the state it should report.
struct ChunkCase {
    const char* name;
    QByteArray body;
    QByteArray decoded;
    Http::ChunkedState state;
};

// Each row checks the decoded prefix together with the state. "1A" is hex for 26, matching the 26
// letters. The binary row's data holds CR LF, so chunks must be cut by their size and not at line
// ends. A truncated body keeps what came ("abc" of 5). A malformed one keeps the data decoded
// before the fault, such as "ab" before an empty size line. The nine-digit size line "000000001"
// is refused even though its value is only 1.
TEST_F(HttpTest, DecodeChunkedCases) {
    const ChunkCase cases[] = {
        {"three chunks", "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", "abcde", Http::ChunkedState::Complete},
        {"hex size", "1A\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n", "abcdefghijklmnopqrstuvwxyz",
         Http::ChunkedState::Complete},
        {"lower-case hex and extension", "a;name=v\r\n0123456789\r\n0\r\n\r\n", "0123456789",
         Http::ChunkedState::Complete},
        {"trailers dropped", "2\r\nab\r\n0\r\nX-Trailer: 1\r\n\r\n", "ab", Http::ChunkedState::Complete},
        {"binary data with CR LF inside", QByteArray("4\r\n\r\n\0\xff\r\n0\r\n\r\n", 14),
         QByteArray("\r\n\0\xff", 4), Http::ChunkedState::Complete},
        {"empty", "", "", Http::ChunkedState::Truncated},
        {"cut inside data", "5\r\nabc", "abc", Http::ChunkedState::Truncated},
        {"no zero chunk", "2\r\nab\r\n", "ab", Http::ChunkedState::Truncated},
        {"size not hex", "zz\r\nab\r\n0\r\n\r\n", "", Http::ChunkedState::Malformed},
        {"empty size line", "2\r\nab\r\n\r\n0\r\n\r\n", "ab", Http::ChunkedState::Malformed},
        {"data longer than size", "2\r\nabc\r\n0\r\n\r\n", "ab", Http::ChunkedState::Malformed},
        {"size beyond the body limit", "FFFFFFF\r\nab\r\n", "", Http::ChunkedState::Malformed},
        {"size line too long", "000000001\r\na\r\n0\r\n\r\n", "", Http::ChunkedState::Malformed},
        {"negative size", "-1\r\na\r\n0\r\n\r\n", "", Http::ChunkedState::Malformed},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state starts at Complete so that each row shows DecodeChunked writing the state, not
        // leaving it as it was.
        Http::ChunkedState state = Http::ChunkedState::Complete;
        EXPECT_EQ(Http::DecodeChunked(c.body, &state), c.decoded);
        EXPECT_EQ(state, c.state);
    }
}

// Header names are matched without regard to case. The first of repeated headers wins, and a last
// line without CR LF is still read. A value after a colon with no space is read as well (Digest).
// The status line never reads as a header, and a name that is only a prefix ("X") matches nothing.
TEST_F(HttpTest, HeaderLookups) {
    const QString headers = "HTTP/1.1 401 Unauthorized\r\n"
                            "content-type: text/html\r\n"
                            "WWW-Authenticate: Basic realm=x\r\n"
                            "X-Twice: first\r\n"
                            "X-Twice: second\r\n"
                            "Proxy-Authenticate:Digest qop=auth\r\n"
                            "X-Last: end";
    // Status code, auth schemes and header values all come from this one raw header string.
    EXPECT_EQ(Http::GetStatusCode(headers), 401);
    EXPECT_EQ(Http::GetHeaderValue(headers, "Content-Type"), "text/html");
    EXPECT_EQ(Http::GetHeaderValue(headers, "X-Twice"), "first");
    EXPECT_EQ(Http::GetHeaderValue(headers, "X-Last"), "end");
    EXPECT_EQ(Http::GetHeaderValue(headers, "X-Missing"), "");
    EXPECT_EQ(Http::GetHeaderValue(headers, "HTTP/1.1 401 Unauthorized"), "");
    EXPECT_EQ(Http::GetHeaderValue(headers, "X"), "");
    EXPECT_EQ(Http::GetAuthScheme(headers), "Basic");
    EXPECT_EQ(Http::GetProxyAuthScheme(headers), "Digest");
}

// A status code needs exactly three digits after the version: "30" and "2x0" give 0, as do garbage
// and an empty line. A status line with no reason phrase still gives its code.
TEST_F(HttpTest, StatusCodes) {
    const std::pair<const char*, int> cases[] = {
        {"HTTP/1.1 200 OK", 200}, {"HTTP/1.0 404 Not Found\r\n", 404},
        {"HTTP/1.1 30 Short", 0}, {"HTTP/1.1 2x0 Bad", 0},
        {"garbage", 0},           {"", 0},
        {"HTTP/1.1 302", 302},
    };
    for (const auto& [line, status] : cases)
        EXPECT_EQ(Http::GetStatusCode(line), status) << line;
}

// The header is split across two arrivals, in the middle of the Content-Length name. Progress is
// -1 until the header block ends; after that it is the body percentage: 4 bytes, then 4 + 3 = 7 of
// 10, which gives 70.
TEST_F(HttpTest, ReceiveDataTracksHeaderEndLengthAndProgress) {
    ConnectionRequest r = requestFor("http://h/");
    EXPECT_EQ(Http::ReceiveData(r, "HTTP/1.1 200 OK\r\nContent-Le").progress, -1);
    EXPECT_FALSE(r.HeaderComplete);
    Http::ReceiveData(r, "ngth: 10\r\n\r\nabcd");
    EXPECT_TRUE(r.HeaderComplete);
    EXPECT_EQ(r.ContentLength, 10);
    EXPECT_EQ(r.Result.ContentLengthText, "10");
    EXPECT_EQ(r.BytesReceived, 4);
    const Http::Reception reception = Http::ReceiveData(r, "efg");
    EXPECT_EQ(reception.progress, 70);
    EXPECT_TRUE(reception.keepReceiving);
    EXPECT_EQ(r.BytesReceived, 7);
}

// Three ways a response can grow without bound, each of which must stop the reception with an
// error text.
TEST_F(HttpTest, ReceiveDataRefusesOversizedResponses) {
    ConnectionRequest announced = requestFor("http://h/");
    // A length announced beyond the limit stops the reception as soon as the header block is read,
    // before any body comes.
    EXPECT_FALSE(
        Http::ReceiveData(announced, "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n").keepReceiving);
    EXPECT_TRUE(announced.Result.ErrorText.startsWith("A connection error has occurred."));

    ConnectionRequest endlessHeader = requestFor("http://h/");
    // Each filler line is 10 + 1000 + 2 = 1012 bytes, so up to 1000 of them offer about a megabyte
    // of header. The header limit must be reached within that many lines.
    const QByteArray line = "X-Filler: " + QByteArray(1000, 'x') + "\r\n";
    bool keep = Http::ReceiveData(endlessHeader, "HTTP/1.1 200 OK\r\n").keepReceiving;
    for (int i = 0; keep && i < 1000; ++i)
        keep = Http::ReceiveData(endlessHeader, line).keepReceiving;
    EXPECT_FALSE(keep);
    EXPECT_FALSE(endlessHeader.Result.ErrorText.isEmpty());

    // A body without a length that does not stop.
    ConnectionRequest endlessBody = requestFor("http://h/");
    // The body has no length, so only the size limit can end it; each arrival adds one mebibyte.
    const QByteArray mebibyte(1024 * 1024, 'x');
    keep = Http::ReceiveData(endlessBody, "HTTP/1.1 200 OK\r\n\r\n").keepReceiving;
    int arrivals = 0;
    for (; keep && arrivals < 100; ++arrivals)
        keep = Http::ReceiveData(endlessBody, mebibyte).keepReceiving;
    EXPECT_FALSE(keep);
    // Reception must stop within one arrival of the body limit, and the buffer kept can hold no
    // more than one header and one body at their limits.
    EXPECT_LE(arrivals, Http::MaxBodySize / mebibyte.size() + 1);
    EXPECT_LE(endlessBody.Received.size(), qsizetype(Http::MaxHeaderSize) + Http::MaxBodySize);
    EXPECT_FALSE(endlessBody.Result.ErrorText.isEmpty());
}

TEST_F(HttpTest, ChunkedAndGzipBodiesAreDecoded) {
    // The body is gzip-compressed first and then wrapped in a single chunk whose size line is the
    // compressed length in hex, so both decodings are needed, transfer coding first.
    const QByteArray gz = LoopbackHttpServer::gzip("  hello world  ");
    const QByteArray chunked = QByteArray::number(gz.size(), 16) + "\r\n" + gz + "\r\n0\r\n\r\n";
    ConnectionRequest r =
        received("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n"
                 "Content-Type: text/html; charset=utf-8\r\n\r\n" +
                 chunked);
    // GetWinsockResult returns true only when it has rebuilt the request for a redirect; a
    // finished 200 returns false.
    EXPECT_FALSE(Http::GetWinsockResult(r));
    // The blanks are the body's, as the browser road keeps them: a download loses no byte.
    EXPECT_EQ(r.Result.Response, "  hello world  ");
    EXPECT_EQ(r.Result.ContentType, "text/html; charset=utf-8");
    EXPECT_TRUE(r.Result.ErrorText.isEmpty());
    EXPECT_FALSE(r.Result.Incomplete);
    EXPECT_TRUE(r.Processed);
    EXPECT_TRUE(r.Result.ResponseHeaders.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(r.Result.ResponseHeaders.endsWith("charset=utf-8\r\n"));
}

// A page or a reply inflates to at most what a reply may need: some kilobytes that inflate to
// megabytes of empty markup are refused, told as a body past the bound, and nothing of it is read:
// the response did not come whole. A download (the program's update) inflates as far as a body may
// go.
TEST_F(HttpTest, APageInflatesToWhatAReplyMayNeedADownloadAsFarAsABody) {
    // 4 bytes repeated MaxUncompressedSize / 4 + 1 times inflate to MaxUncompressedSize + 4 bytes,
    // just past the bound, while the gzip stream stays under 100 KiB.
    const QByteArray markup = QByteArray("<a/>").repeated(ZLib::MaxUncompressedSize / 4 + 1);
    const QByteArray packed = LoopbackHttpServer::gzip(markup);
    ASSERT_LT(packed.size(), 100 * 1024);
    // SaveToFile is set after received() and before GetWinsockResult, so the bound is chosen when
    // the result is read, from the content type and the SaveToFile flag.
    const auto fetched = [&](const char* contentType, bool saveToFile) {
        ConnectionRequest r =
            received(QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Type: ") + contentType +
                         "\r\n\r\n" + packed,
                     "http://h/files/setup");
        r.SaveToFile = saveToFile;
        EXPECT_FALSE(Http::GetWinsockResult(r));
        return r;
    };
    // An HTML page is refused with or without SaveToFile: the flag alone does not raise the bound.
    for (const bool saveToFile : {false, true}) {
        SCOPED_TRACE(saveToFile);
        const ConnectionRequest page = fetched("text/html", saveToFile);
        EXPECT_EQ(page.Result.ErrorText, Http::UnpackingFailure(true));
        EXPECT_TRUE(page.Result.Incomplete);
        EXPECT_EQ(page.Result.Response.size(), 0);
        EXPECT_TRUE(page.Result.FileName.isEmpty());
    }
    // An application/ content type together with SaveToFile is inflated in full and saved, and the
    // saved file must match the markup byte for byte.
    const ConnectionRequest download = fetched("application/octet-stream", true);
    EXPECT_EQ(download.Result.ErrorText, QString());
    EXPECT_EQ(download.Result.Response.size(), markup.size());
    QFile file(download.Result.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == markup);
}

// The transfer coding's value is compared exactly; a content coding is read by the one unpacking,
// whatever its spelling (ConnectingTest has them on both roads).
TEST_F(HttpTest, TheTransferCodingIsComparedExactlyAContentCodingByItsName) {
    // "Chunked" with a capital C is not taken as the chunked coding, so the body comes back with
    // its size lines still in it.
    ConnectionRequest chunked =
        received("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n");
    Http::GetWinsockResult(chunked);
    EXPECT_EQ(chunked.Result.Response, "3\r\nabc\r\n0\r\n\r\n");

    const QByteArray gz = LoopbackHttpServer::gzip("text");
    // X-Gzip is unpacked like gzip, and the result counts as complete.
    ConnectionRequest xgzip = received("HTTP/1.1 200 OK\r\nContent-Encoding: X-Gzip\r\n\r\n" + gz);
    Http::GetWinsockResult(xgzip);
    EXPECT_EQ(xgzip.Result.Response, "text");
    EXPECT_FALSE(xgzip.Result.Incomplete);
}

// Every byte value from 0 to 255 must survive the body's trip into the Response QString; toLatin1
// maps each one back to the same byte.
TEST_F(HttpTest, ResponseBytesComeBackExactly) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    ConnectionRequest r = received("HTTP/1.1 200 OK\r\n\r\n" + all);
    Http::GetWinsockResult(r);
    EXPECT_EQ(r.Result.Response.toLatin1(), all);
}

// A broken raw response, the body expected to survive in Response, and whether the result is
// flagged incomplete.
struct FailureCase {
    const char* name;
    QByteArray raw;
    QByteArray bodyKept;
    bool incomplete;
};

// A response with no valid status line keeps its body and is not flagged incomplete, since the
// connection ended it. Cut or damaged bodies, and damaged gzip, are incomplete. The empty response
// is incomplete too.
TEST_F(HttpTest, BrokenResponsesEndInAnErrorText) {
    const FailureCase cases[] = {
        {"garbage", "Hello there\r\n\r\nbody", "body", false},
        {"status not a number", "HTTP/1.1 OK\r\n\r\nbody", "body", false},
        {"ended inside the header block", "HTTP/1.1 200 OK\r\nContent-Type: text", "", true},
        {"cut mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "abc", true},
        {"cut mid-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", "ab", true},
        {"damaged chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nxyz\r\n", "ab",
         true},
        {"damaged gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1f\x8b\x08\x08garbage", "",
         true},
        {"nothing at all", "", "", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionRequest r = received(c.raw);
        EXPECT_FALSE(Http::GetWinsockResult(r));
        EXPECT_TRUE(r.Result.ErrorText.startsWith("A connection error has occurred.\rError no.: "))
            << r.Result.ErrorText.toStdString();
        EXPECT_EQ(r.Result.Response.toLatin1(), c.bodyKept);
        EXPECT_EQ(r.Result.Incomplete, c.incomplete);
        // Without a status line the body is no page asked for: no scraper reads it as one.
        EXPECT_EQ(r.Result.ErrorPage, !c.raw.isEmpty() && !c.raw.startsWith("HTTP/1.1 200"));
    }
}

TEST_F(HttpTest, AuthenticationDemandsBecomeErrorTexts) {
    // The two Basic texts come from the text table, so the rows use whatever the current language
    // gives; the check after the loop pins language 0's wording.
    const QString basicSite = TextElements::GetText(0, "Dialog_Connect", "AuthForURL");
    const QString basicProxy = TextElements::GetText(0, "Dialog_Connect", "AuthForProxy");
    // 401 and 407 with Basic take the table texts. Any other scheme, or a 407 that names no scheme
    // at all, takes the fixed texts, and every case is marked as an error page.
    const std::pair<QByteArray, QString> cases[] = {
        {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=x\r\n\r\n", basicSite},
        {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=p\r\n\r\n",
         basicProxy},
        {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=x\r\n\r\n",
         "This resource requires a Digital Authentication Scheme for the user authorization.\r\n"
         "Sorry, this sample does support only for Basic Authentication Scheme."},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n",
         "The proxy server requires the user authorization using a Digital Authentication Scheme.\r\n"
         "Sorry, this sample does support only for Basic Authentication Scheme."},
    };
    for (const auto& [raw, error] : cases) {
        ConnectionRequest r = received(raw);
        Http::GetWinsockResult(r);
        EXPECT_EQ(r.Result.ErrorText, error) << raw.constData();
        EXPECT_TRUE(r.Result.ErrorPage) << raw.constData();
    }
    EXPECT_EQ(basicSite, "You must provide user name and password to retrieve the resource by that URL.");
}

// A final answer whose status is no success fails the fetch: the error text names the status, and
// the body is kept aside as the server's error page (for a caller that reads those itself), never
// saved as the file asked for. A success, with or without a body, is no error.
TEST_F(HttpTest, AStatusThatIsNoSuccessFailsTheFetch) {
    // A 302 without Location is treated here like any other status that is not a success. 204 with
    // no body counts as a success.
    const struct {
        QByteArray raw;
        const char* status; // "" for a success
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Type: application/octet-stream\r\n\r\nmissing", "404 Not Found"},
        {"HTTP/1.0 502 Bad Gateway\r\n\r\n<h1>Error response</h1>", "502 Bad Gateway"},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops", "500 Internal Server Error"},
        {"HTTP/1.1 302 Found\r\n\r\nraw body", "302 Found"},
        {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\nMZ", ""},
        {"HTTP/1.1 204 No Content\r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        // SaveToFile is set on every case, so that saving can be checked to happen for a success
        // alone.
        ConnectionRequest r = received(c.raw, "http://h/files/setup");
        r.SaveToFile = true;
        EXPECT_FALSE(Http::GetWinsockResult(r)) << c.raw.constData();
        const QString status = QString::fromLatin1(c.status);
        EXPECT_EQ(r.Result.ErrorPage, !status.isEmpty()) << c.raw.constData();
        // The expected text is built the way the transport builds it: the code from the first
        // three characters, and the description from the whole status.
        EXPECT_EQ(r.Result.ErrorText, status.isEmpty() ? QString()
                                                       : Http::ConnErrorText(status.left(3).toInt(),
                                                                             Http::StatusDescription(status)))
            << c.raw.constData();
        // Whatever the status, Response holds the body exactly as sent: everything after the first
        // blank line.
        EXPECT_EQ(r.Result.Response, QString::fromLatin1(c.raw.mid(c.raw.indexOf("\r\n\r\n") + 4)));
        // Only a success is saved, as only an "application/" body is.
        EXPECT_EQ(r.Result.FileName.isEmpty(), !status.isEmpty() || !c.raw.contains("application/"))
            << c.raw.constData();
    }
    // StatusDescription quotes the status it is given, which is what lets a server's words be told
    // apart from the text around them.
    EXPECT_TRUE(Http::StatusDescription("502 Bad Gateway").contains("\"502 Bad Gateway\""));
}

TEST_F(HttpTest, RelativeRedirectRebuildsTheRequest) {
    ConnectionRequest r = received("HTTP/1.1 302 Found\r\nLocation: /new\r\n\r\nmoved", "h/old?x");
    r.Result.ContentLengthText = "5";
    // True means the record has been rebuilt for another run. Every reception field is reset
    // below, so the next ReceiveData starts from an empty buffer, and RedirectCount has gone up by
    // one.
    EXPECT_TRUE(Http::GetWinsockResult(r));
    EXPECT_EQ(r.URL, "http://h/new");
    EXPECT_EQ(r.BaseURL, "http://h/new");
    EXPECT_EQ(r.Path, "/new");
    EXPECT_TRUE(r.RequestText.startsWith("GET /new HTTP/1.1\r\nHost: h\r\n"));
    EXPECT_FALSE(r.Finished);
    EXPECT_FALSE(r.HeaderComplete);
    EXPECT_FALSE(r.Processed);
    EXPECT_EQ(r.BytesReceived, 0);
    EXPECT_TRUE(r.Received.isEmpty());
    EXPECT_TRUE(r.Result.Response.isEmpty());
    EXPECT_EQ(r.RedirectCount, 1);
}

TEST_F(HttpTest, RedirectTargets) {
    const std::pair<const char*, QString> cases[] = {
        {"http://other:81/a?b", "http://other:81/a?b"},
        {"https://secure/x", "https://secure/x"},
        {"../up/a b", "http://h/up/a%20b"},
        {"?page=2", "http://h/dir/old?page=2"},
        {"//cdn.example/f", "http://cdn.example/f"},
    };
    for (const auto& [location, url] : cases) {
        ConnectionRequest r = received("HTTP/1.1 301 Moved\r\nLocation: " + QByteArray(location) + "\r\n\r\n",
                                       "http://h/dir/old?x");
        EXPECT_TRUE(Http::GetWinsockResult(r)) << location;
        EXPECT_EQ(r.URL, url) << location;
    }
}

TEST_F(HttpTest, RedirectWithoutLocationStaysWithItsBody) {
    ConnectionRequest r = received("HTTP/1.1 302 Found\r\n\r\nraw body");
    EXPECT_FALSE(Http::GetWinsockResult(r));
    EXPECT_EQ(r.URL, "http://h/old?x");
    EXPECT_EQ(r.Result.Response, "raw body");
    EXPECT_TRUE(r.Finished);
}

TEST_F(HttpTest, RedirectsStopAfterTenAndAtForeignSchemes) {
    // Both menu languages are tried because the redirect error text is taken from the text table
    // in the current language.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        ConnectionRequest loop = received("HTTP/1.1 302 Found\r\nLocation: /again\r\n\r\n");
        // With the count already at the limit, one more redirect is refused with error 12156 and
        // the limit put into the text, "10" here.
        loop.RedirectCount = Http::MaxRedirects;
        EXPECT_FALSE(Http::GetWinsockResult(loop));
        EXPECT_EQ(loop.Result.ErrorText,
                  Http::ConnErrorText(12156,
                                      TextElements::GetText(language, "Dialog_Connect", "ErrTooManyRedirects")
                                          .replace("{v1}", "10")));
    }
    // Language 0 is restored so that later tests compare against its texts.
    TextElements::SetCurrentMenuLanguage(0);

    // A scheme that is not the web's is refused, also where the rest would read as a host and port.
    for (const char* location : {"file:///etc/passwd", "ftp:21", "ftp:341/x", "ftp:/)/other/x"}) {
        ConnectionRequest foreign =
            received("HTTP/1.1 302 Found\r\nLocation: " + QByteArray(location) + "\r\n\r\n");
        EXPECT_FALSE(Http::GetWinsockResult(foreign)) << location;
        EXPECT_EQ(foreign.URL, "http://h/old?x") << location;
        EXPECT_TRUE(foreign.Result.ErrorText.contains("12156")) << location;
    }
}

TEST_F(HttpTest, ARedirectTheRequestsRuleRefusesIsNotFollowed) {
    const auto secureOnly = [](const QString& url) { return url.startsWith("https://good/"); };
    ConnectionRequest followed =
        received("HTTP/1.1 302 Found\r\nLocation: https://good/next\r\n\r\n", "https://good/start");
    followed.RedirectAllowed = secureOnly;
    EXPECT_TRUE(Http::GetWinsockResult(followed));
    EXPECT_EQ(followed.URL, "https://good/next");
    EXPECT_TRUE(followed.Result.RefusedRedirect.isEmpty());

    for (const char* location : {"http://good/next", "https://evil/next", "//evil/next"}) {
        ConnectionRequest r = received("HTTP/1.1 302 Found\r\nLocation: " + QByteArray(location) +
                                           "\r\nContent-Type: application/octet-stream\r\n\r\nMZ",
                                       "https://good/start");
        r.RedirectAllowed = secureOnly;
        // The refused redirect carries an application/ body and SaveToFile, and still nothing is
        // saved, while Processed shows the result has been read.
        r.SaveToFile = true;
        EXPECT_FALSE(Http::GetWinsockResult(r)) << location;
        EXPECT_EQ(r.URL, "https://good/start") << location;
        EXPECT_FALSE(r.Result.RefusedRedirect.isEmpty()) << location;
        EXPECT_FALSE(r.Result.RefusedRedirect.startsWith("https://good/")) << location;
        EXPECT_TRUE(r.Result.ErrorText.contains("12156")) << location;
        EXPECT_TRUE(r.Result.FileName.isEmpty()) << location;
        EXPECT_TRUE(r.Processed) << location;
    }
}

// A secure record follows no redirect whose next request would leave TLS or go elsewhere than its
// address seems to say; the record tells why, from the text table, and counts as refused.
TEST_F(HttpTest, ASecureRecordRefusesRedirectsThatWouldLeaveTls) {
    // Both languages are tried, and each case checks the table text up to its {v1} placeholder,
    // since the rest depends on the location.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const QString noAddress = TextElements::GetText(language, "Dialog_Connect", "ErrRedirectNoAddress");
        const QString leavesTls = TextElements::GetText(language, "Dialog_Connect", "ErrRedirectLeavesTls");
        const struct {
            const char* location;
            QString told;
        } cases[] = {
            {"https:@127.0.0.1/plain", noAddress}, {"HTTPS:@127.0.0.1/plain", noAddress},
            {"https:127.0.0.1/plain", noAddress},  {"http://", noAddress},
            {"https:///plain", noAddress},         {"https://user@127.0.0.1/plain", noAddress},
            {"http://127.0.0.1/plain", leavesTls}, {"HTTP://127.0.0.1/plain", leavesTls},
        };
        for (const auto& c : cases) {
            ConnectionRequest r = received("HTTP/1.1 302 Found\r\nLocation: " + QByteArray(c.location) +
                                               "\r\nContent-Type: application/octet-stream\r\n\r\nMZ",
                                           "https://good/start");
            r.SaveToFile = true;
            // Each refusal keeps the record secure and on its own URL, sets Refused along with
            // RefusedRedirect, and keeps neither the body nor a file.
            EXPECT_FALSE(Http::GetWinsockResult(r)) << c.location;
            EXPECT_EQ(r.URL, "https://good/start") << c.location;
            EXPECT_TRUE(r.UseTls) << c.location;
            EXPECT_TRUE(r.Result.Refused) << c.location;
            EXPECT_FALSE(r.Result.RefusedRedirect.isEmpty()) << c.location;
            EXPECT_TRUE(r.Result.ErrorText.contains("12156")) << c.location;
            EXPECT_TRUE(r.Result.ErrorText.contains(c.told.left(c.told.indexOf("{v1}"))))
                << c.location << ": " << r.Result.ErrorText.toStdString();
            EXPECT_TRUE(r.Result.Response.isEmpty()) << c.location;
            EXPECT_TRUE(r.Result.FileName.isEmpty()) << c.location;
        }
    }
    // Without a scheme the redirect keeps the record's own: it stays secure.
    ConnectionRequest relative =
        received("HTTP/1.1 302 Found\r\nLocation: //other.example/x\r\n\r\n", "https://good/start");
    EXPECT_TRUE(Http::GetWinsockResult(relative));
    EXPECT_EQ(relative.URL, "https://other.example/x");
    EXPECT_TRUE(relative.UseTls);
    EXPECT_EQ(relative.Port, 443);
}

// Fixture whose responses always carry a 200, the given content type and a 4-byte body with a
// matching Content-Length.
class DownloadTest : public HttpTest {
protected:
    // The URL decides the saved file's name, the content type whether saving applies, and
    // SaveToFile whether saving was asked for at all.
    ConnectionRequest download(const QString& url, const QByteArray& contentType, bool saveToFile) {
        ConnectionRequest r = received("HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                                           "\r\nContent-Length: 4\r\n\r\n" + QByteArray("MZ\x90\x00", 4),
                                       url);
        r.SaveToFile = saveToFile;
        Http::GetWinsockResult(r);
        return r;
    }
};

// Saved beside its own name, which it takes once its reader keeps it.
TEST_F(DownloadTest, BodySavedIntoDownloadsWhenAsked) {
    const ConnectionRequest r = download("http://h/files/setup", "application/octet-stream", true);
    // The body is written first to the name plus ".part"; the final name exists only after
    // KeepDownload.
    const QString path = programDir() + "/Downloads/setup";
    EXPECT_EQ(r.Result.FileName, path + ".part");
    EXPECT_EQ(r.Result.ContentLengthText, "4");
    EXPECT_FALSE(QFileInfo::exists(path));
    // The error starts as "stale" so that the check shows KeepDownload clears it on success.
    QString error = "stale";
    EXPECT_EQ(Http::KeepDownload(r.Result.FileName, error), path);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(QFileInfo::exists(r.Result.FileName));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("MZ\x90\x00", 4));
    // The kept file is checked to be left without execute permission.
    EXPECT_FALSE(QFileInfo(path).isExecutable());
}

// A download is put in place by a rename: its folder is synced once it is there, on the transport's
// road and on the download helper's alike, so that a power cut keeps it.
TEST_F(DownloadTest, ADownloadsFolderIsSyncedOnceItIsInPlace) {
    // The watch is set on the ".part" path for the transport's save, then on the final path for
    // KeepDownload. Each time held is expected to list the file's four bytes once.
    FolderSyncs::Watch(programDir() + "/Downloads/setup.part");
    const ConnectionRequest r = download("http://h/files/setup", "application/octet-stream", true);
    EXPECT_EQ(FolderSyncs::held, QList<QByteArray>{QByteArray("MZ\x90\x00", 4)});
    FolderSyncs::Watch(programDir() + "/Downloads/setup");
    QString error;
    EXPECT_EQ(Http::KeepDownload(r.Result.FileName, error), programDir() + "/Downloads/setup");
    EXPECT_EQ(FolderSyncs::held, QList<QByteArray>{QByteArray("MZ\x90\x00", 4)});

    // The same folder sync is checked on the download helper, through a real loopback server
    // instead of fed bytes.
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/installer", LoopbackHttpServer::text("the installer", "application/octet-stream"));
    const QString target = programDir() + "/Downloads/installer.bin";
    FolderSyncs::Watch(target);
    EXPECT_EQ(Internet::URLDownload(server.origin() + "/installer", target, 3), target);
    EXPECT_EQ(FolderSyncs::held, QList<QByteArray>{"the installer"});
    FolderSyncs::Watch({});
}

// An earlier file of the name stays as it was until the download is kept; then the download takes
// its place, and is not left executable.
TEST_F(DownloadTest, AnEarlierFileIsReplacedOnlyWhenKeptAndNotLeftExecutable) {
    // An existing 24-byte executable file sits at the target name before the download is saved.
    QDir().mkpath(programDir() + "/Downloads");
    QFile old(programDir() + "/Downloads/setup.bin");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer file");
    old.close();
    old.setPermissions(old.permissions() | QFile::ExeOwner);
    const ConnectionRequest r = download("http://h/setup.bin", "application/x-binary", true);
    // After saving, the old file still has its 24 bytes; only KeepDownload puts the 4-byte
    // download in its place, without execute permission.
    EXPECT_EQ(QFileInfo(old.fileName()).size(), 24);
    QString error;
    EXPECT_EQ(Http::KeepDownload(r.Result.FileName, error), old.fileName());
    EXPECT_EQ(QFileInfo(old.fileName()).size(), 4);
    EXPECT_FALSE(QFileInfo(old.fileName()).isExecutable());
    // What is not a download saved is kept nowhere.
    EXPECT_EQ(Http::KeepDownload(old.fileName(), error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(old.fileName()).size(), 4);
}

TEST_F(DownloadTest, NothingSavedUnlessAskedOrForText) {
    // No file without SaveToFile, and none for a text/html body even when asked, under either the
    // final or the ".part" name.
    EXPECT_TRUE(download("http://h/setup", "application/octet-stream", false).Result.FileName.isEmpty());
    EXPECT_TRUE(download("http://h/setup", "text/html", true).Result.FileName.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/Downloads/setup"));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/Downloads/setup.part"));
}

TEST_F(DownloadTest, FileNameIsTheBaseNameOnly) {
    // Only the last segment of the decoded path is used. "..%2F..%2Fevil" gives "evil". A trailing
    // slash or ".." falls back to "download". A leading dot is dropped. The query is ignored. An
    // encoded line feed is removed, so "a%0Ab" gives "ab".
    const std::pair<const char*, QString> cases[] = {
        {"http://h/a/..%2F..%2Fevil", "evil"},
        {"http://h/dir/", "download"},
        {"http://h/%2E%2E", "download"},
        {"http://h/x/.hidden", "hidden"},
        {"http://h/get.php?file=../../x", "get.php"},
        {"http://h/a%0Ab", "ab"},
    };
    for (const auto& [url, name] : cases) {
        const ConnectionRequest r = download(url, "application/octet-stream", true);
        EXPECT_EQ(r.Result.FileName, programDir() + "/Downloads/" + name + ".part") << url;
    }
}

// What a server or an address names is a field of the line that tells it: the server's status, the
// host a failure names. A line break in it writes no line of its own; the words after it read as
// ever.
TEST_F(HttpTest, AServersWordsAreFieldsOfTheFailuresLine) {
    // OutsideFields supplies texts that hold line breaks and direction characters; each one is
    // placed into a status description and into a host-not-found description.
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        for (const QString& line : {Http::StatusDescription("500 " + field.text),
                                    Http::FailureDescription(Winsock::sckHostNotFound, field.text)}) {
            EXPECT_TRUE(OneLine(line)) << line.toStdString();
            // The regex finds the fixed words that follow the field in each line; ReadsOnPast then
            // checks that they still read in order after the field.
            const qsizetype after = line.indexOf(QRegularExpression("(\" instead| was not found)"));
            ASSERT_GT(after, 0) << line.toStdString();
            EXPECT_TRUE(ReadsOnPast(line, after, QFont()));
        }
    }
}

// A name from outside that held a format or a line-breaking character would reverse, or break, the
// line that names the file: none of the whole class reaches the name, nor any control character.
TEST_F(DownloadTest, AFileNameHoldsNoControlFormatOrLineBreakingCharacter) {
    QByteArray path = "http://h/a";
    int characters = 0;
    // Every code point whose category is control, format, line separator or paragraph separator is
    // percent-encoded as UTF-8 and placed between "a" and "b.bin" in one path.
    for (char32_t c = 0; c <= QChar::LastValidCodePoint; ++c) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Other_Control && category != QChar::Other_Format &&
            category != QChar::Separator_Line && category != QChar::Separator_Paragraph)
            continue;
        path += QString::fromUcs4(&c, 1).toUtf8().toPercentEncoding();
        ++characters;
    }
    // More than 200 such characters must have been found, so the path covers the whole class.
    EXPECT_GT(characters, 200);
    const ConnectionRequest r =
        download(QString::fromLatin1(path + "b.bin"), "application/octet-stream", true);
    // With all of them removed, only "ab.bin" remains as the file name.
    EXPECT_EQ(r.Result.FileName, programDir() + "/Downloads/ab.bin.part");
}

TEST_F(HttpTest, IncompleteAbandonedRecordKeepsItsPartialBody) {
    ConnectionRequest r = requestFor("http://h/");
    Http::ReceiveData(r, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    // MarkIncomplete stands for a run abandoned before the peer closed. With 3 of 10 bytes, the
    // partial body is kept and the error names code 12002.
    Http::MarkIncomplete(r, Http::ErrorTimeout);
    Http::GetWinsockResult(r);
    EXPECT_EQ(r.Result.Response, "abc");
    EXPECT_TRUE(r.Result.Incomplete);
    EXPECT_TRUE(r.Result.ErrorText.contains("12002"));

    ConnectionRequest whole = requestFor("http://h/");
    Http::ReceiveData(whole, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc");
    // When all 3 announced bytes have come, the same mark yields neither an error nor the
    // incomplete flag.
    Http::MarkIncomplete(whole, Http::ErrorTimeout);
    Http::GetWinsockResult(whole);
    EXPECT_FALSE(whole.Result.Incomplete);
    EXPECT_TRUE(whole.Result.ErrorText.isEmpty());
}

// A body is whole once its last byte has come, whether or not the server closes the connection:
// the length it announced, or the chunked coding's last chunk and the blank line after its trailers,
// however the bytes are split on their way. One that cannot tell its end (no length, a damaged chunk)
// is whole only when the connection ends it, and an abandoned run finds it incomplete.
TEST_F(HttpTest, ABodyIsWholeOnceItsLastByteCameWhateverTheConnectionDoes) {
    // Shared header for the chunked rows, joined to each row's chunks.
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char* name;
        QByteArray raw;
        bool tellsItsEnd;
    } cases[] = {
        {"its length announced", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde", true},
        {"an empty body of length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true},
        {"in chunks", chunked + "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", true},
        {"in chunks with extensions and trailers",
         chunked + "3;name=x\r\nabc\r\n2\r\nde\r\n0\r\nX-Sum: 5\r\nX-More: 1\r\n\r\n", true},
        {"in chunks beside a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n"
         "3\r\nabc\r\n0\r\n\r\n",
         true},
        {"in chunks, a size line damaged", chunked + "3\r\nabc\r\nzz\r\nde\r\n0\r\n\r\n", false},
        {"in chunks, a chunk longer than it said", chunked + "2\r\nabc\r\n0\r\n\r\n", false},
        {"without a length", "HTTP/1.1 200 OK\r\n\r\nabcde", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is fed one byte at a time and also all at once, so the end is found however
        // the bytes are split.
        for (const bool byteByByte : {true, false}) {
            ConnectionRequest r = requestFor("http://h/");
            if (byteByByte) {
                for (qsizetype i = 0; i < c.raw.size(); ++i) {
                    const Http::Reception reception = Http::ReceiveData(r, c.raw.mid(i, 1));
                    // whole must turn true on exactly the last byte and on no byte before it.
                    EXPECT_EQ(reception.whole, c.tellsItsEnd && i == c.raw.size() - 1) << "byte " << i;
                }
            } else {
                EXPECT_EQ(Http::ReceiveData(r, c.raw).whole, c.tellsItsEnd);
            }
            // The run is abandoned with the connection still open.
            Http::MarkIncomplete(r, Http::ErrorTimeout);
            Http::GetWinsockResult(r);
            EXPECT_EQ(r.Result.Incomplete, !c.tellsItsEnd);
            EXPECT_EQ(r.Result.ErrorText.isEmpty(), c.tellsItsEnd) << r.Result.ErrorText.toStdString();
        }
    }
}

} // namespace
