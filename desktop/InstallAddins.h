#pragma once

#include "common/DialogBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

// Shows whether the Word add-in and the browser toolbar are installed, and installs or
// removes each on the user's request. Keeps no state between openings and writes no
// setting; every failure ends in a message and the dialog stays open.
class InstallAddins : public DialogBase {
    Q_OBJECT

public:
    // host (may be null) learns the name of the open dialog.
    explicit InstallAddins(DialogHost* host, QWidget* parent = nullptr);

    void ChangeLang(int& language) override;

    // The Word library's registration and the Word 97 template (no button offers the
    // template: the Word add-in needs Word 2000 or later).
    void InstallWordDLL();
    void UnInstallWordDLL();
    void InstallWord97DOT();
    void UninstallWord97DOT();
    void ShowInstallStatusIE();
    void ShowInstallStatusWord();

    QGroupBox* Frame_Word;
    QLabel* Label_StatusWordL;
    QLabel* Label_StatusWord;
    QPushButton* CommandButton_InstallWord;
    QPushButton* CommandButton_UninstallWord;
    QGroupBox* Frame_InternetExplorer;
    QLabel* Label_StatusIEL;
    QLabel* Label_StatusIE;
    QPushButton* CommandButton_InstallIE;
    QPushButton* CommandButton_UninstallIE;
    QPushButton* CommandButton_Close;
    QPushButton* CommandButton_Help;

private slots:
    void CommandButton_InstallIE_Click();
    void CommandButton_UninstallIE_Click();
    void CommandButton_InstallWord_Click();
    void CommandButton_UninstallWord_Click();
    void CommandButton_Close_Click();

private:
    void UserForm_Initialize();
};
