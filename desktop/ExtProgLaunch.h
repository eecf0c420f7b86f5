#pragma once

#include "common/DialogBase.h"

class ProgramListBox;
class QLabel;
class QPushButton;

// "Launch local program": lists the user's external programs and launches the selected
// one (Launch, or a double click), or any one by its shortcut pressed in the dialog.
class ExtProgLaunch : public DialogBase {
    Q_OBJECT

public:
    explicit ExtProgLaunch(DialogHost* host, QWidget* parent = nullptr);

    // Launches the selected program and closes; does nothing without a selection.
    void Execute();
    // Fills the list from the setting.
    void ExterneInitialisieren();
    // F1 opens the help; every other key launches the program whose shortcut it is.
    void CommonShortcuts(qint16 keyCode, qint16 shift) override;

    QLabel* Label_Name;
    QLabel* Label_Shortcut;
    ProgramListBox* ListBox_ExternalProgs;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private:
    void CommandButton_Cancel_Click();
};
