#include "platform/BrowserEngine.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkProxy>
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

// Every request of a page (the page itself, its redirects, its pictures, scripts and frames, what
// its scripts ask for): one the parse refuses is never sent.
class Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    Interceptor(QObject* parent, const Hooks& hooks, std::function<void(const QUrl&)> refused)
        : QWebEngineUrlRequestInterceptor(parent), m_admits(hooks.admits), m_refused(std::move(refused)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (m_admits(info.requestUrl()))
            return;
        info.block(true);
        // The page's own address (a redirect) is told when its load fails; the page goes on
        // without a picture, script or frame refused.
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            m_refused(info.requestUrl());
    }

private:
    std::function<bool(const QUrl&)> m_admits;
    std::function<void(const QUrl&)> m_refused;
};

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QUrl&)> admits,
         std::function<void(const QUrl&)> refused)
        : QWebEnginePage(profile, parent), m_admits(std::move(admits)), m_refused(std::move(refused)) {}

protected:
    // A navigation of any kind (typed, a link, a redirect, a script, a form, the history) to an
    // address the parse refuses is not begun: nothing is sent, and nothing enters the history.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (m_admits(url))
            return true;
        if (isMainFrame)
            m_refused(url);
        return false;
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
    std::function<bool(const QUrl&)> m_admits;
    std::function<void(const QUrl&)> m_refused;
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
    void Load(const QUrl& url) override {
        m_proxyAsked = false;
        m_page->load(url);
    }
    void Back() override {
        m_proxyAsked = false;
        m_page->history()->back();
    }
    void Forward() override {
        m_proxyAsked = false;
        m_page->history()->forward();
    }
    void Reload() override {
        m_proxyAsked = false;
        m_page->triggerAction(QWebEnginePage::Reload);
    }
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
    void newPage() {
        m_profile = newProfile(nullptr);
        // A navigation refused before it began is told at once; a page's request of its own (its
        // redirect) when the load it belongs to fails.
        const auto refusedNavigation = [this](const QUrl& url) {
            m_refusalTold = true;
            QTimer::singleShot(0, m_view, [this, url] {
                m_hooks.failed(Failure::Refused, url, 0, QString());
                m_hooks.finished(false);
            });
        };
        m_page = new Page(m_profile, m_view, m_hooks.admits, refusedNavigation);
        // Among the view's children after its page, so that the page goes first.
        m_profile->setParent(m_view);
        m_page->setUrlRequestInterceptor(
            new Interceptor(m_page, m_hooks, [this](const QUrl& url) { m_refused = url; }));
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
        // The member's proxy asks for his name and password: they come from his settings, once a
        // load; a proxy that refuses them refuses the page.
        QObject::connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, m_view,
                         [this](const QUrl&, QAuthenticator* authenticator, const QString&) {
                             const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
                             if (m_proxyAsked || proxy.user().isEmpty()) {
                                 *authenticator = QAuthenticator();
                                 return;
                             }
                             m_proxyAsked = true;
                             authenticator->setUser(proxy.user());
                             authenticator->setPassword(proxy.password());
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
            m_refused.clear();
            m_certificateError.clear();
            m_downloadTold = false;
            return m_hooks.started();
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            m_refusalTold = false;
            return m_hooks.finished(true);
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            break;
        }
        // The navigation refused before it began has been told, and its end with it.
        if (std::exchange(m_refusalTold, false))
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            failed(info);
        m_hooks.finished(false);
    }

    void failed(const QWebEngineLoadingInfo& info) {
        if (!m_refused.isEmpty())
            m_hooks.failed(Failure::Refused, std::exchange(m_refused, QUrl()), 0, QString());
        else if (!m_certificateError.isEmpty() ||
                 info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
            m_hooks.failed(Failure::Certificate, info.url(), info.errorCode(),
                           m_certificateError.isEmpty() ? info.errorString() : m_certificateError);
        else if (!m_downloadTold)
            m_hooks.failed(Failure::NoAnswer, info.url(), info.errorCode(), info.errorString());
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
    QUrl m_refused;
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
