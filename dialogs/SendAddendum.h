#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"

class OperationWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Text the member adds to his own answer after it was sent. Sends through the main window and
// closes once the service has confirmed.
class SendAddendum : public DialogBase {
    Q_OBJECT

public:
    SendAddendum(OperationWindow& main, QWidget* parent = nullptr);

    // Set before the dialog is shown; `ActiveAnswerNode` is the member's answer.
    FollowUpMembers Members;

    QGroupBox* Frame_Answer;
    QLabel* Label_Answer;
    QLineEdit* TextBox_Answer;
    QLabel* Label_Explanation;
    QPlainTextEdit* TextBox_Explanation;
    QLabel* Label_Addendum;
    QPlainTextEdit* TextBox_Addendum;
    QPushButton* CommandButton_SendAddendum;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_SendAddendum_Click();

protected:
    void FirstActivation() override;
    // Closed without sending (by the window's close box or by a message from an add-in), the
    // dialog asks before the typed text is dropped.
    bool UserForm_QueryClose() override;

private:
    OperationWindow& m_main;
};
