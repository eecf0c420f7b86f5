#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TrevaMainInterface;

// Edits the proxy through which the transport sends its requests: the five
// settings UseProxy, ProxyServer, ProxyPort, ProxyUserName and ProxyPassword of
// the section "RAS", stored only by OK.
class ProxySettings : public QDialog {
    Q_OBJECT

public:
    // mainWindow (may be null) learns the name of the open dialog.
    explicit ProxySettings(TrevaMainInterface* mainWindow, QWidget* parent = nullptr);

    void CommonShortcuts(qint16 keyCode, qint16 shift);
    void ChangeLang(int& language);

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
    void CommandButton_Help_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UserForm_Initialize();
    void UserForm_Resize();

    TrevaMainInterface* m_mainWindow;
};
