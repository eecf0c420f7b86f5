#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class QuestionDialogsWindow;
struct HistoryMembers;
struct HistoryQuestionDetailsMembers;

// What the pages of the main window open the question details with. The page checks its list
// first and gives it the focus back afterwards.
struct DetailsDialogMembers {
    // 99: the one question in `QuestionNode`; 2: the rows selected in `ListBox_MyAnswers`; 0: the
    // rows selected in `ListBox_MyQuestions`.
    quint8 Mode = 99;
    QDomElement QuestionNode;
    QDomDocument SourceDOM;
    // Visibility of the dialog's buttons, and the caption of its answer button when shown. The
    // answer button answers the question of the answering page, so only that page shows it. The
    // grade button follows the shown question, whichever page opened the dialog.
    bool CommandButton_SendRebuttal = false;
    bool CommandButton_SendReview = true;
    bool CommandButton_Answer = false;
    QString AnswerCaption;
};

// How the main window and the presentation open the question dialogs: each loads a fresh
// dialog, gives it its members, shows it modally and lets it go when it closes.
namespace QuestionDialogOpeners {

// The question details with these members, its questions listed.
void ShowQuestionDetails(QuestionDialogsWindow& main, const DetailsDialogMembers& members);

// The member history, prepared as the history request hands it over.
void ShowHistory(QuestionDialogsWindow& main, const HistoryMembers& members);
// One service match (mode 3) in the history question details dialog.
void ShowHistoryQuestionDetails(QuestionDialogsWindow& main, const HistoryQuestionDetailsMembers& members);

} // namespace QuestionDialogOpeners
