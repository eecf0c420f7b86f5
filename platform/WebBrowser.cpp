#include "platform/WebBrowser.h"

#include "platform/HttpAddress.h"
#include "platform/PageText.h"
#include "platform/Winsock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace {

// Position of the first element tag `name` at or after from, or -1. The match
// must be followed by a character that ends a tag name.
qsizetype findTag(const QString& page, const QString& name, qsizetype from) {
    for (qsizetype at = page.indexOf(name, from, Qt::CaseInsensitive); at >= 0;
         at = page.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + name.size();
        if (after >= page.size())
            return -1;
        const QChar next = page.at(after);
        if (next == u'>' || next == u'/' || next.isSpace())
            return at;
    }
    return -1;
}

struct ElementSpan {
    qsizetype outerStart = -1;
    qsizetype innerStart = -1;
    qsizetype innerEnd = -1;
    qsizetype outerEnd = -1;
    bool found() const { return outerStart >= 0; }
};

// The span of the first element `tag` of the page; a missing end tag makes the
// element run to the end, as a browser closes it there.
ElementSpan findElement(const QString& page, const QString& tag) {
    ElementSpan span;
    const qsizetype open = findTag(page, u'<' + tag, 0);
    if (open < 0)
        return span;
    const qsizetype openEnd = page.indexOf(u'>', open);
    if (openEnd < 0)
        return span;
    span.outerStart = open;
    span.innerStart = openEnd + 1;
    const QString closeTag = "</" + tag;
    const qsizetype close = page.indexOf(closeTag, span.innerStart, Qt::CaseInsensitive);
    if (close < 0) {
        span.innerEnd = span.outerEnd = page.size();
        return span;
    }
    span.innerEnd = close;
    const qsizetype closeEnd = page.indexOf(u'>', close);
    span.outerEnd = closeEnd < 0 ? page.size() : closeEnd + 1;
    return span;
}

// The body of a request that leaves at most once: it can be read once only. The network access
// sends a request again only with its body read anew from the start; from this one it cannot, and
// it ends the request with ContentReSendError instead.
class ReadOnce : public QIODevice {
public:
    explicit ReadOnce(const QByteArray& bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_at);
        std::copy_n(m_bytes.constData() + m_at, count, data);
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_at = 0;
};

// The navigation ended before its request could reach the server: no connection to it was made,
// or the proxy would not make one.
bool neverLeft(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    default:
        return false;
    }
}

QPointer<QNetworkAccessManager>& sharedNetwork() {
    static QPointer<QNetworkAccessManager> network;
    return network;
}

// The threads that the network access keeps its connections in, by the name it gives them.
QStringList sessionThreads() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    QStringList threads;
    for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(thread + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccess"))
            threads.append(tasks.filePath(thread));
    }
    return threads;
}

} // namespace

// All browsers of the process share one network access and cookie jar, as the
// browser controls of one process share their session.
QNetworkAccessManager* WebBrowser::Network() {
    QPointer<QNetworkAccessManager>& network = sharedNetwork();
    if (!network) {
        network = new QNetworkAccessManager;
        network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        // Not a child of the application: its children go after the application has let go of
        // the TLS layer, and a secure connection the session still kept would then be closed
        // by a TLS layer set up again for it, which nothing frees.
        qAddPostRoutine(&WebBrowser::EndNetwork);
    }
    return network;
}

void WebBrowser::EndNetwork() {
    qRemovePostRoutine(&WebBrowser::EndNetwork);
    if (!sharedNetwork())
        return;
    const QStringList threads = sessionThreads();
    // Its thread closes the connections it keeps, and says it has finished before this returns.
    delete sharedNetwork().data();
    // What the TLS layer keeps for that thread goes only when the thread itself is gone, a moment
    // later: the session ends then, and not with the rest of the process. Qt waits as long.
    const QDeadlineTimer deadline(5000);
    for (const QString& thread : threads)
        while (QFileInfo::exists(thread) && !deadline.hasExpired())
            QThread::usleep(200);
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

WebBrowser::~WebBrowser() {
    Stop();
}

int WebBrowser::Left() const {
    return x();
}

void WebBrowser::SetLeft(int left) {
    move(left, y());
}

void WebBrowser::Navigate(const QString& url, int flags, const QString& targetFrame,
                          const QByteArray& postData, const QString& headers) {
    Q_UNUSED(flags);
    Q_UNUSED(targetFrame);
    // Fetched from where the one reading of the address says, as the transport's socket would
    // fetch it: nothing when it names no host and port that may be reached.
    const QUrl target = Http::RequestUrl(Http::ParseAddress(url));
    m_redirectsFollowed = 0;
    if (target.isEmpty())
        return refuse(url);
    load(target, postData, headers);
}

void WebBrowser::refuse(const QString& url) {
    load(QUrl(url), QByteArray(), QString(), false);
    m_addressRefused = true;
    m_refusedAddress = url;
}

void WebBrowser::SetProxy(const std::optional<QNetworkProxy>& proxy) {
    m_proxy = proxy;
}

void WebBrowser::SetAtMostOnce(bool once) {
    m_atMostOnce = once;
}

void WebBrowser::load(const QUrl& url, const QByteArray& postData, const QString& headers, bool fetch) {
    Stop();
    m_page.clear();
    m_body.clear();
    m_contentType.clear();
    m_status.clear();
    m_hasDocument = false;
    m_documentCut = false;
    m_tooLarge = false;
    m_unpacked = PackedBody::Unpacked::Whole;
    m_sslErrors.clear();
    m_secureRefusal = 0;
    m_requestSent = false;
    m_refusedRedirect.clear();
    m_addressRefused = false;
    m_refusedAddress.clear();
    m_proxyRefused = fetch && !m_proxy;
    m_location = url;

    // Only web pages: the page text goes on to scrapers and windows, and local
    // files or other schemes have no business there. Nothing goes past a proxy the member named.
    if (!fetch || m_proxyRefused) {
        QTimer::singleShot(0, this, [this, location = m_location] { emit DocumentComplete(location); });
        return;
    }

    QNetworkRequest request(m_location);
    // Each redirect is read as the address was.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        // The codings asked for are the ones the body is unpacked from below, whatever the caller
        // asks for.
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(name, line.mid(colon + 1).trimmed().toLatin1());
    }
    // Asked for here, the network access leaves the body packed: it is unpacked by the transport's
    // one unpacking, which tells a body cut or damaged and bounds what it unpacks to, as on the
    // socket road. The network access would take a packed body cut short for a whole one.
    request.setRawHeader("Accept-Encoding", PackedBody::AcceptedCodings.toByteArray());

    QNetworkAccessManager* network = Network();
    // Every request of the session takes the proxy set right before it, so each goes as its owner
    // says; they all read the same member's setting.
    if (network->proxy() != *m_proxy)
        network->setProxy(*m_proxy);
    m_postData = postData;
    m_headers = headers;
    if (m_atMostOnce) {
        request.setRawHeader("Connection", "close");
        // The network access would send a redirect's next request as one it may send again: the
        // navigation follows it itself (followOnce).
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Unbuffered, the body is read from the one device that can be read once: a GET has an
        // empty one, which only its length tells.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setHeader(QNetworkRequest::ContentLengthHeader, postData.size());
        auto* body = new ReadOnce(postData);
        m_reply = network->sendCustomRequest(request, postData.isEmpty() ? "GET" : "POST", body);
        body->setParent(m_reply.data());
        // The network access tells that a request went out only where it has a body to write: one
        // that may not go again counts as sent from here, until a refusal before any connection
        // says that it never left (onFinished).
        m_requestSent = true;
    } else {
        m_reply = postData.isEmpty() ? network->get(request) : network->post(request, postData);
    }
    connect(m_reply.data(), &QNetworkReply::downloadProgress, this, &WebBrowser::ProgressChange);
    // The page stays in memory until it is taken: one that is announced or arrives
    // larger than the limit is given up at once.
    const auto guard = [this] {
        if (!m_reply)
            return;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > MaxPageSize || m_reply->bytesAvailable() > MaxPageSize) {
            m_tooLarge = true;
            m_reply->abort();
        }
    };
    // An answer comes only to a request that was sent.
    const auto sent = [this] { m_requestSent = true; };
    connect(m_reply.data(), &QNetworkReply::requestSent, this, sent);
    connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, sent);
    connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, guard);
    connect(m_reply.data(), &QNetworkReply::readyRead, this, guard);
    connect(m_reply.data(), &QNetworkReply::finished, this, &WebBrowser::onFinished);
    connect(m_reply.data(), &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError>& errors) { m_sslErrors = errors; });
    // Nothing of a refused redirect is fetched; the navigation ends without a page.
    Http::GuardRedirects(m_reply.data(), this, m_location,
                         [this](const QUrl& target) { m_refusedRedirect = target; });
}

void WebBrowser::Stop() {
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

bool WebBrowser::Busy() const {
    return !m_reply.isNull();
}

QUrl WebBrowser::LocationURL() const {
    return m_location;
}

bool WebBrowser::HasDocument() const {
    return m_hasDocument;
}

bool WebBrowser::DocumentCut() const {
    return m_documentCut;
}

bool WebBrowser::RequestSent() const {
    return m_requestSent;
}

QString WebBrowser::HttpStatus() const {
    return m_status;
}

void WebBrowser::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();

    m_location = reply->url();
    if (m_atMostOnce && followOnce(reply))
        return;
    // A server's own error page is a page like any other; only a navigation that
    // got no answer at all leaves the browser without a document.
    // A refusal for safety is told by its cause: trying again would not mend it.
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        m_secureRefusal = Winsock::HandshakeErrorNumber(m_sslErrors);
    // After a redirect, the request had reached the server that answered with it.
    if (m_atMostOnce && m_redirectsFollowed == 0 && neverLeft(reply->error()))
        m_requestSent = false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Nothing of a refused navigation is kept, not even the page of the redirect refused.
    const bool answered =
        status.isValid() && !m_tooLarge && m_secureRefusal == 0 && m_refusedRedirect.isEmpty();
    m_status = status.isValid()
                   ? QString::number(status.toInt()) + QLatin1Char(' ') +
                         QString::fromLatin1(
                             reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                   : QString();
    if (answered) {
        m_body = reply->readAll();
        m_unpacked = PackedBody::Unpack(m_body, reply->rawHeader("Content-Encoding"));
        m_contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        m_page = PageText(m_body, m_contentType);
        m_hasDocument = true;
        // The network access tells a server's error status as an error of its own too; only a
        // failure of the connection or of the transfer leaves the page short.
        const QNetworkReply::NetworkError error = reply->error();
        m_documentCut = (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
                        error == QNetworkReply::ProtocolFailure;
    }
    emit DocumentComplete(m_location);
}

bool WebBrowser::followOnce(QNetworkReply* reply) {
    const QUrl named = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (named.isEmpty() || ++m_redirectsFollowed > reply->request().maximumRedirectsAllowed())
        return false;
    // Each redirect is read as the address was; nothing of a refused one is fetched.
    const QUrl target = m_location.resolved(named);
    if (!Http::MayRedirect(m_location, target)) {
        m_refusedRedirect = target;
        return false;
    }
    // A 307 or 308 keeps the method and the body; any other is followed with a GET, as the network
    // access follows it.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool keepsBody = status == 307 || status == 308;
    load(target, keepsBody ? m_postData : QByteArray(), m_headers);
    return true;
}

int WebBrowser::SecureRefusal() const {
    return m_secureRefusal;
}

QUrl WebBrowser::RefusedRedirect() const {
    return m_refusedRedirect;
}

bool WebBrowser::AddressRefused() const {
    return m_addressRefused;
}

bool WebBrowser::ProxyRefused() const {
    return m_proxyRefused;
}

QString WebBrowser::RefusedAddress() const {
    return m_refusedAddress;
}

PackedBody::Unpacked WebBrowser::Unpacking() const {
    return m_unpacked;
}

QByteArray WebBrowser::Body() const {
    return m_body;
}

QByteArray WebBrowser::ContentType() const {
    return m_contentType;
}

QString WebBrowser::DocumentOuterHtml() const {
    return m_page;
}

QString WebBrowser::DocumentInnerHtml() const {
    const ElementSpan html = findElement(m_page, QStringLiteral("html"));
    if (!html.found())
        return m_page;
    return m_page.mid(html.innerStart, html.innerEnd - html.innerStart);
}

QString WebBrowser::BodyOuterHtml() const {
    const ElementSpan body = findElement(m_page, QStringLiteral("body"));
    if (!body.found())
        return m_page;
    return m_page.mid(body.outerStart, body.outerEnd - body.outerStart);
}

QString WebBrowser::BodyInnerHtml() const {
    const ElementSpan body = findElement(m_page, QStringLiteral("body"));
    if (!body.found())
        return m_page;
    return m_page.mid(body.innerStart, body.innerEnd - body.innerStart);
}
