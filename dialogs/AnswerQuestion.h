#pragma once

#include "common/DialogBase.h"
#include "dialogs/AnsweringWindow.h"
#include "dialogs/QuestionFrame.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class PresentationWindow;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The member's answer to a downloaded question: the term, an explanation, two references, a
// confidence and whether to be told of reviews. It sends nothing: the draft is kept in the
// question's "my_answer", and the main window sends the complete drafts later.
class AnswerQuestion : public DialogBase, public QuestionFrame {
    Q_OBJECT

public:
    AnswerQuestion(AnsweringWindow& main, PresentationWindow& presentation, QWidget* parent = nullptr);

    QGroupBox* Frame_Answer;
    QLabel* Label_Answer;
    QLineEdit* TextBox_Answer;
    QLabel* Label_Explanation;
    QPlainTextEdit* TextBox_Explanation;
    QLabel* Label_References;
    QLineEdit* TextBox_References1;
    QLineEdit* TextBox_References2;
    QGroupBox* Frame_Confidence;
    QLabel* Label_Confidence;
    QLabel* Label_Sure;
    QRadioButton* OptionButton_Confidence1;
    QRadioButton* OptionButton_Confidence2;
    QRadioButton* OptionButton_Confidence3;
    QRadioButton* OptionButton_Confidence4;
    QRadioButton* OptionButton_Confidence5;
    QLabel* Label_Guessing;
    QCheckBox* CheckBox_NotifyMe;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Clear;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void SaveValues();
    void SaveConfidence();
    void SetAnswerFields();
    void CommandButton_OK_Click();
    void CommandButton_Clear_Click();
    void CheckBox_NotifyMe_Click();
    void CommandButton_ViewAsker_Click();
    void CommandButton_AskerHistory_Click();
    void ChangeLang(int& language) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FirstActivation() override;
    // Closed other than by its buttons (by the window's close box or by a message from an
    // add-in), the dialog asks whether changes not yet in the draft go into it.
    bool UserForm_QueryClose() override;

private:
    // Finds the question of the main window's selected row and fills the fields.
    void UserForm_Initialize();
    // Without a question nothing can be saved: the answer cannot be entered, only Cancel closes.
    void RefuseAnswering();
    QRadioButton* ConfidenceButton(int index) const;
    void WriteDraftMark();
    // Whether the boxes or the confidence differ from the question's stored draft (from an empty
    // one for a new answer).
    bool DiffersFromDraft() const;
    // The draft the service accepted is the answer as sent: it is shown, never edited; "New answer"
    // (the Clear button) starts another.
    void ShowAsSent();
    void StartNewAnswer();

    AnsweringWindow& m_main;
    PresentationWindow& m_presentation;
    QButtonGroup* m_confidence;
    bool IsLoadingAnswer = false;
    QString SelectedQuestionID;
    int m_row = -1;
    // The question answered; null when the selected row named no downloaded question, and then
    // nothing is filled or written.
    QDomElement m_question;
    // The question's draft is the answer the service accepted, shown as sent.
    bool m_sent = false;
    // A new answer to a question whose draft was accepted: saving it makes the question whose draft
    // it becomes (AnsweringWindow::NewAnswerQuestion).
    bool m_newAnswer = false;
};
