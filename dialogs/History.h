#pragma once

#include "common/DialogBase.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class QuestionDialogsWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct HistoryMembers;

// The member history: the recent questions one member asked, or the answers one member gave, as
// the service returned them; the selected rows open in the history question details dialog.
class History : public DialogBase {
    Q_OBJECT

public:
    explicit History(QuestionDialogsWindow& main, QWidget* parent = nullptr);

    // The history document and its body, whose "question" children are the rows. The main
    // window owns them and releases them once this dialog has closed.
    QDomDocument SourceDOM;
    QDomElement QuestionsNode;

    QGroupBox* Frame_Info;
    QLabel* Label_User;
    QLineEdit* TextBox_UserName;
    QLabel* Label_Field;
    QLineEdit* TextBox_Field;
    QLabel* Label_TermAsked2;
    QLabel* Label_SourceLang2;
    QLabel* Label_TargetLang2;
    QLabel* Label_Graded;
    QLabel* Label_NoOfAnswers;
    QLabel* Label_TermAsked3;
    QLabel* Label_SourceLangAnswer;
    QLabel* Label_TargetLangAnswer;
    QLabel* Label_Grade;
    QLabel* Label_MyAnswer;
    QTreeWidget* ListBox_Questions;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_ViewSelected;
    QPushButton* CommandButton_Close;

    // Prepares the dialog as the history request hands it over: the list takes the columns of
    // the main window's list of the same kind and the rows of the history, the headings of that
    // kind show, the member and the restricting field fill the two boxes.
    void Prepare(const HistoryMembers& members);
    // Opens the selected rows in the history question details dialog.
    void ShowQuestions();
    void ChangeLang(int& language) override;
    void CommandButton_Close_Click();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "View selected" is offered while a row is chosen.
    void OfferViewSelected();

    QuestionDialogsWindow& m_main;
    // How the rows were listed: the kind of list (0 questions, 1 answers) and the member whose
    // answers they show.
    quint8 m_listMode = 0;
    QString m_userId;
};
