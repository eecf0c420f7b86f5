#pragma once

#include "common/DialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TrevaMainInterface;

// Edits the proxy through which the transport sends its requests: the five
// settings UseProxy, ProxyServer, ProxyPort, ProxyUserName and ProxyPassword of
// the section "RAS", stored only by OK.
class ProxySettings : public DialogBase {
    Q_OBJECT

public:
    // mainWindow (may be null) learns the name of the open dialog.
    explicit ProxySettings(TrevaMainInterface* mainWindow, QWidget* parent = nullptr);

    QCheckBox* CheckBox_UseProxy;
    QLabel* Label_ProxyServer;
    QLineEdit* TextBox_ProxyServer;
    QLabel* Label_ProxyPort;
    QLineEdit* TextBox_ProxyPort;
    QLabel* Label_ProxyUserName;
    QLineEdit* TextBox_ProxyUserName;
    QLabel* Label_ProxyPassword;
    QLineEdit* TextBox_ProxyPassword;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

private slots:
    void CheckBox_UseProxy_Click();
    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

private:
    void UserForm_Initialize();
};
