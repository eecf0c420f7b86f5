#pragma once

#include "platform/BrowserEngine.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QStackedLayout;
class QTimer;

// The browser control of the link browser: a view of the web engine, whose processes fetch, lay
// out and script each page, where no page can hold the program's window. The engine's library is
// loaded, and the engine started, when the first such control is made (Available), never at the
// program's start.
//
// Every address it loads passes the one parse (Http::ParseAddress), read as the desktop's browser
// reads it: a navigation of any kind and every request of its pages, their new windows and their
// workers; one refused is never sent, never enters the history and is never loaded again by
// Refresh, Back or Forward. Everything the engine sends passes the program's door (EngineDoor),
// which reads it by the same parse and hands it on to the member's proxy, read right before each
// load and taken at once when the setting changes (ProxyChanged); nothing leaves past it (no UDP of
// WebRTC), and no page from elsewhere reaches the member's own machine or network: only what he
// chose himself does (a row, an address typed, and Back, Forward or Refresh to such a page). What
// did not load is told in the view, by its cause and address, over the page shown before it, to
// which Back returns.
class BrowserControl : public QWidget {
    Q_OBJECT

public:
    using Failure = BrowserEngine::Failure;

    explicit BrowserControl(QWidget* parent = nullptr);
    ~BrowserControl() override;

    // Whether the engine's library can be loaded; loads it. The engine's sandbox stays on, except
    // for a program run as root, which the engine cannot sandbox.
    static bool Available();
    // The flags the engine starts with, given the member's own (`own`, those of his environment)
    // and the door's port: the program's first, which send everything through the door, then his,
    // read as the engine reads them, but for those that would send it another way (a proxy, a
    // script or a detection that chooses one, none at all, hosts reached past it, WebRTC's way)
    // and the end of the flags ("--"), after which no flag would count.
    static QByteArray EngineFlags(const QByteArray& own, quint16 port);
    // Whether the page may go to an address: what Http::ParseAddress reads (http or https, a host,
    // no user information) and the engine reads alike. One the program's URL cannot hold is left
    // to the door (EngineDoor), which reads every request of the engine as it is written.
    static bool Admits(const QUrl& url);

    // The member's proxy, asked right before every load: no value is a proxy setting that names
    // none that can be reached, and then nothing is loaded (ProxyRefused).
    void SetProxySource(std::function<std::optional<QNetworkProxy>()> source);
    // The member's proxy setting changed (none: it names none that can be reached): every request of
    // the engine, a page's own too, takes it from now on.
    static void ProxyChanged(const std::optional<QNetworkProxy>& proxy);

    void Navigate(const QString& url);
    // Back from a page that did not load (told in the view) is the page shown before it.
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // A load was asked or runs: it ends with DocumentComplete, whatever the page does.
    bool Busy() const;
    // The address of the page shown, its "#part" too; after a load that failed or was refused, the
    // address it was for.
    QUrl LocationURL() const;
    // A page is shown, not a text telling why one did not load.
    bool HasDocument() const;
    bool ProxyRefused() const;
    // The last load was refused by the parse; the address as it was given.
    bool AddressRefused() const;
    QString RefusedAddress() const;

    // Shows `text` in place of the page (why it did not load), until the next load.
    void ShowMessage(const QString& text);
    // The text shown in place of the page; empty while a page is shown.
    QString Message() const;
    // Shows `text` in the status line below the page (a request of the page refused), until the
    // next load; the line is there only while it tells something.
    void ShowStatus(const QString& text);
    QString Status() const;

    // The page shown as it is shown (BrowserEngine::View::Html); both texts empty when no page is
    // shown. `done` may be told after this control has gone.
    void Html(std::function<void(const QString& html, const QString& charset)> done);
    // Prints the page shown; false when none is shown or a print still runs. The printer lives until
    // the print has ended, also after this control has gone; `ended` is then told once whether it
    // printed: not when the page's process ended first, nor when the program closed first.
    bool Print(std::unique_ptr<QPrinter> printer, std::function<void(bool printed)> ended);
    bool Printing() const;
    // The program closes: every print still running is waited for until it ends, as long as a page
    // of it is drawn within `patience` (the first within `patience` of the close); one that is not
    // is given up and told as not printed. Run when the application is about to quit.
    static void EndPrints(std::chrono::milliseconds patience);
    // The title of the page shown; empty when none is shown.
    QString Title() const;

    // The program's number of a failure the engine gives as its own (`code` of a NoAnswer or
    // Certificate failure), as the socket road numbers the same cause (Winsock::ErrorNumber); the
    // code of any other failure as it is.
    static int ErrorNumber(Failure failure, int code);

signals:
    // After each load, whether it succeeded, failed or was refused, and after each move within the
    // page shown (a part of it, a step of its history).
    void DocumentComplete(const QUrl& url);
    void ProgressChange(qint64 progress, qint64 progressMax);
    // A load failed for `failure`: the address; for a failure of the connection or of the server's
    // certificate, its number (ErrorNumber), for a login refused, the status that asked (401, 407);
    // for a redirect refused, the address it led to.
    void NavigateError(BrowserControl::Failure failure, const QUrl& url, int number, const QString& text);
    // The door refused a request of the page shown (a picture, a fetch, a frame): `failure` is
    // Refused, OwnNetwork or LeavesTls, `address` as the request named it. Each address once while
    // a page is shown; never the page's own address, whose refusal NavigateError tells.
    void RequestRefused(BrowserControl::Failure failure, const QString& address);

private:
    bool engine();
    bool proxyReady();
    // `chosen`: the member chose the address himself (a row, an address typed).
    void load(const QString& url, bool chosen);
    void refuse(const QString& address);
    // Tells the door the page the member asked for, beside the one shown.
    void ask(const QUrl& target);
    // Goes back or forward in the history.
    void walk(bool back);
    void complete();
    // Tells what the door refused of the page shown since it was last asked.
    void tellRefusals();
    // The status line tells nothing; the door's refusals from now on are the next to tell.
    void clearStatus();
    // The text telling why a page did not load is shown over the page before it, which the engine
    // still holds; the page comes back with the next one shown, or by Back.
    bool covered() const;
    void uncover();

    std::unique_ptr<BrowserEngine::View> m_view;
    QWidget* m_pages = nullptr;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_refusals = nullptr; // looks at the door's refusals while a page is shown
    std::function<std::optional<QNetworkProxy>()> m_proxySource;
    QUrl m_location;
    QString m_refusedAddress;
    bool m_addressRefused = false;
    bool m_proxyRefused = false;
    // The address of the page the engine holds, shown or behind the text telling why another did
    // not load; empty while it holds none.
    QUrl m_committed;
    bool m_busy = false;       // a load was asked or runs
    bool m_loading = false;    // the engine loads a document
    quint64 m_doorSerial = 0;  // the door's refusals from this on belong to the load that runs
    bool m_askPending = false; // a load was asked that the engine has not begun yet
    // What Refresh loads: the address of the page shown, or of the load the member asked for that
    // showed none, as it was given.
    QString m_reload;
    // The hosts and ports ("host:port") of the addresses the member chose himself.
    QSet<QString> m_ownOrigins;
    quint64 m_statusSerial = 0;           // the door's refusals from this on are not told yet
    std::optional<quint64> m_loadRefusal; // the door's refusal the failed load was told by
    QSet<QString> m_told;                 // the addresses told of the page shown
    QSet<QString> m_left;                 // and of the page left
};
