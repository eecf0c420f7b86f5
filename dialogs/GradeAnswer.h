#pragma once

#include "common/DialogBase.h"
#include "dialogs/DialogControls.h"

class OperationWindow;
class PresentationWindow;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The asker grades one answer to his question, with a comment and optionally the term pair for
// the glossary. Sends through the main window and closes once the service has confirmed.
class GradeAnswer : public DialogBase {
    Q_OBJECT

public:
    GradeAnswer(OperationWindow& main, PresentationWindow& presentation, QWidget* parent = nullptr);

    // Set before the dialog is shown; `ActiveAnswerNode` is the answer graded.
    FollowUpMembers Members;

    QGroupBox* Frame_Answer;
    QLabel* Label_Answerer;
    QLineEdit* TextBox_Answerer;
    QPushButton* CommandButton_ViewAnswerer;
    QLineEdit* TextBox_TimeAnswer;
    QLabel* Label_Answer;
    QLineEdit* TextBox_Answer;
    QLabel* Label_Explanation;
    QPlainTextEdit* TextBox_Explanation;
    QLabel* Label_References;
    QLineEdit* TextBox_References1;
    QLineEdit* TextBox_References2;
    QPushButton* CommandButton_ViewRef1;
    QPushButton* CommandButton_ViewRef2;
    QLabel* Label_Confidence;
    QProgressBar* ProgressBar_Confidence;
    QGroupBox* Frame_Grade;
    QLabel* Label_Grade;
    QComboBox* ComboBox_Grade;
    QLabel* Label_Comment;
    QPlainTextEdit* TextBox_Comment;
    QGroupBox* Frame_Glossary;
    QCheckBox* CheckBox_AddToGlossary;
    QLabel* Label_Source;
    QLineEdit* TextBox_Source;
    QLabel* Label_Translation;
    QLineEdit* TextBox_Translation;
    QPushButton* CommandButton_SendGrade;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_SendGrade_Click();
    void CommandButton_ViewAnswerer_Click();
    void CommandButton_ViewRef1_Click();
    void CommandButton_ViewRef2_Click();

protected:
    // Fills the answer, the grade lines and the glossary terms once per opening: a message box
    // or the transport dialog reactivates the dialog, and the user's entries must survive it.
    void FirstActivation() override;
    // Closed without sending (by the window's close box or by a message from an add-in), the
    // dialog asks before the typed text is dropped.
    bool UserForm_QueryClose() override;

private:
    OperationWindow& m_main;
    PresentationWindow& m_presentation;
};
