#include "platform/BrowserEngine.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>

// The link browser's view on the web engine: pages are fetched, parsed, laid out and scripted in
// the engine's own processes, never in the program's. Every address the engine would load or
// request is first read by the program's one parse (Hooks::admits).
namespace {

using BrowserEngine::Failure;
using BrowserEngine::Hooks;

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
    return profile;
}

// What a page fills itself (a frame of its own markup, its data, an object it made) reaches nothing
// that the parse could read.
bool filledByPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
           (scheme == QLatin1String("about") &&
            (url.path() == QLatin1String("srcdoc") || url.path() == QLatin1String("blank")));
}

// Every request the profile makes (a page, its redirects, its pictures, scripts and frames, what
// its scripts ask for, a window it opens, its workers): one the parse refuses is never sent.
class Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    Interceptor(QObject* parent, std::function<bool(const QWebEngineUrlRequestInfo&)> admits)
        : QWebEngineUrlRequestInterceptor(parent), m_admits(std::move(admits)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!m_admits(info))
            info.block(true);
    }

private:
    std::function<bool(const QWebEngineUrlRequestInfo&)> m_admits;
};

class Page : public QWebEnginePage {
public:
    // `accepts`: whether a navigation to the address may begin, a redirect or not, of the page
    // itself or of a frame.
    Page(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QUrl&, bool, bool)> accepts)
        : QWebEnginePage(profile, parent), m_accepts(std::move(accepts)) {}

protected:
    // A navigation of any kind (typed, a link, a redirect, a script, a form, the history) to an
    // address the parse refuses is not begun: nothing is sent, and nothing enters the history.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_accepts(url, type == NavigationTypeRedirect, isMainFrame);
    }

    // A page's new window (a link with a target, a script the member's click runs) opens in this
    // view; the link browser has no other.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

    // A page's own boxes (alert, confirm, prompt) would stop the member's window until answered:
    // a page asks nothing of him.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    std::function<bool(const QUrl&, bool, bool)> m_accepts;
};

class EngineView : public BrowserEngine::View {
public:
    EngineView(QWidget* parent, Hooks hooks) : m_hooks(std::move(hooks)), m_view(new QWebEngineView(parent)) {
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(m_view, &QWebEngineView::printFinished, m_view, [this](bool ok) {
            if (auto done = std::exchange(m_printed, nullptr))
                done(ok);
        });
        newPage();
    }

    // The member's proxy changed: a page of a new profile takes it from its first request on (the
    // profile before would send one more request the old way). The history begins anew.
    void ProxyChanged() override {
        const QPointer<QWebEnginePage> oldPage = m_page;
        const QPointer<QWebEngineProfile> oldProfile = m_profile;
        newPage();
        delete oldPage;
        delete oldProfile;
    }

    // The view's children go with it: its page before the page's profile (newPage).
    ~EngineView() override { delete m_view; }

    QWidget* Widget() override { return m_view; }
    void SetProxyLogin(const QString& user, const QString& password) override {
        m_proxyUser = user;
        m_proxyPassword = password;
    }
    void Load(const QUrl& url) override { m_page->load(url); }
    void Back() override { m_page->history()->back(); }
    void Forward() override { m_page->history()->forward(); }
    void Reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void Stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    bool CanGoBack() const override { return m_page->history()->canGoBack(); }
    bool CanGoForward() const override { return m_page->history()->canGoForward(); }
    QUrl Url() const override { return m_page->url(); }
    QUrl BackUrl() const override { return CanGoBack() ? m_page->history()->backItem().url() : QUrl(); }
    QUrl ForwardUrl() const override {
        return CanGoForward() ? m_page->history()->forwardItem().url() : QUrl();
    }

    void Save(const QString& path, std::function<void(bool, const QString&)> done) override {
        m_saved = std::move(done);
        m_page->save(path, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    }

    void Print(QPrinter* printer, std::function<void(bool)> done) override {
        m_printed = std::move(done);
        m_view->print(printer);
    }

private:
    // Why the page's own address was not loaded, and what to tell of it.
    struct Refusal {
        bool refused = false;
        Failure failure = Failure::Refused;
        QUrl url;
        QString text;
    };

    // The page's own address, the first of a load or a redirect from the one before: what the parse
    // reads, and never from https to http.
    Refusal admitsPage(const QUrl& url, bool redirect) {
        if (!m_hooks.admits(url))
            return {true, Failure::Refused, url, QString()};
        if (redirect && !m_hop.isEmpty() && !m_hooks.mayRedirect(m_hop, url))
            return {true, Failure::RedirectRefused, m_hop, url.toString()};
        m_hop = url;
        return {};
    }

    void tell(const Refusal& refusal) { m_hooks.failed(refusal.failure, refusal.url, 0, refusal.text); }

    void newPage() {
        m_profile = newProfile(nullptr);
        m_page = new Page(m_profile, m_view, [this](const QUrl& url, bool redirect, bool mainFrame) {
            if (!mainFrame)
                return filledByPage(url) || m_hooks.admits(url);
            const Refusal refusal = admitsPage(url, redirect);
            if (!refusal.refused)
                return true;
            // Refused before it began: told at once, and its end with it.
            m_refusalTold = true;
            QTimer::singleShot(0, m_view, [this, refusal] {
                tell(refusal);
                m_hooks.finished(false);
            });
            return false;
        });
        // Among the view's children after its page, so that the page goes first.
        m_profile->setParent(m_view);
        m_profile->setUrlRequestInterceptor(
            new Interceptor(m_profile, [this](const QWebEngineUrlRequestInfo& info) {
                const QUrl url = info.requestUrl();
                if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
                    return filledByPage(url) || m_hooks.admits(url);
                const Refusal refusal = admitsPage(url, info.navigationType() ==
                                                            QWebEngineUrlRequestInfo::NavigationTypeRedirect);
                // Told when the load it belongs to fails.
                if (refusal.refused)
                    m_refusal = refusal;
                return !refusal.refused;
            }));
        m_view->setPage(m_page);

        QObject::connect(m_page, &QWebEnginePage::loadProgress, m_view,
                         [this](int percent) { m_hooks.progress(percent); });
        QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view,
                         [this](const QUrl& url) { m_hooks.addressChanged(url); });
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_view,
                         [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
        // Refused, whatever the page asks: notifications, camera, microphone, location, the screen.
        QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, m_view,
                         [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                             m_page->setFeaturePermission(origin, feature,
                                                          QWebEnginePage::PermissionDeniedByUser);
                         });
        // A certificate the engine does not trust is never taken: the page is not loaded.
        QObject::connect(m_page, &QWebEnginePage::certificateError, m_view,
                         [this](QWebEngineCertificateError error) {
                             m_certificateError = error.description();
                             error.rejectCertificate();
                         });
        // The member's proxy asks for his name and password: they are tried once a load; a proxy
        // that refuses them refuses the page. (Handed the application proxy's, the engine would try
        // them again at every refusal.)
        QObject::connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, m_view,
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
        // A page's login: the member gave none for it, so none is tried.
        QObject::connect(m_page, &QWebEnginePage::authenticationRequired, m_view,
                         [this](const QUrl&, QAuthenticator* authenticator) {
                             m_loginRefused = 401;
                             *authenticator = QAuthenticator();
                         });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             if (status == QWebEnginePage::NormalTerminationStatus)
                                 return;
                             m_hooks.failed(Failure::ProcessEnded, m_page->url(), exitCode, QString());
                         });
        QObject::connect(m_profile, &QWebEngineProfile::downloadRequested, m_view,
                         [this](QWebEngineDownloadRequest* download) { downloadRequested(download); });
    }

    void loadingChanged(const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_refusal = Refusal();
            m_certificateError.clear();
            m_downloadTold = false;
            m_proxyAsked = false;
            m_loginRefused = 0;
            return m_hooks.started();
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_refusalTold = false;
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
        // The navigation refused before it began has been told, and its end with it.
        if (std::exchange(m_refusalTold, false))
            return;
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
        else if (!m_certificateError.isEmpty() ||
                 info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
            m_hooks.failed(Failure::Certificate, info.url(), info.errorCode(),
                           m_certificateError.isEmpty() ? info.errorString() : m_certificateError);
        else if (m_downloadTold)
            return;
        else if (info.errorCode() == unsafeRedirect)
            m_hooks.failed(Failure::RedirectRefused, info.url(), 0, QString());
        else if (info.errorCode() != aborted && info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            m_hooks.failed(Failure::NoAnswer, info.url(), info.errorCode(), info.errorString());
        // Given up for an address the engine hands no one (a link, a refresh or a redirect to "ftp:",
        // "mailto:"), which the parse refuses.
        else if (!m_hooks.admits(info.url()))
            tell({true, Failure::Refused, info.url(), QString()});
    }

    // Only the page the member saves is written; any other download a page asks for is refused,
    // and the address is left for the desktop's browser.
    void downloadRequested(QWebEngineDownloadRequest* download) {
        if (download->page() != m_page)
            return;
        if (download->isSavePageDownload()) {
            QObject::connect(
                download, &QWebEngineDownloadRequest::isFinishedChanged, m_view, [this, download] {
                    if (!download->isFinished())
                        return;
                    const bool ok = download->state() == QWebEngineDownloadRequest::DownloadCompleted;
                    if (auto done = std::exchange(m_saved, nullptr))
                        done(ok, ok ? QString() : download->interruptReasonString());
                });
            download->accept();
            return;
        }
        download->cancel();
        m_downloadTold = true;
        m_hooks.failed(Failure::NotShown, download->url(), 0, QString());
    }

    Hooks m_hooks;
    QPointer<QWebEngineView> m_view;
    QWebEngineProfile* m_profile = nullptr;
    Page* m_page = nullptr;
    Refusal m_refusal;
    QUrl m_hop;             // the page's address last admitted: where a redirect comes from
    int m_loginRefused = 0; // 401 or 407: the login the load asked for and was not given
    QString m_proxyUser;
    QString m_proxyPassword;
    QString m_certificateError;
    bool m_downloadTold = false;
    bool m_refusalTold = false;
    bool m_proxyAsked = false;
    std::function<void(bool, const QString&)> m_saved;
    std::function<void(bool)> m_printed;
};

} // namespace

extern "C" Q_DECL_EXPORT BrowserEngine::View* TrevaCreateBrowserView(QWidget* parent,
                                                                     BrowserEngine::Hooks hooks) {
    return new EngineView(parent, std::move(hooks));
}
