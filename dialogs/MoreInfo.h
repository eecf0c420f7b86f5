#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"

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
class MoreInfo : public DialogBase {
    Q_OBJECT

public:
    MoreInfo(OperationWindow& main, PresentationWindow& presentation, QWidget* parent = nullptr);

    // Set before the dialog is shown.
    FollowUpMembers Members;
    QString Mode;

    QGroupBox* Frame_Details;
    QLabel* Label_Asker;
    QLineEdit* TextBox_Asker;
    QPushButton* CommandButton_ViewAsker;
    QPushButton* CommandButton_AskerHistory;
    QLineEdit* TextBox_TimeAsked;
    QLabel* Label_Term;
    QLineEdit* TextBox_Term;
    QLabel* Label_Context;
    QPlainTextEdit* TextBox_Context;
    QLabel* Label_Languages;
    QLineEdit* TextBox_SourceLang;
    QLabel* Label_gt;
    QLineEdit* TextBox_TargetLang;
    QLabel* Label_Field;
    QLineEdit* TextBox_Field;
    QLabel* Label_SpecificFields;
    QLineEdit* TextBox_SpecificFields;
    QLabel* Label_Level;
    QLineEdit* TextBox_Level;
    QLabel* Label_ExplanationLang;
    QLineEdit* TextBox_ExplanationLang;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OperationWindow& m_main;
    PresentationWindow& m_presentation;
};
