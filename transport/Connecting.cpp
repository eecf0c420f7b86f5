#include "transport/Connecting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>

#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Window.h"
#include "platform/HttpAddress.h"
#include "platform/PackedBody.h"
#include "platform/UnbrokenRuns.h"
#include "platform/WebBrowser.h"
#include "platform/Winsock.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"
#include "transport/RAS.h"
#include "transport/TrevaMainInterface.h"
#include "transport/WinTimer.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Sites that only work in a browser.
const QStringList browserOnlyNames = {"eurodicautom", "tis", "altavista", "vivisimo", "bmw"};

QString text(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_Connect", key);
}

ConnectionRequest& record(int index) {
    return ConnectionRequests()[index];
}

int recordCount() {
    return ConnectionRequestsUpperBound();
}

bool isBrowserRecord(const ConnectionRequest& r) {
    return r.UseBrowser && r.BrowserReady;
}

// Ends a record whose address, or whose proxy, names no host and port the transport may reach:
// nothing goes anywhere, and the record says why.
void refuseAddress(ConnectionRequest& r, const char* key) {
    r.Result.Refused = true;
    if (r.Result.ErrorText.isEmpty())
        Http::SetFailure(r.Result, Http::ErrorInvalidAddress, Http::StatusText(key));
    r.Finished = true;
}

} // namespace

Connecting::Connecting(TrevaMainInterface* mainWindow, QWidget* parent)
    : QDialog(parent), m_mainWindow(mainWindow) {
    setObjectName("Connecting");
    // Controls are placed by geometry: the progress rows added at run time are laid
    // out below the designed pair.
    Label_Download = new QLabel(this);
    Label_Download->setObjectName("Label_Download");
    Label_Download->setGeometry(10, 8, 400, 20);
    Label_Status = new QLabel(this);
    Label_Status->setObjectName("Label_Status");
    Label_Status->setGeometry(10, 32, 90, 20);
    Label_StatusText = new QLabel(this);
    Label_StatusText->setObjectName("Label_StatusText");
    Label_StatusText->setGeometry(105, 32, 305, 20);
    Label_Progress = new QLabel(this);
    Label_Progress->setObjectName("Label_Progress");
    Label_Progress->setGeometry(10, 60, 90, 20);
    // Their texts come from language files and the server's name: shown as written.
    for (QLabel* label : {Label_Download, Label_Status, Label_StatusText, Label_Progress})
        label->setTextFormat(Qt::PlainText);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(105, 60, 305, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    resize(420, 90);
    UserForm_Initialize();
}

Connecting::~Connecting() {
    if (!m_unloaded) {
        m_unloaded = true;
        UserForm_Unload();
    }
}

bool Connecting::Run(TrevaMainInterface* mainWindow, QWidget* parent, TimeOutTold timeOutTold) {
    // An exchange started from a dialog runs over that dialog: the desktop keeps it above, and
    // raises no window of the program over it when the exchange ends.
    Connecting dialog(mainWindow, parent);
    dialog.m_timeOutTold = timeOutTold;
    Window::ExecOwned(&dialog);
    return dialog.m_abandonedBy == Http::ErrorTimeout;
}

void Connecting::UserForm_Initialize() {
    Activated = false;
    ChangeLang(TextElements::CurrentMenuLanguage());
    const auto browserOption = [this] {
        return m_mainWindow && m_mainWindow->OptionButton_InternetExplorer();
    };
    setWindowTitle(windowTitle() + (browserOption() ? " (via Internet Explorer)" : " (via Winsock)"));
    const QString via = text("ConnVia").replace("{v1}", RAS::GetConnectionType());
    Label_StatusText->setText(via);
    ReceivingText = text("ReceivingResp");
    const int count = recordCount();
    FitStatusLine({via, text("Connecting"),
                   text("ConnectingToServers").replace("{v1}", QString::number(count)), text("ReqSent"),
                   ReceivingText});
    if (count >= 1)
        Label_Progress->setText(StringsFunctions::CapitalizeFirst(record(1).Name) + ":");
    for (int i = 1; i <= count; ++i) {
        ConnectionRequest& r = record(i);
        r.RedirectCount = 0;
        if (browserOption() || browserOnlyNames.contains(r.Name.toLower()))
            r.UseBrowser = true;
        if (r.UseBrowser)
            PrepareWebBrowserRequest(i);
        PrepareRequest(i);
        r.ProgressBar = i == 1 ? ProgressBar1 : Miscelleanous::AddProgressBar(this, i, r.Name);
    }
}

// A language's status texts may be longer than the designed line: the dialog widens, with the
// line and the progress bars below it, until the longest shows whole. The bars are widened
// before the records' own bars are copied from the first.
void Connecting::FitStatusLine(const QStringList& statuses) {
    const QFontMetrics metrics(Label_StatusText->font());
    int widest = 0;
    for (const QString& status : statuses)
        widest = std::max(widest, metrics.horizontalAdvance(status));
    const int grow = widest - Label_StatusText->contentsRect().width();
    if (grow <= 0)
        return;
    for (QWidget* line : std::initializer_list<QWidget*>{Label_Download, Label_StatusText, ProgressBar1})
        line->resize(line->width() + grow, line->height());
    resize(width() + grow, height());
}

bool Connecting::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        UserForm_Activate();
    else if (e->type() == QEvent::Show && !Activated)
        // The first activation also comes on a platform that activates no window.
        QTimer::singleShot(0, this, &Connecting::UserForm_Activate);
    return QDialog::event(e);
}

void Connecting::UserForm_Activate() {
    if (m_mainWindow)
        m_mainWindow->SetCurrentDialogName(QString());
    if (Activated || m_unloaded)
        return;
    Activated = true;
    const int count = recordCount();
    Label_StatusText->setText(
        count < 2 ? text("Connecting") : text("ConnectingToServers").replace("{v1}", QString::number(count)));
    repaint();
    Connect();
}

void Connecting::resizeEvent(QResizeEvent* e) {
    if (m_mainWindow)
        m_mainWindow->SetCurrentDialogName(QString());
    QDialog::resizeEvent(e);
}

void Connecting::done(int result) {
    if (!m_unloaded) {
        m_unloaded = true;
        UserForm_Unload();
    }
    QDialog::done(result);
}

void Connecting::Connect() {
    AllNavigated = true;
    const int count = recordCount();
    for (int i = 1; i <= count; ++i) {
        ConnectionRequest& r = record(i);
        if (r.UseBrowser) {
            r.Browser = CreateBrowser(i);
            r.BrowserReady = r.Browser != nullptr;
            if (r.BrowserReady) {
                // Through the member's proxy, as the socket goes; the browser itself goes only
                // where the one reading of the address says, and past no proxy the record names.
                r.Browser->SetProxy(Http::BrowserProxy(r));
                r.Browser->SetAtMostOnce(r.AtMostOnce);
                SetBar(i, 2);
            } else {
                r.Finished = true;
            }
        }
        if (r.BrowserReady && (AllNavigated || r.Name.toLower() != "bmw"))
            Navigate(i);
        else
            AllNavigated = false;
    }
    if (AllNavigated) {
        CloseWebBrowsers();
        CloseDialog();
        return;
    }
    const int seconds = Internet::TimeOutSetting().toInt();
    if (seconds > 0)
        TimerId = WinTimer::StartTimeoutTimer(float(seconds), [this] { TimeoutTimerProc(); });
    for (int i = 1; i <= count && !m_unloaded; ++i)
        EstablishConnection(i);
    // Records that needed no socket at all (a browser that could not be created) are
    // done already; nothing else would run the check for them.
    CompletionCheck();
}

void Connecting::EstablishConnection(int Index) {
    ConnectionRequest& r = record(Index);
    if (isBrowserRecord(r) || r.Finished || m_unloaded)
        return;
    if (r.Host.isEmpty()) {
        // The address, or else the proxy, names no host the transport may reach
        // (Http::PrepareRequest). The caller's completion check ends the run.
        refuseAddress(r, Http::ParseAddress(r.URL).valid ? "ErrNoProxyAddress" : "ErrNoWebAddress");
        return;
    }
    r.LocalPort = 0;
    Winsock* socket = Index < m_sockets.size() ? m_sockets[Index] : nullptr;
    if (!socket) {
        if (m_runningSockets >= MaxSockets) {
            if (!m_waiting.contains(Index))
                m_waiting.append(Index);
            return;
        }
        socket = socketFor(Index);
        ++m_runningSockets;
    }
    const bool tunnel = r.UseTls && r.UseProxy && !r.ProxyServer.isEmpty() && !r.ProxyPort.isEmpty();
    socket->Connect(r.Host, r.Port, r.UseTls, tunnel ? r.ProxyServer : QString(),
                    tunnel ? r.ProxyPort.toInt() : 0, tunnel ? r.ProxyUserName : QString(),
                    tunnel ? r.ProxyPassword : QString());
}

Winsock* Connecting::socketFor(int Index) {
    if (m_sockets.size() <= Index)
        m_sockets.resize(Index + 1, nullptr);
    auto* socket = new Winsock(this);
    socket->setObjectName(QStringLiteral("Winsock%1").arg(Index));
    connect(socket, &Winsock::ConnectEvent, this, [this, Index] { Winsock_Connect(Index); });
    connect(socket, &Winsock::DataArrival, this,
            [this, Index](qint64 bytes) { Winsock_DataArrival(Index, bytes); });
    // From the first byte written on, the server may have taken the request.
    connect(socket, &Winsock::SendProgress, this, [Index] { record(Index).Result.RequestSent = true; });
    connect(socket, &Winsock::Error, this, [this, Index](int number, const QString& description) {
        Winsock_Error(Index, number, description);
    });
    connect(socket, &Winsock::CloseEvent, this, [this, Index] { Winsock_Close(Index); });
    m_sockets[Index] = socket;
    return socket;
}

void Connecting::CloseWinsock(int Index) {
    if (Index >= m_sockets.size() || !m_sockets[Index] || isBrowserRecord(record(Index)))
        return;
    Winsock* socket = m_sockets[Index];
    m_sockets[Index] = nullptr;
    socket->Close();
    socket->deleteLater();
    --m_runningSockets;
    StartWaitingRecords();
}

void Connecting::StartWaitingRecords() {
    while (!m_unloaded && m_runningSockets < MaxSockets && !m_waiting.isEmpty())
        EstablishConnection(m_waiting.takeFirst());
}

void Connecting::PrepareRequest(int Index) {
    Http::PrepareRequest(record(Index));
}

void Connecting::PrepareWebBrowserRequest(int Index) {
    ConnectionRequest& r = record(Index);
    r.NavFlags = 0;
    r.NavTargetFrame.clear();
    r.NavHeaders = "Content-Type: application/x-www-form-urlencoded\r\n";
    if (r.AcceptGzip)
        r.NavHeaders +=
            QStringLiteral("Accept-Encoding: ") + QString::fromLatin1(PackedBody::AcceptedCodings) + "\r\n";
    if (r.Name == "wordreference") {
        r.NavPostData = r.PostData.toLatin1();
        r.NavURL = r.BaseURL;
    } else {
        r.NavURL = r.URL;
    }
}

void Connecting::CloseDialog() {
    done(0);
}

void Connecting::GetWinsockResult(int Index) {
    if (Http::GetWinsockResult(record(Index))) {
        EstablishConnection(Index);
        return;
    }
    if (!record(Index).Result.Response.isEmpty())
        SetBar(Index, 100);
}

void Connecting::Winsock_Connect(int Index) {
    SetBar(Index, 5);
    if (Index < m_sockets.size() && m_sockets[Index])
        m_sockets[Index]->SendData(Http::RequestBytes(record(Index)));
    if (Index == 1 && recordCount() == 1)
        Label_StatusText->setText(text("ReqSent"));
}

void Connecting::Winsock_DataArrival(int Index, qint64) {
    if (Index == 1 && recordCount() == 1 && Label_StatusText->text() != ReceivingText)
        Label_StatusText->setText(ReceivingText);
    if (Index >= m_sockets.size() || !m_sockets[Index])
        return;
    ConnectionRequest& r = record(Index);
    const Http::Reception reception = Http::ReceiveData(r, m_sockets[Index]->GetData());
    if (reception.progress >= 0)
        SetBar(Index, reception.progress);
    if (!reception.keepReceiving) {
        // The response broke a limit: what arrived is dropped, the error text stays.
        r.Received.clear();
        r.Result.Incomplete = true;
        r.Finished = true;
        CloseWinsock(Index);
        CompletionCheck();
    } else if (reception.whole) {
        // Whole, the response ends here, whether or not the server closes the connection: nothing
        // waits for the time-out, which finds nothing missing.
        FinishRequest(Index, true);
    }
}

void Connecting::Winsock_Error(int Index, int Number, const QString& Description) {
    CloseWinsock(Index);
    HandleSocketError(Index, Number, Description);
}

void Connecting::Winsock_Close(int Index) {
    FinishRequest(Index, true);
}

void Connecting::HandleSocketError(int Index, int Number, const QString& Description) {
    ConnectionRequest& r = record(Index);
    // Trying again cannot mend a refused secure connection.
    if (Http::IsSecureRefusal(Number))
        r.Result.Refused = true;
    // The member learns the cause in his language, in the words every road tells it in (a proxy that
    // failed, a server that refused); the socket's own English text only for a failure the transport
    // has no words for.
    const QString description =
        Http::HasOwnWords(Number) ? Http::FailureDescription(Number, r.Host) : Description;
    TextElements::MessageText() = Http::ConnErrorText(Number, description);
    r.Result.ErrorText = TextElements::MessageText();
    // A line of a log names the failure by its cause, in the member's words, without its number.
    r.Result.Cause = Http::FailureDescription(Number, r.Host);
    if (!r.Finished && !r.Received.isEmpty()) {
        // What arrived before the failure stays readable, marked as incomplete.
        r.Result.Incomplete = true;
        Http::GetWinsockResult(r);
    }
    r.Finished = true;
    CompletionCheck();
}

void Connecting::FinishRequest(int Index, bool CheckAll) {
    ConnectionRequest& r = record(Index);
    if (r.Finished || isBrowserRecord(r))
        return;
    r.Finished = true;
    GetWinsockResult(Index);
    if (!r.Finished) // redirected: the record runs again
        return;
    CloseWinsock(Index);
    if (CheckAll)
        CompletionCheck();
}

void Connecting::CompletionCheck() {
    if (m_unloaded)
        return;
    const int count = recordCount();
    bool anyBrowser = false;
    for (int i = 1; i <= count; ++i) {
        const ConnectionRequest& r = record(i);
        if (!r.Finished && !isBrowserRecord(r))
            return;
        anyBrowser = anyBrowser || isBrowserRecord(r);
    }
    if (!AllNavigated)
        for (int i = 1; i <= count; ++i)
            if (isBrowserRecord(record(i)) && record(i).Name.toLower() == "bmw")
                Navigate(i);
    if (anyBrowser)
        CloseWebBrowsers();
    CloseDialog();
}

void Connecting::UserForm_Unload() {
    WinTimer::StopTimeoutTimer(TimerId);
    TimerId = 0;
    // Whatever ends the run early other than the time-out is the user's cancel: the
    // close box or Escape.
    if (m_abandonedBy == 0)
        m_abandonedBy = Http::ErrorCancelled;
    const auto reason = Http::TransportError(m_abandonedBy);
    const int count = recordCount();
    for (int i = 1; i <= count; ++i) {
        GetWebBrowserResult(i);
        ConnectionRequest& r = record(i);
        if (!r.Finished && !isBrowserRecord(r))
            Http::MarkIncomplete(r, reason);
        FinishRequest(i, false);
        CloseWinsock(i);
    }
    m_waiting.clear();
}

void Connecting::TimeoutTimerProc() {
    if (m_abandonedBy == 0)
        m_abandonedBy = Http::ErrorTimeout;
    CloseDialog();
    if (m_timeOutTold == TimeOutTold::Here)
        TellTimeOut();
}

void Connecting::TellTimeOut() {
    const int language = TextElements::CurrentMenuLanguage();
    MessageBoxUnicode::MsgBoxW(TimeOutText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

QString Connecting::TimeOutText() {
    return text("TimeOut");
}

WebBrowser* Connecting::CreateBrowser(int Index) {
    auto* browser = new WebBrowser(this);
    browser->setObjectName(QStringLiteral("WebBrowser%1").arg(Index));
    browser->SetLeft(width() / 20 + 20);
    browser->AddressBar = false;
    browser->FullScreen = false;
    browser->MenuBar = false;
    browser->StatusBar = false;
    browser->RegisterAsBrowser = false;
    browser->RegisterAsDropTarget = false;
    // The stand-in renders nothing: shown, it would only cover the labels and progress rows.
    browser->hide();
    return browser;
}

void Connecting::Navigate(int Index) {
    ConnectionRequest& r = record(Index);
    if (!r.Browser)
        return;
    r.Browser->Navigate(r.NavURL, r.NavFlags, r.NavTargetFrame, r.NavPostData, r.NavHeaders);
    SetBar(Index, 5);
}

void Connecting::CloseWebBrowsers() {
    const int count = recordCount();
    const QDeadlineTimer deadline(BrowserWaitMilliseconds);
    bool anyBrowser = false;
    while (!m_unloaded) {
        bool busyFound = false;
        for (int i = 1; i <= count; ++i) {
            ConnectionRequest& r = record(i);
            if (!r.BrowserReady || !r.Browser)
                continue;
            anyBrowser = true;
            if (r.Browser->Busy()) {
                busyFound = true;
            } else {
                SetBar(i, 90);
                LetEventsRun();
            }
        }
        if (!busyFound || deadline.hasExpired())
            break;
        LetEventsRun(100);
    }
    if (anyBrowser && !m_unloaded)
        LetEventsRun(BrowserGraceMilliseconds);
    for (int i = 1; i <= count; ++i)
        GetWebBrowserResult(i);
}

void Connecting::GetWebBrowserResult(int Index) {
    ConnectionRequest& r = record(Index);
    if (!r.Browser)
        return;
    WebBrowser* browser = r.Browser;
    r.Result.RequestSent = r.Result.RequestSent || browser->RequestSent();
    if (r.UseBrowser && r.BrowserReady && !browser->Busy()) {
        QString page;
        if (r.Name != "Morvane") {
            page = browser->DocumentOuterHtml();
            bool bodyTaken = false;
            if (page.isEmpty())
                page = browser->DocumentInnerHtml();
            if (page.isEmpty()) {
                page = browser->BodyOuterHtml();
                bodyTaken = true;
            }
            if (!bodyTaken && browser->BodyOuterHtml().size() > page.size())
                page = browser->BodyOuterHtml();
        } else {
            // The service's reply is read as the socket road hands it over: its bytes as they came,
            // unpacked the one way, one character a byte. A browser's page made of it would lose its
            // script's packing, or all but what lies inside a "body" element of its XML.
            page = QString::fromLatin1(browser->Body());
        }
        r.Result.Response = page;
        r.Result.ContentType = QString::fromLatin1(browser->ContentType());
        const QString status = browser->HttpStatus();
        const int statusCode = status.section(QLatin1Char(' '), 0, 0).toInt();
        r.Result.Status = statusCode;
        // Told as the socket's refusals are: trying again cannot mend them.
        if (const int number = browser->SecureRefusal(); number != 0 && r.Result.ErrorText.isEmpty()) {
            r.Result.Refused = true;
            Http::SetFailure(r.Result, number, Http::FailureDescription(number, r.Host));
        } else if (browser->AddressRefused() || browser->ProxyRefused()) {
            // Nothing was sent, as on the socket road.
            r.Result.Refused = true;
            if (r.Result.ErrorText.isEmpty())
                Http::SetFailure(
                    r.Result, Http::ErrorInvalidAddress,
                    Http::StatusText(browser->AddressRefused() ? "ErrNoWebAddress" : "ErrNoProxyAddress"));
        } else if (const QUrl target = browser->RefusedRedirect();
                   !target.isEmpty() && r.Result.ErrorText.isEmpty()) {
            r.Result.Refused = true;
            r.Result.RefusedRedirect = target.toString();
            // Refused either for leaving TLS or for naming no address the transport may reach.
            Http::SetFailure(
                r.Result, Http::ErrorRedirectFailed,
                Http::ParseAddress(target.toString()).valid
                    ? Http::StatusText("ErrRedirectLeavesTls")
                          .replace(QStringLiteral("{v1}"), ShownText::FieldLine(target.toString()))
                    : Http::StatusText("ErrRedirectNoAddress"));
        }
        if (!browser->HasDocument() && r.Result.ErrorText.isEmpty()) {
            Http::SetFailure(r.Result, Http::ErrorConnectionAborted, Http::StatusText("ErrPageNotLoaded"));
        } else if (browser->DocumentCut()) {
            // What arrived before the connection failed stays readable, marked as incomplete, as
            // on the socket road.
            Http::MarkIncomplete(r, Http::ErrorConnectionAborted);
        } else if (browser->HasDocument() && !Http::IsSuccess(statusCode)) {
            // The browser shows a server's error page like any page; the request failed all the same.
            r.Result.ErrorPage = true;
            if (r.Result.ErrorText.isEmpty())
                Http::SetFailure(r.Result, statusCode, Http::StatusDescription(status));
        }
        // As on the socket road: a body that could not be unpacked whole did not come whole, told
        // by why unless the connection or the server's status told what failed before.
        if (const PackedBody::Unpacked unpacked = browser->Unpacking();
            unpacked != PackedBody::Unpacked::Whole) {
            r.Result.Incomplete = true;
            if (r.Result.ErrorText.isEmpty())
                Http::SetFailure(r.Result, Http::ErrorInvalidResponse,
                                 Http::UnpackingDescription(unpacked == PackedBody::Unpacked::PastBound));
        }
        SetBar(Index, 100);
    } else if (r.UseBrowser && r.BrowserReady) {
        // Still loading: the page is given up, and the record says so.
        r.Result.Incomplete = true;
        if (r.Result.ErrorText.isEmpty())
            Http::SetFailure(r.Result, m_abandonedBy ? m_abandonedBy : Http::ErrorTimeout,
                             Http::StatusText("ErrPageStillLoading"));
    }
    r.Browser = nullptr;
    browser->Stop();
    browser->hide();
    browser->deleteLater();
}

void Connecting::ChangeLang(int Language) {
    const auto get = [Language](const char* key) {
        return TextElements::GetText(Language, "Dialog_Connect", key);
    };
    setWindowTitle(get("Title_Connecting"));
    Label_Download->setText(get("Label_Download"));
    Label_Progress->setText(get("Label_Progress"));
    Label_Status->setText(get("Label_Server"));
}

void Connecting::SetBar(int Index, int value) {
    QProgressBar* bar = record(Index).ProgressBar;
    if (bar == nullptr)
        return;
    // A bar whose shown percentage changes paints itself at once; with dozens of records that
    // painting holds up the sockets. Held back, the change is painted with the next update.
    bar->setUpdatesEnabled(false);
    bar->setValue(qBound(0, value, 100));
    bar->setUpdatesEnabled(true);
}

void Connecting::LetEventsRun(int milliseconds) {
    QEventLoop loop;
    if (milliseconds <= 0) {
        loop.processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
