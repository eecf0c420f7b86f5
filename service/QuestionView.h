#pragma once

#include <QDomElement>
#include <QString>
#include <QWidget>

// A window that shows one question with its answers and reviews: the main window's answering
// page, the question details dialog and the history question details dialog. The follow-up
// dialogs keep the window they were opened from (their `SourceForm`); the send operations
// refresh it after the service has confirmed, when it still shows the question they changed.
// What a dialog shows and opens it reads from its own question, answer and review, never from
// the window: a link on any page opens the dialogs with the main window as their window, whatever
// its answering page shows.
class QuestionView {
public:
    virtual ~QuestionView() = default;

    enum Kind : qint32 { MainWindowView = 0, QuestionDetailsView = 1, HistoryQuestionDetailsView = 2 };
    virtual qint32 QuestionViewKind() const = 0;

    // True when the view's separate controls (`TextBox_Context`, the answers and reviews lists)
    // show `question`.
    virtual bool ShowsQuestion(const QDomElement& question) const = 0;

    // Show the selected answer, or the selected review, again from the question's elements.
    virtual void ListBox_Answers_Click() = 0;
    virtual void ListBox_Votes_Click() = 0;

    // `TextBox_Context`, the question's context, to which a sent note is appended.
    virtual QString ContextText() const = 0;
    virtual void SetContextText(const QString& text) = 0;
};

// The view a follow-up dialog was opened from, or nullptr when `window` shows no question.
inline QuestionView* AsQuestionView(QWidget* window) {
    return dynamic_cast<QuestionView*>(window);
}
