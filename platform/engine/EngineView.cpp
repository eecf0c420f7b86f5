#include "platform/BrowserEngine.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The link browser's view on the web engine: pages are fetched, parsed, laid out and scripted in
// the engine's own processes, never in the program's. Every address the page itself would go to is
// first read by the program's one parse (Hooks::admits); every request of the network passes the
// program's door, which reads it by the same parse.
namespace {

using BrowserEngine::Failure;
using BrowserEngine::Hooks;
using BrowserEngine::PrintState;

// A profile kept in memory only: the pages of the link browser leave nothing on disk. The engine
// reads the member's proxy when a profile begins; a new one takes a proxy changed since.
QWebEngineProfile* newProfile(QObject* parent) {
    auto* profile = new QWebEngineProfile(parent);
    QWebEngineSettings* settings = profile->settings();
    // The failure of a page is told in the program's language, by the program.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A script opens a window only when the member asked for it (a click): no pop-ups.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    // Nothing is fetched that the member did not choose: no icon of the site.
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // A page of the history is fetched again when it is shown again, through the member's proxy as
    // it is then; none is kept from a route he has left.
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    return profile;
}

// What a page fills itself (a frame of its data, an object it made) reaches nothing that the parse
// could read. (A frame of its own markup or an empty one is made in the page's process, which asks
// nothing for it.)
bool filledByPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

// What a page asks of the network (http, https, a WebSocket) passes the program's door, which reads it
// by the one parse, every redirect hop too.
bool forTheDoor(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
}

// The site an address belongs to: its scheme (a WebSocket's as its twin's), host and port; empty
// for an address of no host ("about:blank", a frame's data, an origin a page may not name).
QString siteOf(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!url.isValid() || host.isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    if (!secure && scheme != QLatin1String("http") && scheme != QLatin1String("ws"))
        return QString();
    return (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + host + u':' +
           QString::number(url.port(secure ? 443 : 80));
}

// Every request the profile makes (a page, its redirects, its pictures, scripts and frames, what
// its scripts ask for, a window it opens, its workers): what goes to the network is left to the
// door; of anything else, only what the page fills itself is taken.
class Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    Interceptor(QObject* parent, std::function<bool(const QWebEngineUrlRequestInfo&)> admits)
        : QWebEngineUrlRequestInterceptor(parent), m_admits(std::move(admits)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!m_admits(info))
            info.block(true);
    }

    // The view let go of the profile's page: it requests nothing more.
    void Detach() {
        m_admits = [](const QWebEngineUrlRequestInfo&) { return false; };
    }

private:
    std::function<bool(const QWebEngineUrlRequestInfo&)> m_admits;
};

// The page a new window of the link browser's page gets (a link with a target, a script the
// member's click runs): never shown and never loading. An address it would go to is opened in the
// link browser's own view, as a link of its page; a window the script fills itself, or opens on
// nothing, opens nowhere. The view's own page keeps its history whole: made its own new
// window, it would hold a page the engine no longer knows, and Back would end the program.
class NewWindow : public QWebEnginePage {
public:
    NewWindow(QWebEngineProfile* profile, QWebEnginePage* opener)
        : QWebEnginePage(profile, opener), m_opener(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        // Out of the engine's call: the opener's load may not begin within it.
        if (isMainFrame)
            QTimer::singleShot(0, m_opener, [opener = m_opener, url] { opener->load(url); });
        return false;
    }

private:
    QWebEnginePage* m_opener; // whose child this window is
};

class Page : public QWebEnginePage {
public:
    // `accepts`: whether a navigation to the address may begin, a redirect or not, of the page
    // itself or of a frame.
    Page(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QUrl&, bool, bool)> accepts)
        : QWebEnginePage(profile, parent), m_accepts(std::move(accepts)) {}

    // The view let go of the page: it goes nowhere any more.
    void Detach() {
        m_accepts = [](const QUrl&, bool, bool) { return false; };
    }

    // A window the page opened lives no longer than the document that opened it.
    void CloseWindow() {
        if (m_newWindow)
            m_newWindow->deleteLater();
    }

protected:
    // A navigation of any kind (typed, a link, a redirect, a script, a form, the history) to an
    // address the parse refuses is not begun: nothing is sent, and nothing enters the history.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_accepts(url, type == NavigationTypeRedirect, isMainFrame);
    }

    // The link browser has no other window: only one such window is kept, the one opened last.
    QWebEnginePage* createWindow(WebWindowType) override {
        if (m_newWindow)
            m_newWindow->deleteLater();
        m_newWindow = new NewWindow(profile(), this);
        return m_newWindow;
    }

    // A page's own boxes (alert, confirm, prompt) would stop the member's window until answered:
    // a page asks nothing of him. The engine asks here too whether he leaves a page that wants to
    // keep him (its leave prompt): he does, or no load would begin or end.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString& message) override {
        return message ==
               QCoreApplication::translate(
                   "QWebEnginePage",
                   "Are you sure you want to leave this page? Changes that you made may not be saved.");
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    std::function<bool(const QUrl&, bool, bool)> m_accepts;
    QPointer<NewWindow> m_newWindow;
};

// Draws the pages of `pdf` on `printer`, each as large as the paper, whose margins the pages
// hold; false when nothing could be drawn, or when the program gave the print up (`state`), which
// is seen between two pages. The pages are drawn at 300 dots an inch at most: a printer's own
// resolution may ask for pictures of hundreds of megabytes. Runs away from the window's thread:
// a print of hundreds of pages takes many seconds, in which the window answers.
bool drawPdf(const QByteArray& pdf, QPrinter& printer, PrintState& state) {
    QBuffer bytes;
    bytes.setData(pdf);
    bytes.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&bytes);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() <= 0)
        return false;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dotsPerPoint = std::min(printer.resolution(), 300) / 72.0;
    for (int page = 0; page < document.pageCount(); ++page) {
        if (state.cancelled) {
            printer.abort();
            return false;
        }
        if (page > 0 && !printer.newPage())
            return false;
        const QSizeF points = document.pagePointSize(page);
        const QImage image = document.render(page, (points * dotsPerPoint).toSize());
        if (image.isNull())
            return false;
        painter.drawImage(printer.paperRect(QPrinter::DevicePixel)
                              .translated(-printer.paperRect(QPrinter::DevicePixel).topLeft()),
                          image);
        ++state.pagesDrawn;
    }
    return painter.end();
}

// A print under way: the printer, which lives until the print has ended, and once the engine has
// laid the page out, its PDF.
struct PrintJob {
    std::unique_ptr<QPrinter> printer;
    std::shared_ptr<PrintState> state;
    QByteArray pdf;
    bool printed = false;
};

// What the engine still does with the view for the program: a print, for which the engine lays
// the page out as a PDF in the page's process, and reads of the page. A view let go of meanwhile
// (the link browser closed) lives on, hidden and unheard, until they are done.
class Errands : public QObject {
public:
    using Reply = std::function<void(const QString& html, const QString& charset)>;

    explicit Errands(QWebEngineView* view) : QObject(view), m_view(view) {}

    bool Busy() const { return m_job || !m_reads.empty(); }
    bool Printing() const { return m_job != nullptr; }
    // Whether the engine still lays `page` out for the print.
    bool LaysOut(const QWebEnginePage* page) const { return m_layingOut && m_printPage == page; }
    // Told once the engine is done with the page of a print, whether it laid it out or not.
    void SetLaidOut(std::function<void()> laidOut) { m_laidOut = std::move(laidOut); }
    void LetGo() {
        m_letGo = true;
        settle();
    }

    // The engine's process only lays the page out; the program draws it on the printer, on a
    // thread of its own. Whatever becomes of that process, the print ends, once, and says whether
    // it printed.
    bool Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer, std::shared_ptr<PrintState> state,
               std::function<void(bool)> ended) {
        if (m_job)
            return false;
        m_job = std::make_shared<PrintJob>();
        m_job->printer = std::move(printer);
        m_job->state = std::move(state);
        m_printEnded = std::move(ended);
        m_printPage = page;
        m_layingOut = true;
        const int print = ++m_lastPrint;
        const QPointer<Errands> self = this;
        page->printToPdf(
            [self, print](const QByteArray& pdf) {
                if (self)
                    self->laidOut(print, pdf);
            },
            m_job->printer->pageLayout(), m_job->printer->pageRanges());
        return true;
    }

    // A read of the page begun; its reply goes once to `done`.
    int BeginRead(Reply done) {
        m_reads.emplace(++m_lastRead, std::move(done));
        return m_lastRead;
    }
    void Answer(int read, const QString& html, const QString& charset) {
        const auto found = m_reads.find(read);
        if (found == m_reads.end())
            return;
        const Reply done = std::move(found->second);
        m_reads.erase(found);
        done(html, charset);
        settle();
    }
    // The page read was let go of: its reads get nothing.
    void AnswerReads() {
        while (!m_reads.empty())
            Answer(m_reads.begin()->first, QString(), QString());
    }
    // The process of `page` ended: the engine answers none of the reads it was asked, which get
    // nothing, and lays no print of it out. A print already drawn needs the page no more.
    void AnswerNone(const QWebEnginePage* page) {
        AnswerReads();
        if (LaysOut(page))
            endPrint(m_lastPrint, false);
    }

private:
    void laidOut(int print, const QByteArray& pdf) {
        if (!m_job || print != m_lastPrint || !m_layingOut)
            return;
        doneWithPage();
        if (pdf.isEmpty() || m_job->state->cancelled)
            return endPrint(print, false);
        const std::shared_ptr<PrintJob> job = m_job;
        job->pdf = pdf;
        job->state->drawing = true;
        QThread* drawer = QThread::create([job] {
            job->printed = drawPdf(job->pdf, *job->printer, *job->state);
            job->pdf.clear();
            job->state->drawing = false;
        });
        // The thread is the program's until it has ended, whatever becomes of the view.
        connect(drawer, &QThread::finished, drawer, &QObject::deleteLater);
        connect(drawer, &QThread::finished, this, [this, print, job] { endPrint(print, job->printed); });
        drawer->start();
    }

    void endPrint(int print, bool printed) {
        if (!m_job || print != m_lastPrint)
            return;
        if (m_layingOut)
            doneWithPage();
        // A thread that draws holds the printer until it has ended.
        m_job.reset();
        const std::function<void(bool)> ended = std::exchange(m_printEnded, {});
        if (ended)
            ended(printed);
        settle();
    }

    void doneWithPage() {
        m_layingOut = false;
        m_printPage = nullptr;
        if (m_laidOut)
            m_laidOut();
    }

    void settle() {
        if (m_letGo && !Busy())
            m_view->deleteLater();
    }

    QWebEngineView* m_view;
    std::shared_ptr<PrintJob> m_job;
    QPointer<QWebEnginePage> m_printPage; // laid out for the print, until the engine is done with it
    bool m_layingOut = false;
    std::function<void(bool)> m_printEnded;
    std::function<void()> m_laidOut;
    int m_lastPrint = 0;
    std::map<int, Reply> m_reads;
    int m_lastRead = 0;
    bool m_letGo = false;
};

class EngineView : public BrowserEngine::View {
public:
    EngineView(QWidget* parent, Hooks hooks)
        : m_hooks(std::move(hooks)), m_view(new QWebEngineView(parent)), m_errands(new Errands(m_view)),
          m_listener(new QObject(m_view)) {
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        // Out of the engine's call that tells it: a page goes no sooner.
        m_errands->SetLaidOut([this] { QTimer::singleShot(0, m_listener, [this] { dropRetired(); }); });
        newPage();
    }

    // The view's children go with it: each page before its profile (newPage). While the engine
    // still prints or reads the page, the view is let go of instead: nothing of it reaches this
    // object or its hooks any more, and it goes when the engine is done.
    ~EngineView() override {
        m_errands->SetLaidOut({});
        if (!m_errands->Busy()) {
            delete m_view;
            return;
        }
        m_page->Detach();
        m_interceptor->Detach();
        delete m_listener;
        m_view->setParent(nullptr);
        m_errands->LetGo();
    }

    QWidget* Widget() override { return m_view; }
    void SetProxyLogin(const QString& user, const QString& password) override {
        m_proxyUser = user;
        m_proxyPassword = password;
    }
    // A load of another site than the page shown gets a page of its own: the page left goes first,
    // with its frames, the windows it opened and its workers (its profile goes with it), and nothing
    // it still runs or sends as it goes (a timer, a beacon of its unload, a fetch kept alive) can
    // reach what the member's own load may reach, his own machine among it. A load of the same site
    // stays in the page, as its history does.
    void Load(const QUrl& url) override {
        const bool leaving = leaves(url);
        asked();
        if (leaving) {
            const auto [entries, current] = history();
            m_before += entries.mid(0, current + 1);
            m_after.clear();
            replacePage();
        } else {
            // A new step of the history: what lay ahead of it is gone, in the page's history too.
            m_after.clear();
        }
        m_page->load(url);
    }
    bool Back() override {
        asked();
        QWebEngineHistory* steps = m_page->history();
        if (steps->canGoBack()) {
            const QWebEngineHistoryItem to = steps->backItem();
            if (!leaves(to.url())) {
                steps->goToItem(to);
                return false;
            }
            const auto [entries, current] = history();
            m_before += entries.mid(0, current - 1);
            m_after = entries.mid(current) + m_after;
            replacePage();
            m_page->load(to.url());
            return true;
        }
        if (m_before.isEmpty())
            return false;
        const QUrl to = m_before.takeLast();
        m_after = history().first + m_after;
        replacePage();
        m_page->load(to);
        return true;
    }
    bool Forward() override {
        asked();
        QWebEngineHistory* steps = m_page->history();
        if (steps->canGoForward()) {
            const QWebEngineHistoryItem to = steps->forwardItem();
            if (!leaves(to.url())) {
                steps->goToItem(to);
                return false;
            }
            const auto [entries, current] = history();
            m_before += entries.mid(0, current + 1);
            m_after = entries.mid(current + 2) + m_after;
            replacePage();
            m_page->load(to.url());
            return true;
        }
        if (m_after.isEmpty())
            return false;
        const QUrl to = m_after.takeFirst();
        m_before += history().first;
        replacePage();
        m_page->load(to);
        return true;
    }
    void Reload() override {
        asked();
        m_page->triggerAction(QWebEnginePage::Reload);
    }
    // The engine breaks down when the page it renders for a print is stopped: a print runs to its end.
    void Stop() override {
        if (!Printing())
            m_page->triggerAction(QWebEnginePage::Stop);
    }
    bool CanGoBack() const override { return m_page->history()->canGoBack() || !m_before.isEmpty(); }
    bool CanGoForward() const override { return m_page->history()->canGoForward() || !m_after.isEmpty(); }
    QUrl Url() const override { return m_page->url(); }
    QUrl BackUrl() const override {
        if (m_page->history()->canGoBack())
            return m_page->history()->backItem().url();
        return m_before.isEmpty() ? QUrl() : m_before.last();
    }
    QUrl ForwardUrl() const override {
        if (m_page->history()->canGoForward())
            return m_page->history()->forwardItem().url();
        return m_after.isEmpty() ? QUrl() : m_after.first();
    }

    // The document as the engine holds it, in the world of the program's scripts, where nothing of
    // the page's own scripts reaches.
    void Html(std::function<void(const QString&, const QString&)> done) override {
        const int read = m_errands->BeginRead(std::move(done));
        const QPointer<Errands> errands = m_errands;
        const QPointer<QWebEnginePage> page = m_page;
        m_page->runJavaScript(
            QStringLiteral("document.characterSet"), QWebEngineScript::ApplicationWorld,
            [errands, page, read](const QVariant& charset) {
                if (!errands)
                    return;
                // A page that goes answers every question left with nothing.
                if (!charset.isValid() || !page)
                    return errands->Answer(read, QString(), QString());
                page->toHtml([errands, read, charset = charset.toString()](const QString& html) {
                    if (errands)
                        errands->Answer(read, html, html.isEmpty() ? QString() : charset);
                });
            });
    }

    bool Print(std::unique_ptr<QPrinter> printer, std::shared_ptr<PrintState> state,
               std::function<void(bool printed)> ended) override {
        return m_errands->Print(m_page, std::move(printer), std::move(state), std::move(ended));
    }
    bool Printing() const override { return m_errands->Printing(); }
    // A page without a title of its own gets its address as its title from the engine: that is none.
    QString Title() const override {
        const QString title = m_page->title();
        const QUrl url = m_page->url();
        QString address = url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
        if (address.startsWith(QLatin1String("//")))
            address.remove(0, 2);
        return title == address || title == url.toString() || title == url.toDisplayString() ? QString()
                                                                                             : title;
    }

private:
    // A load the member asked for (a row, Back, Forward, Refresh) begins next.
    void asked() {
        m_loadAsked = true;
        m_used = true;
    }

    // The address of the document the page shows; empty while it shows none. (The history's step
    // moves to where Back or Forward go as they begin, while the document left is still shown.)
    QUrl shown() const { return m_page->url(); }

    // Whether a load of `url` leaves the page the engine holds for another site: a page once used
    // that holds none, or one that holds no site, is left too.
    bool leaves(const QUrl& url) const {
        if (!m_used)
            return false;
        const QString site = siteOf(shown());
        return site.isEmpty() || site != siteOf(url);
    }

    // The steps of the page's own history, and the one it stands at (-1 when it has none).
    std::pair<QList<QUrl>, int> history() const {
        const QWebEngineHistory* steps = m_page->history();
        QList<QUrl> entries;
        for (const QWebEngineHistoryItem& item : steps->items())
            entries << item.url();
        return {entries, entries.isEmpty() ? -1 : steps->currentItemIndex()};
    }

    // Lets go of the page shown and of everything it runs, and makes a page of its own for the load
    // that follows. Its requests are refused from here on; the page goes at once, frozen, with its
    // windows (a print the engine still lays out keeps it until it is laid out, reaching nothing
    // meanwhile). Its profile, whose refusal of every request the engine forgets with it, stays, so
    // that what the page's process still sends as it ends is refused; it goes with its workers and
    // connections when the next page is let go of, or with the view.
    void replacePage() {
        Page* page = m_page;
        QWebEngineProfile* profile = m_profile;
        m_interceptor->Detach();
        page->Detach();
        page->disconnect(m_listener);
        profile->disconnect(m_listener);
        // Told before the next page is made, which takes a while: meanwhile what the page left had
        // already sent on its way still comes.
        m_hooks.replaced();
        m_errands->AnswerReads();
        ++m_generation;
        m_refusalTold = false;
        m_refusalEnded.clear();
        m_refusal = Refusal();
        m_pageAddress.clear();
        m_askedDownload.clear();
        // The view deletes a page of its own that it shows no more; this one goes as said above.
        page->setParent(nullptr);
        newPage();
        page->setParent(m_view);
        profile->setParent(m_view);
        // The profiles of the pages let go of before go now, while no page of the view runs.
        for (Retired& retired : m_retired)
            retired.passed = true;
        m_retired.push_back({page, profile, false});
        dropRetired();
    }

    // The pages let go of go, unless the engine still lays one out, and their profiles after them
    // once the page that followed is let go of too: what a page's process still sends as it ends
    // has been sent by then. (The engine lets a page that runs beside a profile going stall.)
    void dropRetired() {
        for (auto retired = m_retired.begin(); retired != m_retired.end();) {
            if (retired->page && !m_errands->LaysOut(retired->page)) {
                retired->page->disconnect();
                // Frozen first, the page and the windows it opened run nothing more, and go without
                // running what a page runs as it is left (its pagehide, its unload), which would
                // still send.
                QList<QWebEnginePage*> pages = retired->page->findChildren<QWebEnginePage*>();
                pages.prepend(retired->page);
                for (QWebEnginePage* going : pages)
                    if (!going->isVisible() &&
                        going->lifecycleState() == QWebEnginePage::LifecycleState::Active)
                        going->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
                delete retired->page;
                retired->page = nullptr;
            }
            if (retired->page || !retired->passed) {
                ++retired;
                continue;
            }
            delete retired->profile;
            retired = m_retired.erase(retired);
        }
    }

    // Why the page's own address was not loaded, and what to tell of it.
    struct Refusal {
        bool refused = false;
        Failure failure = Failure::Refused;
        QUrl url;
        QString text;
    };

    // The page's own address, the first of a load or a redirect from the one before: what the parse
    // reads. (Where a hop may lead, https never to http, the program's door judges, which every hop
    // passes.)
    Refusal admitsPage(const QUrl& url) {
        if (!m_hooks.admits(url))
            return {true, Failure::Refused, url, QString()};
        m_pageAddress = url;
        return {};
    }

    void tell(const Refusal& refusal) { m_hooks.failed(refusal.failure, refusal.url, 0, refusal.text); }

    // A request that another site than that of the page shown asks for (a frame from elsewhere in
    // it, a window such a frame opened, their workers, a frame that leads the page itself) to the
    // site of the page shown or to an address of the member's own machine or network: judged as
    // the page from elsewhere that asks, it reaches none of them. The door lets the site of his
    // own load be reached while its page is shown, and cannot tell who asks. (A load the member
    // asks for names no site that asks.)
    bool askedByAnotherSite(const QWebEngineUrlRequestInfo& info, bool mainFrame) {
        const QUrl url = info.requestUrl();
        const QString site = siteOf(url);
        const QString page = siteOf(shown());
        // (A frame the page fills itself, of its data, is none from elsewhere: it has no site.)
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame && !site.isEmpty() &&
            site != page)
            m_frameFromElsewhere = true;
        if (site.isEmpty() || (site != page && !m_hooks.ownNetwork(url)))
            return false;
        // The engine names the page, not the frame, as the one that opens a WebSocket: while a frame
        // from elsewhere has been in the page, none opens to the page's site or the member's machine.
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeWebSocket)
            return m_frameFromElsewhere;
        const QUrl asker = info.initiator();
        if (mainFrame && asker.isEmpty())
            return false;
        return siteOf(asker) != page;
    }

    void newPage() {
        m_used = false;
        m_steps = 0;
        m_frameFromElsewhere = false;
        m_profile = newProfile(nullptr);
        m_page = new Page(m_profile, m_view, [this](const QUrl& url, bool redirect, bool mainFrame) {
            if (!mainFrame)
                return filledByPage(url) || forTheDoor(url);
            Q_UNUSED(redirect);
            const Refusal refusal = admitsPage(url);
            if (!refusal.refused)
                return true;
            // Refused before it began: told at once. The engine may yet begin a load for it and end
            // it, which then ends it; one it did not begin ends here.
            m_refusalTold = true;
            QTimer::singleShot(0, m_listener, [this, refusal, generation = m_generation] {
                // A page let go of meanwhile tells nothing over the member's next load.
                if (generation != m_generation)
                    return;
                tell(refusal);
                if (!m_page->isLoading() && std::exchange(m_refusalTold, false)) {
                    m_hooks.finished(false);
                    // The engine may still say that the load of a hop it refused ended.
                    m_refusalEnded = refusal.url;
                }
            });
            return false;
        });
        // Among the view's children after its page, so that the page goes first.
        m_profile->setParent(m_view);
        m_interceptor = new Interceptor(m_profile, [this](const QWebEngineUrlRequestInfo& info) {
            const QUrl url = info.requestUrl();
            const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
            if (askedByAnotherSite(info, mainFrame)) {
                // Told when the load it belongs to fails, as what a page from elsewhere may not reach.
                if (mainFrame)
                    m_refusal = {true, Failure::OwnNetwork, url, url.toString(QUrl::FullyEncoded)};
                return false;
            }
            if (!mainFrame)
                return filledByPage(url) || forTheDoor(url);
            const Refusal refusal = admitsPage(url);
            // Told when the load it belongs to fails.
            if (refusal.refused)
                m_refusal = refusal;
            return !refusal.refused;
        });
        m_profile->setUrlRequestInterceptor(m_interceptor);
        m_view->setPage(m_page);

        QObject::connect(m_page, &QWebEnginePage::loadProgress, m_listener,
                         [this](int percent) { m_hooks.progress(percent); });
        QObject::connect(m_page, &QWebEnginePage::urlChanged, m_listener, [this](const QUrl& url) {
            // A step the page added itself (a link, a script) ends what lay ahead of it, in the
            // pages let go of too.
            if (const int steps = m_page->history()->count(); steps > m_steps) {
                if (m_steps > 0)
                    m_after.clear();
                m_steps = steps;
            }
            m_hooks.addressChanged(url);
        });
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_listener,
                         [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
        // Refused, whatever the page asks: notifications, camera, microphone, location, the screen.
        QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, m_listener,
                         [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                             m_page->setFeaturePermission(origin, feature,
                                                          QWebEnginePage::PermissionDeniedByUser);
                         });
        // A certificate the engine does not trust is never taken: the page is not loaded.
        QObject::connect(m_page, &QWebEnginePage::certificateError, m_listener,
                         [this](QWebEngineCertificateError error) {
                             m_certificateError = error.type();
                             error.rejectCertificate();
                         });
        // The member's proxy asks for his name and password: they are tried once a load; a proxy
        // that refuses them refuses the page. (Handed the application proxy's, the engine would try
        // them again at every refusal.)
        QObject::connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, m_listener,
                         [this](const QUrl&, QAuthenticator* authenticator, const QString&) {
                             if (m_proxyAsked || m_proxyUser.isEmpty()) {
                                 m_loginRefused = 407;
                                 *authenticator = QAuthenticator();
                                 return;
                             }
                             m_proxyAsked = true;
                             authenticator->setUser(m_proxyUser);
                             authenticator->setPassword(m_proxyPassword);
                         });
        // A login: the member gave none for it, so none is tried. Only the page's own refuses the
        // page; what its pictures or frames ask for leaves the page as its server sent it.
        QObject::connect(m_page, &QWebEnginePage::authenticationRequired, m_listener,
                         [this](const QUrl& url, QAuthenticator* authenticator) {
                             if (url.adjusted(QUrl::RemoveFragment) ==
                                 m_pageAddress.adjusted(QUrl::RemoveFragment))
                                 m_loginRefused = 401;
                             *authenticator = QAuthenticator();
                         });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_listener,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             if (status == QWebEnginePage::NormalTerminationStatus)
                                 return;
                             m_hooks.failed(Failure::ProcessEnded, m_page->url(), exitCode, QString());
                         });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_errands,
                         [errands = m_errands, page = m_page] { errands->AnswerNone(page); });
        QObject::connect(m_profile, &QWebEngineProfile::downloadRequested, m_listener,
                         [this](QWebEngineDownloadRequest* download) { downloadRequested(download); });
    }

    void loadingChanged(const QWebEngineLoadingInfo& info) {
        // A load the member asked for that ended without a page became the download of its address,
        // which the engine hands on after the load's end. Any other download is a page's own, also
        // one that comes without a load (a link's "download").
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            m_askedDownload = m_loadIsAsked && info.status() != QWebEngineLoadingInfo::LoadSucceededStatus
                                  ? info.url()
                                  : QUrl();
            m_loadIsAsked = false;
        }
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_used = true;
            m_page->CloseWindow();
            m_refusal = Refusal();
            m_certificateError = 0;
            m_downloadTold = false;
            m_loadIsAsked = std::exchange(m_loadAsked, false);
            m_proxyAsked = false;
            m_loginRefused = 0;
            return m_hooks.started();
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_refusalTold = false;
            m_refusalEnded.clear();
            // A page's own move to what the engine shows without a request (a meta refresh to
            // "about:blank"): the page shown is none the parse reads.
            if (!m_hooks.admits(info.url())) {
                tell({true, Failure::Refused, info.url(), QString()});
                return m_hooks.finished(false);
            }
            return m_hooks.finished(true);
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            break;
        }
        // The end of a navigation refused before it began, which has been told, and ended unless
        // the engine ends it only now.
        if (std::exchange(m_refusalTold, false))
            return m_hooks.finished(false);
        if (!m_refusalEnded.isEmpty() && std::exchange(m_refusalEnded, QUrl()) == info.url())
            return;
        // A server's own page for an error (a 404, a proxy's 502) is a page like any other: the
        // member sees what the server sent. One that asks for a login is told as refused.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && m_loginRefused == 0)
            return m_hooks.finished(true);
        failed(info);
        m_hooks.finished(false);
    }

    void failed(const QWebEngineLoadingInfo& info) {
        // The engine's numbers of a redirect it refuses itself and of a load it gave up.
        constexpr int unsafeRedirect = -311;
        constexpr int aborted = -3;
        if (m_refusal.refused)
            tell(std::exchange(m_refusal, Refusal()));
        else if (m_loginRefused != 0)
            m_hooks.failed(Failure::LoginRefused, info.url(), std::exchange(m_loginRefused, 0), QString());
        else if (m_certificateError != 0 ||
                 info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
            m_hooks.failed(Failure::Certificate, info.url(),
                           m_certificateError != 0 ? m_certificateError : info.errorCode(), QString());
        else if (m_downloadTold)
            return;
        else if (info.errorCode() == unsafeRedirect)
            m_hooks.failed(Failure::RedirectRefused, info.url(), 0, QString());
        else if (info.errorCode() != aborted && info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            m_hooks.failed(Failure::NoAnswer, info.url(), info.errorCode(), QString());
        // Given up for an address the engine hands no one (a link, a refresh or a redirect to "ftp:",
        // "mailto:"), which the parse refuses.
        else if (!m_hooks.admits(info.url()))
            tell({true, Failure::Refused, info.url(), QString()});
    }

    // No download is taken: a file the member asked for (a row, Refresh) is told, and its address
    // left for the desktop's browser; one a page asks for (a link, a script) leaves the page and its
    // history as they are.
    void downloadRequested(QWebEngineDownloadRequest* download) {
        if (download->page() != m_page)
            return;
        download->cancel();
        const bool asked =
            m_loadIsAsked || (!m_askedDownload.isEmpty() && download->url() == m_askedDownload);
        m_askedDownload.clear();
        if (!asked)
            return;
        m_downloadTold = true;
        m_hooks.failed(Failure::NotShown, download->url(), 0, QString());
    }

    Hooks m_hooks;
    QPointer<QWebEngineView> m_view;
    Errands* m_errands;
    // What this object hears of the view's page and profile comes through it.
    QObject* m_listener;
    QWebEngineProfile* m_profile = nullptr;
    Page* m_page = nullptr;
    Interceptor* m_interceptor = nullptr;
    Refusal m_refusal;
    int m_loginRefused = 0; // 401 or 407: the login the load asked for and was not given
    QString m_proxyUser;
    QString m_proxyPassword;
    int m_certificateError = 0;
    bool m_downloadTold = false;
    bool m_refusalTold = false;
    QUrl m_pageAddress;  // the page's own address last admitted: a login it asks for refuses the page
    QUrl m_refusalEnded; // a refused navigation told and ended, whose load the engine may yet end
    bool m_proxyAsked = false;
    bool m_loadAsked = false;   // the member asked for the load that begins next
    bool m_used = false;        // the page has begun a load
    int m_steps = 0;            // the most steps the page's own history has held
    bool m_frameFromElsewhere = false; // a frame of another site than the page's was asked for
    int m_generation = 0;              // counts the pages let go of
    // The steps of the history that belonged to pages let go of, before and after those of the page
    // shown, oldest first: each is loaded anew, in a page of its own, when the member goes there.
    QList<QUrl> m_before;
    QList<QUrl> m_after;
    // Pages let go of, with their profiles, until they have gone.
    struct Retired {
        Page* page; // none once it has gone
        QWebEngineProfile* profile;
        bool passed; // another page was let go of since, or may go with it
    };
    std::vector<Retired> m_retired;
    bool m_loadIsAsked = false; // and for the load that runs
    QUrl m_askedDownload;       // the address of the last load he asked for, ended without a page
};

} // namespace

extern "C" Q_DECL_EXPORT BrowserEngine::View* TrevaCreateBrowserView(QWidget* parent,
                                                                     BrowserEngine::Hooks hooks) {
    return new EngineView(parent, std::move(hooks));
}
