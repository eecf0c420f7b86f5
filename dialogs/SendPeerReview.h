#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"

class OperationWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A peer review of another member's answer: an opinion, a comment and whether to be told of a
// rebuttal. Sends through the main window and closes once the service has confirmed.
class SendPeerReview : public DialogBase {
    Q_OBJECT

public:
    SendPeerReview(OperationWindow& main, QWidget* parent = nullptr);

    // Set before the dialog is shown; `ActiveAnswerNode` is the answer reviewed.
    FollowUpMembers Members;

    QLabel* Label_Opinion;
    QComboBox* ComboBox_Opinion;
    QLabel* Label_Comment;
    QPlainTextEdit* TextBox_Comment;
    QLabel* Label_Note;
    QCheckBox* CheckBox_NotifyMe;
    QPushButton* CommandButton_SendReview;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CheckBox_NotifyMe_Click();
    void CommandButton_SendReview_Click();

protected:
    // Closed without sending (by the window's close box or by a message from an add-in), the
    // dialog asks before the typed text is dropped.
    bool UserForm_QueryClose() override;

private:
    OperationWindow& m_main;
};
