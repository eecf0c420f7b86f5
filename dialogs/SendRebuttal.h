#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"

class OperationWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The answerer's rebuttal of a review of his answer. Shows the review as the reviews lists show
// it; sends through the main window and closes once the service confirmed.
class SendRebuttal : public DialogBase {
    Q_OBJECT

public:
    SendRebuttal(OperationWindow& main, QWidget* parent = nullptr);

    // Set before the dialog is shown; `ActiveVoteNode` is the review rebutted.
    FollowUpMembers Members;

    QGroupBox* Frame_Review;
    QLabel* Label_User;
    QLineEdit* TextBox_User;
    QPushButton* CommandButton_ViewCommentator;
    QLabel* Label_Opinion;
    QLineEdit* TextBox_Opinion;
    QLabel* Label_Comment;
    QPlainTextEdit* TextBox_Comment;
    QLabel* Label_Rebuttal;
    QPlainTextEdit* TextBox_Rebuttal; // the opener puts an earlier rebuttal here for editing
    QPushButton* CommandButton_SendRebuttal;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_SendRebuttal_Click();
    void CommandButton_ViewCommentator_Click();

protected:
    void FirstActivation() override;
    // Closed without sending (by the window's close box or by a message from an add-in), the
    // dialog asks before the typed text is dropped.
    bool UserForm_QueryClose() override;

private:
    OperationWindow& m_main;
    // The earlier rebuttal the dialog was opened with: it is stored already.
    QString m_givenRebuttal;
};
