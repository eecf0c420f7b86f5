#pragma once

#include <QDomDocument>
#include <QDomElement>

class QuestionDialogsWindow;
class QPushButton;
class QWidget;
struct HistoryMembers;
struct HistoryQuestionDetailsMembers;

// How the main window and the presentation open the question dialogs: each loads a fresh
// dialog, gives it its members, shows it modally and lets it go when it closes.
namespace QuestionDialogOpeners {

// One question of a page (its "details" and "more" buttons, a double click on its list): does
// nothing when `list` has no rows or no current row. `answerButton` is the answering page's
// answer button, whose caption the dialog's answer button takes; without it that button is
// hidden. The list gets the focus back afterwards.
void ShowDetails(QuestionDialogsWindow& main, QWidget* list, const QDomDocument& SourceDOM,
                 const QDomElement& QuestionNode, const QPushButton* answerButton);
// The questions selected in the history page's "my answers" or "my questions" list: nothing
// when the list is empty or has no usable selection.
void ShowMyAnswers(QuestionDialogsWindow& main);
void ShowSelectedItems(QuestionDialogsWindow& main);

// The member history, prepared as the history request hands it over.
void ShowHistory(QuestionDialogsWindow& main, const HistoryMembers& members);
// One service match (mode 3) in the history question details dialog.
void ShowHistoryQuestionDetails(QuestionDialogsWindow& main, const HistoryQuestionDetailsMembers& members);

} // namespace QuestionDialogOpeners
