#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;
class TrevaMainInterface;
class WebBrowser;
class Winsock;

// The modal transport dialog. It runs every record of the request table at once,
// each over its own socket (at most MaxSockets at a time, the rest as sockets come
// free) or in its own web browser, shows a progress row per record, writes each
// record's results back into it and unloads itself when every record is done, when
// the user closes its window or when the connection time-out fires. The close box is
// the user's only way to cancel.
class Connecting : public QDialog {
    Q_OBJECT

public:
    // Sockets that run at the same time. A search with every engine in both directions brings
    // well over thirty records, all of which the user waits for: they must be in flight together,
    // or the last ones start only when the first have answered.
    static constexpr int MaxSockets = 64;

    // Loads the dialog over the request table as it is (Initialize). mainWindow may be
    // null: then the browser option counts as off.
    explicit Connecting(TrevaMainInterface* mainWindow, QWidget* parent = nullptr);
    ~Connecting() override;

    // Who tells the member that the time-out ended a run: the dialog, in its "TimeOut" box, or
    // the caller, which reads the records' outcome and tells it once with what it means.
    enum class TimeOutTold : quint8 { Here, ByCaller };

    // Loads the dialog, shows it modally and returns when it has unloaded itself and
    // any time-out message has been closed; the results are then in the request table. True when
    // the time-out ended the run.
    static bool Run(TrevaMainInterface* mainWindow, QWidget* parent = nullptr,
                    TimeOutTold timeOutTold = TimeOutTold::Here);
    // The "TimeOut" box: the time-out ended a run.
    static void TellTimeOut();
    // Its text, for a caller that tells the time-out with what it ended.
    static QString TimeOutText();

    void Connect();
    void EstablishConnection(int Index);
    void CloseWinsock(int Index);
    void PrepareRequest(int Index);
    void PrepareWebBrowserRequest(int Index);
    void CloseDialog();
    void GetWinsockResult(int Index);
    void CloseWebBrowsers();
    void GetWebBrowserResult(int Index);
    void ChangeLang(int Language);
    WebBrowser* CreateBrowser(int Index);

    // Dialog state
    bool Activated = false;
    bool AllNavigated = false;
    QString ReceivingText;
    int TimerId = 0;

    // How long CloseWebBrowsers waits for busy browsers, and the grace after the wait.
    int BrowserWaitMilliseconds = 60000;
    int BrowserGraceMilliseconds = 3000;

    // Controls
    QLabel* Label_Download = nullptr;
    QLabel* Label_Status = nullptr;
    QLabel* Label_StatusText = nullptr; // the status line
    QLabel* Label_Progress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

public slots:
    void done(int result) override;

private slots:
    void UserForm_Activate();
    void Winsock_Connect(int Index);
    void Winsock_DataArrival(int Index, qint64 bytesTotal);
    void Winsock_Error(int Index, int Number, const QString& Description);
    void Winsock_Close(int Index);
    void TimeoutTimerProc();

private:
    void UserForm_Initialize();
    void FitStatusLine(const QStringList& statuses);
    void UserForm_Unload();
    void HandleSocketError(int Index, int Number, const QString& Description);
    void FinishRequest(int Index, bool CheckAll);
    void CompletionCheck();
    void StartWaitingRecords();
    void Navigate(int Index);
    void SetBar(int Index, int value);
    Winsock* socketFor(int Index);
    void LetEventsRun(int milliseconds = 0);

    TrevaMainInterface* m_mainWindow = nullptr;
    // Socket controls by record index (element 0 unused); created when a record starts.
    QList<Winsock*> m_sockets;
    // Records that wait for a free socket, in table order.
    QList<int> m_waiting;
    int m_runningSockets = 0;
    // The closing steps have run (or are running): nothing starts any more.
    bool m_unloaded = false;
    // Why the run ended before every record was done; 0 when it ended normally.
    int m_abandonedBy = 0;
    TimeOutTold m_timeOutTold = TimeOutTold::Here;
};
