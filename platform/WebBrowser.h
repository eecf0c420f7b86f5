#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

#include "platform/PackedBody.h"

class QNetworkAccessManager;
class QNetworkReply;

// The browser control of the transport's browser road, which the transport dialog puts on
// itself for each request it fetches so. It fetches a page with Qt's network access (cookies
// shared by all browsers of the process, redirects, TLS, compressed bodies, the proxy its owner
// names) and keeps the page as text; it lays nothing out (the link browser shows pages through
// the web engine, BrowserControl).
//
// What the page text is: the raw HTML of the response body (unpacked from its content coding by
// PackedBody, the unpacking the socket road uses too), decoded to Unicode by
// the character set the server declares (Content-Type header, else a byte-order
// mark, else a <meta> charset), UTF-8 when it is valid UTF-8 and windows-1252
// otherwise. A real browser hands out its own rendering of the page (its DOM
// serialised again), so scrapers get the page as the server wrote it, not as a
// browser would have normalised it. The element 0 of the document is the whole
// text; its body is the <body> element when the page has one, else the whole text
// (a browser puts bare text into an implied body).
class WebBrowser : public QWidget {
    Q_OBJECT

public:
    // The largest page kept as it comes (packed or not); a larger one (announced or arriving) is
    // abandoned as though no answer had come, so that a hostile server cannot exhaust memory. What a
    // packed page unpacks to is bounded by PackedBody::MaxUnpackedSize, as on the socket road.
    static constexpr qint64 MaxPageSize = 64 * 1024 * 1024;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // The browsers' session (cookies, connections), which the platform's own
    // downloads share with them.
    static QNetworkAccessManager* Network();
    // Ends that session: its requests, the connections it keeps and the thread that holds them.
    // The next Network() opens a new one. Done by itself before the application object goes.
    static void EndNetwork();

    // Settings of the browser's frame; they only record what the program asks.
    bool AddressBar = false;
    bool FullScreen = false;
    bool MenuBar = false;
    bool StatusBar = false;
    bool RegisterAsBrowser = false;
    bool RegisterAsDropTarget = false;

    int Left() const;
    void SetLeft(int left);

    // The proxy every later navigation goes through (no proxy: straight to the page's host). No
    // value: the member asked for a proxy that names no host and port that can be reached, and no
    // navigation sends anything (ProxyRefused tells). Until set, navigations go straight.
    void SetProxy(const std::optional<QNetworkProxy>& proxy);
    // Whether every later navigation leaves at most once: one whose request changes something at
    // the server must not arrive there twice. The network access sends a request again by itself
    // when its connection closes before the answer's head came (a kept connection the server had
    // closed, a server or gateway that dropped it); such a navigation ends instead, its request sent
    // and without a document. Its request counts as sent from the start, unless it was refused
    // before it could reach the server. It asks the server to close its connection after it, as
    // the socket road asks of every request, so that no later one finds that connection closed
    // under it.
    void SetAtMostOnce(bool once);

    // Starts loading url, from where Http::ParseAddress reads it to lead (nothing is loaded
    // from an address it refuses), and returns at once. Post data turns the request into a
    // POST; headers are "Name: value" lines separated by CR LF. flags and
    // targetFrame are accepted for the caller's sake: there are no frames here. A
    // previous navigation still running is abandoned.
    void Navigate(const QString& url, int flags = 0, const QString& targetFrame = QString(),
                  const QByteArray& postData = QByteArray(), const QString& headers = QString());
    // Stops a running navigation; the browser is idle afterwards.
    void Stop();
    // True from Navigate until the page (or a failure) has arrived.
    bool Busy() const;
    // The address of the page shown, after redirects.
    QUrl LocationURL() const;
    // False when nothing was loaded, or when the last navigation failed without
    // any answer of the server or with a page above MaxPageSize.
    bool HasDocument() const;
    // The request of the last navigation was sent, whether or not an answer came.
    bool RequestSent() const;
    // The document of the last navigation is only the start of its page: the connection failed
    // after the server's answer began (closed early, reset, timed out).
    bool DocumentCut() const;
    // The HTTP status of the last answer, after redirects ("200 OK", "502 Bad Gateway"); empty
    // when no server answered. A document may be a server's error page.
    QString HttpStatus() const;

    // Why the last navigation was refused for its safety: the number of a failed TLS handshake
    // (as Winsock::HandshakeErrorNumber gives it), else 0.
    int SecureRefusal() const;
    // The address of a redirect that the last navigation refused (one out of TLS, or one that
    // names no host and port Http::ParseAddress reads as the network access does), else empty.
    QUrl RefusedRedirect() const;
    // The last navigation sent nothing: its address names no host and port Http::ParseAddress
    // reads, or (with a readable address) the proxy set names none.
    bool AddressRefused() const;
    bool ProxyRefused() const;
    // The address a refused navigation was given, as it was given (LocationURL cannot hold every
    // text that is no address).
    QString RefusedAddress() const;

    // The loaded document, empty while none is there.
    QString DocumentOuterHtml() const;
    QString DocumentInnerHtml() const;
    QString BodyOuterHtml() const;
    QString BodyInnerHtml() const;
    // The body of the page's answer as it came (after the transfer's compression was
    // undone), not decoded; empty while there is no document.
    QByteArray Body() const;
    // The content type the last answer declared ("text/html; charset=utf-8"), empty without a
    // document.
    QByteArray ContentType() const;
    // What became of the unpacking of the last answer's body (PackedBody::Unpack, within
    // PackedBody::MaxUnpackedSize): a body that could not be unpacked whole leaves the document
    // empty.
    PackedBody::Unpacked Unpacking() const;

signals:
    // Emitted once per navigation when the page (or a failure) has arrived.
    void DocumentComplete(const QUrl& url);
    void ProgressChange(qint64 progress, qint64 progressMax);

private:
    // Loads url, or with `fetch` false tells that nothing was loaded from it.
    void load(const QUrl& url, const QByteArray& postData, const QString& headers, bool fetch = true);
    void refuse(const QString& url);
    void onFinished();
    // Follows the redirect `reply` names, as a navigation that leaves at most once: false where it
    // names none that may be followed.
    bool followOnce(QNetworkReply* reply);

    QPointer<QNetworkReply> m_reply;
    QUrl m_location;
    QString m_page;
    QByteArray m_body;
    QByteArray m_contentType;
    QString m_status;
    bool m_hasDocument = false;
    bool m_documentCut = false;
    bool m_tooLarge = false;
    PackedBody::Unpacked m_unpacked = PackedBody::Unpacked::Whole;
    QList<QSslError> m_sslErrors; // of the running navigation's handshake
    int m_secureRefusal = 0;
    bool m_requestSent = false;
    QUrl m_refusedRedirect;
    bool m_addressRefused = false;
    QString m_refusedAddress;
    bool m_proxyRefused = false;
    std::optional<QNetworkProxy> m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    bool m_atMostOnce = false;
    // What the running navigation sends, for a redirect it follows itself, and how many it followed.
    QByteArray m_postData;
    QString m_headers;
    int m_redirectsFollowed = 0;
};
