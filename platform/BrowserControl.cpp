#include "platform/BrowserControl.h"

#include "platform/EngineDoor.h"
#include "platform/HttpAddress.h"
#include "platform/Winsock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLibrary>
#include <QNetworkProxyFactory>
#include <QPrinter>
#include <QStackedLayout>
#include <QTimer>

#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Whether what the door refused at `address` (an address, or a tunnel's "host:port") is what the
// engine failed to load at `url`, or could be: one the program's URL cannot hold the engine names
// by no address at all.
bool refusedFor(const QString& address, const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return true;
    const Http::Address refused = Http::ParseAddress(
        address.contains(QLatin1String("://")) ? address : QStringLiteral("http://") + address);
    QString host = refused.host;
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    const QByteArray ace = QUrl::toAce(host);
    return (ace.isEmpty() ? host : QString::fromLatin1(ace))
                   .compare(url.host(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0 &&
           refused.port == port;
}

// The host and port of an address, as the member's own loads are kept.
QString originKey(const QUrl& url) {
    const Http::Address address = Http::ParseAddress(url.toString(QUrl::FullyEncoded));
    return address.valid ? address.host.toLower() + u':' + QString::number(address.port) : QString();
}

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
    // Everything the engine sends goes through the program's door (EngineDoor), also what it would
    // send to this machine past every proxy, and a page's WebRTC sends no UDP but through that
    // proxy, which carries none: past it, a page would learn the member's own address and reach
    // hosts the one parse never read. The engine reads its flags when it starts; these follow
    // those of his environment, and so hold over them.
    EngineDoor* door = EngineDoor::Open();
    if (!door)
        return false;
    static const bool throughTheDoor = [door] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
        if (!flags.isEmpty())
            flags += ' ';
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                flags + "--proxy-server=http://127.0.0.1:" + QByteArray::number(door->Port()) +
                    " --proxy-bypass-list=<-loopback>"
                    " --force-webrtc-ip-handling-policy=disable_non_proxied_udp");
        return true;
    }();
    Q_UNUSED(throughTheDoor);
    static QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libTrevaBrowser.so"));
    if (!library.load())
        return false;
    createView() = reinterpret_cast<BrowserEngine::Create>(library.resolve(BrowserEngine::CreateName));
    return createView() != nullptr;
}

bool BrowserControl::Admits(const QUrl& url) {
    // An http address the program's URL cannot hold (a host with "!") is read by the door, which
    // reads it as the engine writes it, and tells it so: it never leaves the door.
    if (!url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return true;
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
    hooks.started = [this] {
        m_doorSerial = EngineDoor::Open()->NextSerial();
        m_askPending = false;
        m_busy = true;
        m_loading = true;
    };
    hooks.progress = [this](int percent) { emit ProgressChange(percent, 100); };
    hooks.addressChanged = [this](const QUrl& url) {
        // The engine shows the address of the page it holds again when a load fails: no other page
        // is shown. The empty address of a page not yet committed is none either.
        if (url.isEmpty() || url == m_committed)
            return;
        // The address of every page shown, a part of the page ("#...") included.
        m_committed = url;
        m_location = url;
        m_reload = url.toString(QUrl::FullyEncoded);
        EngineDoor::Open()->Show(url);
        // A page shown after a refusal (a link of the page followed, the page's own move) is what
        // the browser holds now: the refusal before it is over.
        m_addressRefused = false;
        m_refusedAddress.clear();
        uncover();
        // A move within the page shown (a part of it, a step of its history, its script's) loads
        // nothing: it is complete as it is shown.
        if (!m_loading)
            complete();
    };
    hooks.finished = [this](bool ok) {
        m_loading = false;
        if (ok) {
            m_committed = m_view->Url();
            uncover();
        }
        // The end of a load before the one just asked for says nothing of the page that leads.
        if (!m_askPending)
            EngineDoor::Open()->Show(m_committed);
        // A load stopped, or one that gave a download a page asked for, leaves the page shown.
        if (!covered() && !m_committed.isEmpty()) {
            m_location = m_committed;
            m_reload = m_committed.toString(QUrl::FullyEncoded);
        }
        complete();
    };
    hooks.failed = [this](Failure failure, const QUrl& url, int code, const QString& text) {
        // Told over the page before it until the text arrives (ShowMessage).
        ShowMessage(QString());
        // A request the door did not carry fails in the engine as one that found no server: told by
        // the door's cause, with the address as the request named it.
        QString address = failure == Failure::Refused ? url.toString() : text;
        if (failure == Failure::NoAnswer) {
            if (const auto refused = EngineDoor::Open()->RefusedSince(m_doorSerial);
                refused && refusedFor(refused->address, url)) {
                address = refused->address;
                switch (refused->refusal) {
                case EngineDoor::Refusal::NoAddress:
                    failure = Failure::Refused;
                    break;
                case EngineDoor::Refusal::OwnNetwork:
                    failure = Failure::OwnNetwork;
                    break;
                case EngineDoor::Refusal::LeavesTls:
                    failure = Failure::LeavesTls;
                    break;
                case EngineDoor::Refusal::ProxyLogin:
                    failure = Failure::LoginRefused;
                    code = 407;
                    break;
                case EngineDoor::Refusal::ProxyScheme:
                    failure = Failure::ProxyLoginUnanswered;
                    break;
                case EngineDoor::Refusal::Unreached:
                    code = refused->error;
                    address = text;
                    break;
                }
            }
        }
        if (failure == Failure::Refused) {
            m_addressRefused = true;
            m_refusedAddress = address;
        }
        if (!url.isEmpty())
            m_location = url;
        if (failure == Failure::ProcessEnded) {
            // No load runs any more, and no page is held; the next load starts the page's process
            // again.
            m_loading = false;
            m_busy = false;
            m_committed.clear();
        }
        emit NavigateError(failure, url, ErrorNumber(failure, code), address);
    };
    m_view.reset(createView()(this, std::move(hooks)));
    // The engine's login at the door, which no other process of the machine knows.
    m_view->SetProxyLogin(EngineDoor::Open()->User(), EngineDoor::Open()->Password());
    m_stack->addWidget(m_view->Widget());
    return true;
}

int BrowserControl::ErrorNumber(Failure failure, int code) {
    if (failure == Failure::Certificate) {
        switch (code) {
        case -202: // no trusted authority issued it
            return Winsock::sckCertificateUntrusted;
        case -200: // issued to another name
            return Winsock::sckCertificateWrongName;
        case -201: // expired or not yet valid
            return Winsock::sckCertificateDate;
        case -206:
            return Winsock::sckCertificateRevoked;
        default:
            return Winsock::sckCertificateInvalid;
        }
    }
    if (failure != Failure::NoAnswer)
        return code;
    switch (code) {
    case -102: // the connection was refused
        return Winsock::sckConnectionRefused;
    case -105: // the name is not known
    case -137: // no name server answered
        return Winsock::sckHostNotFound;
    case -7:   // a time-out of the engine
    case -118: // of the connection
        return Winsock::sckTimedout;
    case -100: // closed
    case -101: // reset
    case -324: // closed without a response
        return Winsock::sckConnectionReset;
    case -104: // no connection could be made
    case -106: // the computer is not online
    case -109: // the address cannot be reached
        return Winsock::sckNetworkUnreachable;
    case -108: // the address is none
        return Winsock::sckAddressNotAvailable;
    case -111: // the proxy's tunnel failed
    case -115: // the proxy asked for a login
    case -127: // in a way the engine does not speak
    case -130: // the proxy could not be reached
    case -336: // the proxy's certificate is not trusted
        return Winsock::sckProxyFailed;
    case -107: // the TLS handshake failed
    case -113: // no version or cipher in common
        return Winsock::sckSecureChannelFailed;
    default:
        return Winsock::sckUnexpected;
    }
}

bool BrowserControl::proxyReady() {
    const std::optional<QNetworkProxy> proxy =
        m_proxySource ? m_proxySource() : std::optional<QNetworkProxy>(QNetworkProxy::NoProxy);
    m_proxyRefused = !proxy;
    // The door takes the proxy whole (address, name and password) for every request from now on, or
    // sends nothing anywhere; the engine and its history stay. Without a door the engine is not
    // started at all (Available).
    if (EngineDoor* door = EngineDoor::Open())
        door->SetRoute(proxy);
    if (!proxy)
        return false;
    // The engine takes the flags that lead it to the door only while Qt reads the system's proxy
    // configuration, over which they precede; an application proxy set meanwhile would lead it
    // past the door. (Every other road of the program names its proxy itself.)
    if (!QNetworkProxyFactory::usesSystemConfiguration())
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    return true;
}

void BrowserControl::ProxyChanged(const std::optional<QNetworkProxy>& proxy) {
    // Before the engine runs nothing goes through the door, and its first load takes the proxy.
    if (createView())
        if (EngineDoor* door = EngineDoor::Open())
            door->SetRoute(proxy);
}

void BrowserControl::Navigate(const QString& url) {
    load(url, true);
}

void BrowserControl::load(const QString& url, bool chosen) {
    m_addressRefused = false;
    m_refusedAddress.clear();
    m_reload = url;
    // Read as the desktop's browser reads the same text, so that both open the same page.
    const QUrl target = Http::WebAddress(url);
    if (target.isEmpty())
        return refuse(url);
    if (chosen)
        m_ownOrigins.insert(originKey(target));
    m_location = target;
    if (!proxyReady() || !engine()) {
        QTimer::singleShot(0, this, &BrowserControl::complete);
        return;
    }
    m_busy = true;
    ask(target);
    m_view->Load(target);
}

void BrowserControl::ask(const QUrl& target) {
    EngineDoor* door = EngineDoor::Open();
    m_doorSerial = door->NextSerial();
    m_askPending = true;
    // What he chose himself may reach his own machine or network at its host and port, and so may a
    // step back to it; a step to where a page led may not.
    door->Ask(target, m_ownOrigins.contains(originKey(target)));
}

void BrowserControl::refuse(const QString& address) {
    m_addressRefused = true;
    m_refusedAddress = address;
    m_location = QUrl(address);
    if (m_view)
        m_view->Stop();
    ShowMessage(QString());
    emit NavigateError(Failure::Refused, m_location, 0, QString());
    QTimer::singleShot(0, this, &BrowserControl::complete);
}

void BrowserControl::complete() {
    m_busy = false;
    emit DocumentComplete(m_location);
}

bool BrowserControl::covered() const {
    return m_stack->currentWidget() == m_message;
}

void BrowserControl::uncover() {
    if (m_view)
        m_stack->setCurrentWidget(m_view->Widget());
}

void BrowserControl::GoBack() {
    // What did not load is no page of the history: Back shows the page it was told over again, as
    // it was, and ends the refusal.
    if (m_view && covered() && !m_committed.isEmpty() && !m_loading) {
        m_addressRefused = false;
        m_refusedAddress.clear();
        uncover();
        m_location = m_committed;
        m_reload = m_committed.toString(QUrl::FullyEncoded);
        m_busy = true;
        QTimer::singleShot(0, this, &BrowserControl::complete);
        return;
    }
    if (m_view && m_view->CanGoBack())
        walk(true);
}

void BrowserControl::GoForward() {
    if (CanGoForward())
        walk(false);
}

void BrowserControl::walk(bool back) {
    const QUrl to = back ? m_view->BackUrl() : m_view->ForwardUrl();
    // A proxy that cannot be reached is told by the load.
    if (!proxyReady())
        return load(to.toString(QUrl::FullyEncoded), false);
    m_addressRefused = false;
    m_busy = true;
    ask(to);
    // A step to an entry of the same address may load nothing (one a page's script made): it is
    // complete at once, and a load it does begin is followed as any other.
    const bool sameAddress = to == m_committed;
    back ? m_view->Back() : m_view->Forward();
    if (sameAddress)
        QTimer::singleShot(0, this, &BrowserControl::complete);
}

void BrowserControl::Refresh() {
    if (m_reload.isEmpty())
        return;
    // The page shown, or the load the member asked for that showed none (one the parse refuses is
    // refused again); never an address a page went to that did not load, which he did not ask for.
    // A page whose proxy changed since is loaded anew.
    if (!m_view || !proxyReady() || covered() || m_committed.toString(QUrl::FullyEncoded) != m_reload)
        return load(m_reload, false);
    m_busy = true;
    ask(m_committed);
    m_view->Reload();
}

void BrowserControl::Stop() {
    if (!m_view)
        return;
    m_view->Stop();
    // A load asked that the engine had not begun ends here; one it runs ends as it says.
    if (m_busy && !m_loading)
        complete();
}

bool BrowserControl::CanGoBack() const {
    return m_view && ((covered() && !m_committed.isEmpty()) || m_view->CanGoBack());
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
    return m_view && !m_committed.isEmpty() && !covered();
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
    return covered() ? m_message->text() : QString();
}

void BrowserControl::Html(std::function<void(const QString&, const QString&)> done) {
    if (!HasDocument())
        return done(QString(), QString());
    m_view->Html(std::move(done));
}

namespace {

// A print begun and not yet ended, told once as it ends, whichever comes first: the print's end or
// the program's.
struct PrintRun {
    std::function<void(bool)> ended;
    bool over = false;
};

std::vector<std::shared_ptr<PrintRun>>& printsRunning() {
    static std::vector<std::shared_ptr<PrintRun>> runs;
    return runs;
}

void endPrint(const std::shared_ptr<PrintRun>& run, bool printed) {
    if (std::exchange(run->over, true))
        return;
    std::erase(printsRunning(), run);
    if (run->ended)
        run->ended(printed);
}

} // namespace

bool BrowserControl::Print(std::unique_ptr<QPrinter> printer, std::function<void(bool printed)> ended) {
    if (!HasDocument() || m_view->Printing())
        return false;
    // Every road that ends the program passes here.
    static const bool atQuit = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { EndPrints(QDeadlineTimer(30000)); });
        return true;
    }();
    Q_UNUSED(atQuit);
    auto run = std::make_shared<PrintRun>();
    run->ended = std::move(ended);
    printsRunning().push_back(run);
    if (m_view->Print(std::move(printer), [run](bool printed) { endPrint(run, printed); }))
        return true;
    run->over = true;
    std::erase(printsRunning(), run);
    return false;
}

void BrowserControl::EndPrints(QDeadlineTimer deadline) {
    while (!printsRunning().empty() && !deadline.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    while (!printsRunning().empty())
        endPrint(printsRunning().front(), false);
}

QString BrowserControl::Title() const {
    return HasDocument() ? m_view->Title() : QString();
}

bool BrowserControl::Printing() const {
    return m_view && m_view->Printing();
}
