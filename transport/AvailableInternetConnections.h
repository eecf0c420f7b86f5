#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TrevaMainInterface;

// Lets the user pick the phone-book entry to dial when the computer is offline,
// and edit the dial-up settings. Its only result is RAS::SelectedRAS(): the
// chosen entry after Dial, empty after any other way of closing.
class AvailableInternetConnections : public QDialog {
    Q_OBJECT

public:
    // mainWindow (may be null) is refreshed after each change of a setting.
    explicit AvailableInternetConnections(TrevaMainInterface* mainWindow, QWidget* parent = nullptr);

    void CommonShortcuts(qint16 keyCode, qint16 shift);
    void ChangeLang(int& language);

    QLabel* Label_AvailableRAS;
    QListWidget* ListBox_AvailableRAS;
    QPushButton* CommandButton_Dial;
    QPushButton* CommandButton_DefineAsStandard;
    QCheckBox* CheckBox_AutoDialIn;
    QCheckBox* CheckBox_AutoHangUp;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

public slots:
    void reject() override;

private slots:
    void CheckBox_AutoDialIn_Click();
    void CheckBox_AutoHangUp_Click();
    void CommandButton_DefineAsStandard_Click();
    void CommandButton_Dial_Click();
    void CommandButton_Cancel_Click();
    void CommandButton_Help_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UserForm_Initialize();
    void UserForm_Resize();
    void refreshMainWindow();

    TrevaMainInterface* m_mainWindow;
};
