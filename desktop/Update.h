#pragma once

#include "common/DialogBase.h"

#include <QDomElement>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Tells the user that the service offers a newer program version, and either has it
// downloaded now or reminds him later (in one hour, or tomorrow). Opened by the version
// check, which sets the two public members before showing it; it closes itself.
//
// The reminder lives in the settings General/"RemindMeLaterVersion" (the postponed version)
// and General/"RemindMeLaterTime" (a day number up to which that version is not offered).
// Shown outside information mode, the dialog first clears both, once, when it is first
// shown; its size is fixed, so nothing refills it later.
class Update : public DialogBase {
    Q_OBJECT

public:
    // `TrevaMain.LaunchProgram`: URL, InstallSize, DownloadPage.
    using LaunchProgramCall =
        std::function<bool(QString& URL, qint32 InstallSize, const QString& DownloadPage)>;

    // host (may be null) learns the name of the open dialog.
    Update(DialogHost* host, LaunchProgramCall launchProgram, QWidget* parent = nullptr);

    // The reply header's "new_version" element, only read: "no", "link", "size", "type",
    // "page".
    QDomElement NewVersionNode;
    // Information mode: the user asked for the version check himself. No reminder is
    // offered, cleared or written, and OK downloads at once.
    bool ShowVersionInfo = false;

    // The reminder times can be chosen exactly while "Remind me later" is.
    void ActivateControls();
    // The layout of information mode, applied by the opener before it shows the dialog:
    // the options are hidden and the buttons move up in their place.
    void ApplyInformationLayout();

    QPlainTextEdit* TextBox_NewVersionAvailable;
    QLabel* Label_FileName;
    QLineEdit* TextBox_FileName;
    QLabel* Label_FileSize;
    QLineEdit* TextBox_FileSize;
    QLabel* Label_Link;
    QLineEdit* TextBox_Link;
    QGroupBox* Frame_Options;
    QRadioButton* OptionButton_DownloadNow;
    QRadioButton* OptionButton_RemindMeLater;
    QRadioButton* OptionButton_OneHour;
    QRadioButton* OptionButton_Tomorrow;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

private:
    // Fills the controls from NewVersionNode and, outside information mode, clears the
    // reminder.
    void FillDialog();
    QString Value(const QString& name) const;
    // A value as the member is shown it.
    QString Shown(const QString& name) const;
    qint32 InstallSize() const;

    LaunchProgramCall m_launchProgram;
    bool m_filled = false;
};
