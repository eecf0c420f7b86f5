#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// What the link browser's view and the program say to each other. The view lies in a library of
// its own, loaded when the link browser first opens (BrowserControl): the web engine it links is
// large, and a start that loaded it would take longer and hold more memory for every member,
// whether he opens the link browser or not. Only plain types cross: no class of the program is
// compiled into that library twice.
namespace BrowserEngine {

// Why a page did not load.
enum class Failure {
    Refused,         // the one reading of the address refused it: nothing was sent
    RedirectRefused, // the page's server redirected it where it may not go: from https to http (the
                     // address in the text), or to no web address (the engine's own refusal)
    LoginRefused,    // a login the page (401) or the member's proxy (407) asked for was refused
    NoAnswer,        // the network, a proxy or a name server gave none (the engine's error number)
    Certificate,     // the server's certificate was not trusted; the page was never shown (its number)
    NotShown,        // a file the view does not show (a download the member asked); the desktop's browser may
    ProcessEnded,    // the page's process crashed or was ended
    // The program's door refused it (never told by the view): a page from elsewhere asked for the
    // member's own machine or network, or a secure page for an address in the clear; or the
    // member's proxy asked for a login in a way the door cannot give it.
    OwnNetwork,
    LeavesTls,
    ProxyLoginUnanswered,
};

// What a print shares with the program while it runs: the pages drawn on the printer so far, and
// whether the program gave it up (it then stops after the page it draws); `drawing` while its
// pages are drawn, away from the window's thread.
struct PrintState {
    std::atomic<int> pagesDrawn{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> drawing{false};
};

struct Hooks {
    // The one reading of an address: whether the page may go there. Asked for every navigation of
    // the page (a row, a link, a redirect, a script, a new window); every request of the network
    // passes the program's door besides.
    std::function<bool(const QUrl&)> admits;
    // Whether an address names the member's own machine or network by itself (a loopback or
    // private number, "localhost").
    std::function<bool(const QUrl&)> ownNetwork;
    // The page shown was let go of, with everything it runs, for a load the member asked for that
    // goes to another site: that load gets a page of its own, and until it shows one the engine
    // holds no page.
    std::function<void()> replaced;
    std::function<void()> started;
    std::function<void(int percent)> progress;
    // The address of the page shown changed, also within the page ("#part").
    std::function<void(const QUrl&)> addressChanged;
    // A load ended: `ok` when it shows a page (a server's own page for an error too), else it
    // failed (told before by `failed`), was stopped, or gave a download a page asked for, which is
    // cancelled and leaves the page as it is.
    std::function<void(bool ok)> finished;
    // Why a load failed, with the address it was for; `code`: for NoAnswer and Certificate the
    // engine's error number (negative; the program tells it in its own words), for LoginRefused the
    // status that asked (401, 407); `text`: for RedirectRefused the address redirected to. Nothing
    // of the engine's own texts.
    std::function<void(Failure failure, const QUrl& url, int code, const QString& text)> failed;
};

class View {
public:
    virtual ~View() = default;
    virtual QWidget* Widget() = 0;
    // The name and password for the engine's proxy, tried once a load when it asks.
    virtual void SetProxyLogin(const QString& user, const QString& password) = 0;
    virtual void Load(const QUrl& url) = 0;
    // True when the step loads its page anew in a page of its own (one of another site than the
    // page shown, or of a page let go of); false when the page's own history takes it.
    virtual bool Back() = 0;
    virtual bool Forward() = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual QUrl Url() const = 0;
    // The addresses Back and Forward would load; empty when there is none.
    virtual QUrl BackUrl() const = 0;
    virtual QUrl ForwardUrl() const = 0;
    // The page shown as its document holds it now, never fetched again, and the name of the
    // encoding it was read in ("windows-1252"); both empty when the page's process ended first.
    // `done` may be told after the view has gone, so it holds nothing of the window.
    virtual void Html(std::function<void(const QString& html, const QString& charset)> done) = 0;
    // Prints the page shown on `printer`, which the view keeps until the print has ended, past the
    // view's own end; false, printing nothing, while another print runs. `ended` is told once
    // whether it printed, also when the page's process ends first; it holds nothing of the window.
    // `state` follows the pages drawn, and gives the print up when the program says so.
    virtual bool Print(std::unique_ptr<QPrinter> printer, std::shared_ptr<PrintState> state,
                       std::function<void(bool printed)> ended) = 0;
    virtual bool Printing() const = 0;
    // The title of the page shown, as its document gives it; empty when it gives none.
    virtual QString Title() const = 0;
};

// The library's one entry: a view in `parent`, which owns its widget.
using Create = View* (*)(QWidget* parent, Hooks hooks);
inline constexpr char CreateName[] = "TrevaCreateBrowserView";

} // namespace BrowserEngine
