#include "platform/BrowserControl.h"

#include "platform/EngineDoor.h"
#include "platform/HttpAddress.h"
#include "platform/Winsock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLibrary>
#include <QNetworkProxyFactory>
#include <QPrinter>
#include <QSizePolicy>
#include <QStackedLayout>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What the door refused of a page, as the view tells it; none for the member's proxy's refusals and
// what could not be reached, which belong to the load they failed.
std::optional<BrowserControl::Failure> refusalOfThePage(EngineDoor::Refusal refusal) {
    switch (refusal) {
    case EngineDoor::Refusal::NoAddress:
        return BrowserControl::Failure::Refused;
    case EngineDoor::Refusal::OwnNetwork:
        return BrowserControl::Failure::OwnNetwork;
    case EngineDoor::Refusal::LeavesTls:
        return BrowserControl::Failure::LeavesTls;
    case EngineDoor::Refusal::ProxyLogin:
    case EngineDoor::Refusal::ProxyScheme:
    case EngineDoor::Refusal::Unreached:
        break;
    }
    return std::nullopt;
}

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

constexpr char FlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char NoSandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";

// A variable of the environment set for as long as this lives; then it is as it was, set or not.
class SetFor {
public:
    SetFor(const char* name, const QByteArray& value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {
        qputenv(m_name, value);
    }
    ~SetFor() {
        if (m_was)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    SetFor(const SetFor&) = delete;
    SetFor& operator=(const SetFor&) = delete;

private:
    const char* m_name;
    bool m_was;
    QByteArray m_value;
};

// One flag of the engine's as the engine reads it from the environment: the text between blanks,
// a part in double quotes taken whole and without them; `written` as it stands.
struct EngineFlag {
    QString written;
    QString read;
};

QList<EngineFlag> engineFlags(const QString& flags) {
    QList<EngineFlag> read;
    EngineFlag flag;
    bool quoted = false;
    const auto end = [&] {
        if (!flag.written.isEmpty())
            read << flag;
        flag = EngineFlag();
    };
    for (const QChar c : flags) {
        if (c == u'"') {
            quoted = !quoted;
            flag.written += c;
        } else if (c == u' ' && !quoted) {
            end();
        } else {
            flag.written += c;
            flag.read += c;
        }
    }
    end();
    return read;
}

// Whether the engine would take `flag` for one that names where its requests go, or for the end
// of its flags.
bool leadsElsewhere(const QString& flag) {
    if (flag == QLatin1String("--"))
        return true;
    QString name = flag;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 2);
    else if (name.startsWith(u'-'))
        name.remove(0, 1);
    else
        return false;
    name = name.section(u'=', 0, 0);
    static const QStringList routes = {
        QStringLiteral("proxy-server"),      QStringLiteral("no-proxy-server"),
        QStringLiteral("proxy-pac-url"),     QStringLiteral("proxy-auto-detect"),
        QStringLiteral("proxy-bypass-list"), QStringLiteral("force-webrtc-ip-handling-policy")};
    return routes.contains(name, Qt::CaseInsensitive);
}

} // namespace

QByteArray BrowserControl::EngineFlags(const QByteArray& own, quint16 port) {
    // Everything the engine sends goes through the program's door (EngineDoor), also what it would
    // send to this machine past every proxy, and a page's WebRTC sends no UDP but through that
    // proxy, which carries none: past it, a page would learn the member's own address and reach
    // hosts the one parse never read.
    QStringList flags = {QStringLiteral("--proxy-server=http://127.0.0.1:") + QString::number(port),
                         QStringLiteral("--proxy-bypass-list=<-loopback>"),
                         QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp")};
    for (const EngineFlag& flag : engineFlags(QString::fromLocal8Bit(own)))
        if (!leadsElsewhere(flag.read))
            flags << flag.written;
    return flags.join(u' ').toLocal8Bit();
}

bool BrowserControl::Available() {
    if (createView())
        return true;
    if (!EngineDoor::Open())
        return false;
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
    : QWidget(parent), m_pages(new QWidget(this)), m_stack(new QStackedLayout(m_pages)),
      m_message(new QLabel(this)), m_status(new QLabel(this)), m_refusals(new QTimer(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pages, 1);
    column->addWidget(m_status);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMargin(2);
    // As wide as the page, whatever it tells, and a few lines high at most: the address it names is
    // a page's.
    m_status->setWordWrap(true);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setMaximumHeight(m_status->fontMetrics().lineSpacing() * 3 + 2 * m_status->margin());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->hide();
    // A page's refused requests are looked for while it is shown: the door holds them for a while.
    m_refusals->setInterval(100);
    connect(m_refusals, &QTimer::timeout, this, &BrowserControl::tellRefusals);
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
    hooks.ownNetwork = [](const QUrl& url) { return Http::NamesOwnNetwork(url.host(QUrl::FullyEncoded)); };
    // The page let go of is no page the engine holds: Back from what did not load in its place
    // loads it anew. What it still sends on its way out comes with a login the door no longer
    // takes, and so never passes as the member's next load.
    hooks.replaced = [this] {
        m_committed.clear();
        EngineDoor* door = EngineDoor::Open();
        door->NewLogin();
        m_view->SetProxyLogin(door->User(), door->Password());
    };
    hooks.started = [this] {
        m_doorSerial = EngineDoor::Open()->NextSerial();
        m_askPending = false;
        m_busy = true;
        m_loading = true;
        m_loadRefusal.reset();
        // What the status line told was of the page left. Its requests still on their way (an
        // unload beacon, a keep-alive fetch) may reach the door after the next page has loaded, and
        // no request names the document that sent it: what was told of the page left is not told
        // again for the next.
        m_left = std::exchange(m_told, {});
        clearStatus();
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
        // A new document is shown: what the door refused since the load began was of the one left.
        if (m_loading)
            clearStatus();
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
        tellRefusals();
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
                m_loadRefusal = refused->serial;
                if (const std::optional<Failure> pageRefusal = refusalOfThePage(refused->refusal))
                    failure = *pageRefusal;
                switch (refused->refusal) {
                case EngineDoor::Refusal::NoAddress:
                case EngineDoor::Refusal::OwnNetwork:
                case EngineDoor::Refusal::LeavesTls:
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
    static bool engineStarted = false;
    if (engineStarted) {
        m_view.reset(createView()(m_pages, std::move(hooks)));
    } else {
        // The engine reads its flags and whether it runs without its sandbox from the environment,
        // once, as its first view starts it; they are there for that moment only. Then the member's
        // own environment is back, so that no program started later (the desktop's browser, which
        // may be built on the same engine, a program of his) is led to the door or run unsandboxed.
        // The engine sandboxes its processes by user namespaces, which it refuses to the superuser:
        // run as root (as in a container) it runs without the sandbox, and only then.
        std::optional<SetFor> noSandbox;
        if (geteuid() == 0)
            noSandbox.emplace(NoSandboxVariable, "1");
        const SetFor flags(FlagsVariable, EngineFlags(qgetenv(FlagsVariable), EngineDoor::Open()->Port()));
        m_view.reset(createView()(m_pages, std::move(hooks)));
        engineStarted = true;
    }
    // The engine's login at the door, which no other process of the machine knows.
    m_view->SetProxyLogin(EngineDoor::Open()->User(), EngineDoor::Open()->Password());
    m_stack->addWidget(m_view->Widget());
    m_statusSerial = EngineDoor::Open()->NextSerial();
    m_refusals->start();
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
    const bool loads = back ? m_view->Back() : m_view->Forward();
    if (sameAddress && !loads)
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

void BrowserControl::ShowStatus(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QString BrowserControl::Status() const {
    return m_status->text();
}

void BrowserControl::clearStatus() {
    m_statusSerial = EngineDoor::Open()->NextSerial();
    ShowStatus(QString());
}

void BrowserControl::tellRefusals() {
    // While a load runs, what the door refuses may be its own address, told when it fails; while
    // no page is shown, it is none's.
    if (m_loading || m_committed.isEmpty())
        return;
    const std::optional<EngineDoor::Refused> refused = EngineDoor::Open()->RefusedSince(m_statusSerial);
    if (!refused)
        return;
    m_statusSerial = refused->serial + 1;
    if (refused->serial == m_loadRefusal)
        return;
    // Not the door's refusal but what it could not reach is found by the page itself.
    const std::optional<Failure> failure = refusalOfThePage(refused->refusal);
    if (!failure || m_told.contains(refused->address) || m_left.contains(refused->address))
        return;
    m_told.insert(refused->address);
    emit RequestRefused(*failure, refused->address);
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
    std::shared_ptr<BrowserEngine::PrintState> state = std::make_shared<BrowserEngine::PrintState>();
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
                         [] { EndPrints(std::chrono::seconds(30)); });
        return true;
    }();
    Q_UNUSED(atQuit);
    auto run = std::make_shared<PrintRun>();
    run->ended = std::move(ended);
    printsRunning().push_back(run);
    if (m_view->Print(std::move(printer), run->state, [run](bool printed) { endPrint(run, printed); }))
        return true;
    run->over = true;
    std::erase(printsRunning(), run);
    return false;
}

void BrowserControl::EndPrints(std::chrono::milliseconds patience) {
    const auto pagesDrawn = [] {
        int pages = 0;
        for (const std::shared_ptr<PrintRun>& run : printsRunning())
            pages += run->state->pagesDrawn;
        return pages;
    };
    const auto waitABit = [] {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    };
    // A print of hundreds of pages takes longer than the patience: it is waited for while its
    // pages come.
    QDeadlineTimer deadline(patience);
    int pages = pagesDrawn();
    while (!printsRunning().empty() && !deadline.hasExpired()) {
        waitABit();
        if (const int now = pagesDrawn(); now != pages) {
            pages = now;
            deadline = QDeadlineTimer(patience);
        }
    }
    // One given up stops after the page it draws, before the program ends beneath it.
    std::vector<std::shared_ptr<BrowserEngine::PrintState>> givenUp;
    while (!printsRunning().empty()) {
        const std::shared_ptr<PrintRun> run = printsRunning().front();
        run->state->cancelled = true;
        givenUp.push_back(run->state);
        endPrint(run, false);
    }
    const QDeadlineTimer stopped(std::chrono::seconds(10));
    while (!stopped.hasExpired() && std::any_of(givenUp.begin(), givenUp.end(),
                                                [](const auto& state) { return state->drawing.load(); }))
        waitABit();
}

QString BrowserControl::Title() const {
    return HasDocument() ? m_view->Title() : QString();
}

bool BrowserControl::Printing() const {
    return m_view && m_view->Printing();
}
