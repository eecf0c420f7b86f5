#include "platform/BrowserControl.h"

#include "platform/HttpAddress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QStackedLayout>
#include <QTimer>

#include <unistd.h>

namespace {

// The view's library, loaded once; null until it is, or when it cannot be.
BrowserEngine::Create& createView() {
    static BrowserEngine::Create create = nullptr;
    return create;
}

} // namespace

bool BrowserControl::Available() {
    if (createView())
        return true;
    // The engine sandboxes its processes by user namespaces, which it refuses to the superuser:
    // run as root (as in a container) it runs without the sandbox, and only then.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A page's WebRTC sends no UDP but through the member's proxy, which carries none: past it, a
    // page would learn his own address and reach hosts the one parse never read. The engine reads
    // its flags when it starts; this one follows those of his environment, and so holds over them.
    static const bool webRtcThroughProxy = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
        if (!flags.isEmpty())
            flags += ' ';
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                flags + "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
        return true;
    }();
    Q_UNUSED(webRtcThroughProxy);
    static QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libTrevaBrowser.so"));
    if (!library.load())
        return false;
    createView() = reinterpret_cast<BrowserEngine::Create>(library.resolve(BrowserEngine::CreateName));
    return createView() != nullptr;
}

bool BrowserControl::Admits(const QUrl& url) {
    // A WebSocket opens with an HTTP request to its http(s) twin, which the parse reads.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ws") || scheme == QLatin1String("wss")) {
        QUrl twin = url;
        twin.setScheme(scheme == QLatin1String("ws") ? QStringLiteral("http") : QStringLiteral("https"));
        return Http::ReadsAsParsed(twin);
    }
    return Http::ReadsAsParsed(url);
}

BrowserControl::BrowserControl(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_message(new QLabel(this)) {
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_message->setObjectName(QStringLiteral("PageMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setMargin(12);
    m_message->setAutoFillBackground(true);
    m_stack->addWidget(m_message);
}

BrowserControl::~BrowserControl() = default;

void BrowserControl::SetProxySource(std::function<std::optional<QNetworkProxy>()> source) {
    m_proxySource = std::move(source);
}

bool BrowserControl::engine() {
    if (m_view)
        return true;
    if (!Available())
        return false;
    BrowserEngine::Hooks hooks;
    hooks.admits = &BrowserControl::Admits;
    hooks.mayRedirect = &Http::MayRedirect;
    hooks.started = [this] {
        m_busy = true;
        m_withinPage = false;
        m_hasDocument = false;
    };
    hooks.progress = [this](int percent) { emit ProgressChange(percent, 100); };
    hooks.addressChanged = [this](const QUrl& url) {
        // The address of every page shown, a part of the page ("#...") included; the empty one of
        // a page not yet committed is no address.
        if (url.isEmpty())
            return;
        m_location = url;
        // A page shown after a refusal (a link of the page followed, the page's own move) is what
        // the browser holds now: the refusal before it is over.
        m_addressRefused = false;
        m_refusedAddress.clear();
        // A part of the page shown (a link within it, a row of it) loads nothing: it is complete as
        // it is shown.
        if (!m_busy || std::exchange(m_withinPage, false))
            complete();
    };
    hooks.finished = [this](bool ok) {
        m_hasDocument = ok;
        if (ok)
            m_stack->setCurrentWidget(m_view->Widget());
        m_location = ok ? m_view->Url() : m_location;
        complete();
    };
    hooks.failed = [this](Failure failure, const QUrl& url, int code, const QString& text) {
        m_hasDocument = false;
        if (failure == Failure::Refused) {
            m_addressRefused = true;
            m_refusedAddress = url.toString();
        }
        if (!url.isEmpty())
            m_location = url;
        emit NavigateError(failure, url, code, text);
        if (failure == Failure::ProcessEnded) {
            // No load runs any more; the next one starts the page's process again.
            m_busy = false;
        }
    };
    m_view.reset(createView()(this, std::move(hooks)));
    m_view->SetProxyLogin(m_proxyLogin.first, m_proxyLogin.second);
    m_stack->addWidget(m_view->Widget());
    return true;
}

bool BrowserControl::proxyReady() {
    const std::optional<QNetworkProxy> proxy =
        m_proxySource ? m_proxySource() : std::optional<QNetworkProxy>(QNetworkProxy::NoProxy);
    m_proxyRefused = !proxy;
    if (!proxy)
        return false;
    // The engine would answer every demand of the proxy with the application proxy's name and
    // password by itself, again at each refusal: the view tries them, once a load.
    QNetworkProxy route = *proxy;
    route.setUser(QString());
    route.setPassword(QString());
    m_proxyLogin = {proxy->user(), proxy->password()};
    if (QNetworkProxy::applicationProxy() != route) {
        QNetworkProxy::setApplicationProxy(route);
        if (m_view)
            m_view->ProxyChanged();
    }
    if (m_view)
        m_view->SetProxyLogin(m_proxyLogin.first, m_proxyLogin.second);
    return true;
}

void BrowserControl::Navigate(const QString& url) {
    m_addressRefused = false;
    m_refusedAddress.clear();
    // Read as the desktop's browser reads the same text, so that both open the same page.
    const QUrl target = Http::WebAddress(url);
    if (target.isEmpty())
        return refuse(url);
    m_location = target;
    if (!proxyReady() || !engine()) {
        m_hasDocument = false;
        QTimer::singleShot(0, this, &BrowserControl::complete);
        return;
    }
    m_busy = true;
    // Another part of the page shown: the engine only goes there.
    m_withinPage = m_hasDocument && target.hasFragment() && target != m_view->Url() &&
                   target.matches(m_view->Url(), QUrl::RemoveFragment);
    m_view->Load(target);
}

void BrowserControl::refuse(const QString& address) {
    m_addressRefused = true;
    m_refusedAddress = address;
    m_location = QUrl(address);
    m_hasDocument = false;
    if (m_view)
        m_view->Stop();
    emit NavigateError(Failure::Refused, m_location, 0, QString());
    QTimer::singleShot(0, this, &BrowserControl::complete);
}

void BrowserControl::complete() {
    m_busy = false;
    emit DocumentComplete(m_location);
}

void BrowserControl::GoBack() {
    if (CanGoBack())
        walk(true);
}

void BrowserControl::GoForward() {
    if (CanGoForward())
        walk(false);
}

void BrowserControl::walk(bool back) {
    const QUrl to = back ? m_view->BackUrl() : m_view->ForwardUrl();
    // A proxy changed since began a new history: the page is loaded anew.
    if (!proxyReady() || !(back ? m_view->CanGoBack() : m_view->CanGoForward()))
        return Navigate(to.toString());
    m_addressRefused = false;
    m_busy = true;
    back ? m_view->Back() : m_view->Forward();
}

void BrowserControl::Refresh() {
    if (m_location.isEmpty())
        return;
    // The page shown, or the one that did not load (a refused address is refused again); a page
    // whose proxy changed since is loaded anew.
    if (!m_view || !proxyReady() || m_view->Url() != m_location)
        return Navigate(m_addressRefused ? m_refusedAddress : m_location.toString());
    m_busy = true;
    m_view->Reload();
}

void BrowserControl::Stop() {
    if (m_view)
        m_view->Stop();
}

bool BrowserControl::CanGoBack() const {
    return m_view && m_view->CanGoBack();
}

bool BrowserControl::CanGoForward() const {
    return m_view && m_view->CanGoForward();
}

bool BrowserControl::Busy() const {
    return m_busy;
}

QUrl BrowserControl::LocationURL() const {
    return m_location;
}

bool BrowserControl::HasDocument() const {
    return m_hasDocument;
}

bool BrowserControl::ProxyRefused() const {
    return m_proxyRefused;
}

bool BrowserControl::AddressRefused() const {
    return m_addressRefused;
}

QString BrowserControl::RefusedAddress() const {
    return m_refusedAddress;
}

void BrowserControl::ShowMessage(const QString& text) {
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

QString BrowserControl::Message() const {
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

void BrowserControl::Save(const QString& path, std::function<void(bool, const QString&)> done) {
    if (!m_view || !m_hasDocument)
        return done(false, QString());
    m_view->Save(path, std::move(done));
}

void BrowserControl::Print(QPrinter* printer, std::function<void(bool)> done) {
    if (!m_view || !m_hasDocument)
        return done(false);
    m_view->Print(printer, std::move(done));
}
