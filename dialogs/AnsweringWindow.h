#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class DialogHost;

// What the answer dialog needs of the main window, which implements it: the list of downloaded
// questions with its selected row, the document that holds them, and the answering page.
class AnsweringWindow {
public:
    virtual ~AnsweringWindow() = default;
    virtual DialogHost* AnsweringHost() = 0;
    // The selected row of `ListBox_DownloadedQuestions`, -1 when the list is empty or no row is
    // selected; a cell of that list.
    virtual int DownloadedSelectedRow() = 0;
    virtual QString DownloadedCell(int row, int column) = 0;
    virtual void SetDownloadedCell(int row, int column, const QString& text) = 0;
    // `DOMQuestionsToAnswer`, `QuestionsToAnswerNode`, `ActiveQuestionToAnswerNode`,
    // `ActiveMyAnswerNode`.
    virtual QDomDocument& QuestionsToAnswerDocument() = 0;
    virtual QDomElement QuestionsToAnswerBody() = 0;
    // The downloaded question that a row of `ListBox_DownloadedQuestions` stands for (its own, where
    // several share an id); null for none.
    virtual QDomElement DownloadedQuestionOfRow(int row) = 0;
    virtual void SetActiveQuestionToAnswerNode(const QDomElement& question) = 0;
    virtual void SetActiveMyAnswerNode(const QDomElement& answer) = 0;
    // Enables `CommandButton_SendAnswers`.
    virtual void EnableSendAnswers() = 0;
    // A new answer to `answered`, a downloaded question whose draft went to the service
    // (AnswerSending::AnswerWent), is the draft of its copy: the one it has
    // (AnswerSending::NewAnswerCopy), else a new copy of the question without that draft, placed
    // after it and listed. The copy's row is made the selected one; the draft that went stays as it
    // is. Null when none can be made.
    virtual QDomElement NewAnswerQuestion(const QDomElement& answered) = 0;
    // Shows the selected downloaded question on the answering page again.
    virtual void ListBox_DownloadedQuestions_Click() = 0;
    // Gives the answering page's `TextBox_Answer` the focus.
    virtual void FocusAnswerBox() = 0;
    // The member confirmed a change of the archive (a draft answer): it is saved a few seconds
    // later.
    virtual void ArchiveChanged(const QString& fileName) = 0;
};
