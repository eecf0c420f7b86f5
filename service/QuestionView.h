#pragma once

#include <QString>
#include <QWidget>

// A window that shows one question with its answers and reviews: the main window's answering
// page, the question details dialog and the history question details dialog. The follow-up
// dialogs keep the window they were opened from (their `SourceForm`); the send operations
// refresh it after the service has confirmed, and the dialogs' view buttons act on the answer
// or review selected in it.
class QuestionView {
public:
    virtual ~QuestionView() = default;

    enum Kind : qint32 { MainWindowView = 0, QuestionDetailsView = 1, HistoryQuestionDetailsView = 2 };
    virtual qint32 QuestionViewKind() const = 0;

    // Show the selected answer, or the selected review, again from the question's elements.
    virtual void ListBox_Answers_Click() = 0;
    virtual void ListBox_Votes_Click() = 0;

    // The answerer's profile, reference 1 or 2 of the selected answer, the reviewer's profile of
    // the selected review.
    virtual void CommandButton_ViewAnswerer_Click() = 0;
    virtual void CommandButton_ViewRef1_Click() = 0;
    virtual void CommandButton_ViewRef2_Click() = 0;
    virtual void CommandButton_ViewCommentator_Click() = 0;

    // `TextBox_Context`, the question's context, to which a sent note is appended. A view without
    // that box answers false and ignores the new text.
    virtual bool HasContextBox() const = 0;
    virtual QString ContextText() const = 0;
    virtual void SetContextText(const QString& text) = 0;

    // The selected line of `ListBox_Votes` as the view shows it (the review's opinion), and the
    // text of `TextBox_User` (the reviewer); "" when there is none.
    virtual QString SelectedVoteLine() const = 0;
    virtual QString UserText() const = 0;
};

// The view a follow-up dialog was opened from, or nullptr when `window` shows no question.
inline QuestionView* AsQuestionView(QWidget* window) {
    return dynamic_cast<QuestionView*>(window);
}
