#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"
#include "dialogs/QuestionFrame.h"

class OperationWindow;
class PresentationWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A titled message about a question: a member who wants to answer asks the asker for more
// (`Mode` "Request"), or the asker adds information to his own question (any other mode). Sends
// through the main window and closes once the service has confirmed.
class MoreInfo : public DialogBase, public QuestionFrame {
    Q_OBJECT

public:
    MoreInfo(OperationWindow& main, PresentationWindow& presentation, QWidget* parent = nullptr);

    // Set before the dialog is shown.
    FollowUpMembers Members;
    QString Mode;

    QGroupBox* Frame_Info;
    QLabel* Label_InfoTitle;
    QLineEdit* TextBox_InfoTitle;
    QLabel* Label_InfoText;
    QPlainTextEdit* TextBox_InfoText;
    QPushButton* CommandButton_SendInfo;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_SendInfo_Click();
    void CommandButton_ViewAsker_Click();
    void CommandButton_AskerHistory_Click();
    void TextBox_Term_DblClick();

protected:
    void FirstActivation() override;
    // Closed without sending (by the window's close box or by a message from an add-in), the
    // dialog asks before the typed text is dropped.
    bool UserForm_QueryClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OperationWindow& m_main;
    PresentationWindow& m_presentation;
};
