#pragma once

#include "common/DialogBase.h"

#include <QString>

class QLabel;
class QProgressBar;

// What the busy window's download tells the main window: `TrevaMain.DownloadSuccess`.
class ShowMessagesHost {
public:
    virtual ~ShowMessagesHost() = default;
    virtual void SetDownloadSuccess(bool success) = 0;
};

// The busy window: shown modally, it runs the tasks its caller set when it is first
// activated, then closes itself. A download ("DownloadFile" in `Aktion`), and one of
// opening a web address ("LaunchingBrowser") or starting an external program
// ("ExternesProgramm", `Parameter` its definition of the command) in `Procedure`. Any
// other value does nothing. The caller sets the caption.
class ShowMessages : public DialogBase {
    Q_OBJECT

public:
    explicit ShowMessages(DialogHost* host, QWidget* parent = nullptr);

    QString Aktion;
    QString URL;
    QString SavePath;
    QString Procedure;
    QString Parameter;
    // Learns whether the download returned a file; may stay null when nothing downloads.
    ShowMessagesHost* MainWindow = nullptr;

    QLabel* Label_Meldungen;
    QLabel* Label1;
    QProgressBar* ProgressBar;

protected:
    void FirstActivation() override;

private:
    void showLabels();
};
