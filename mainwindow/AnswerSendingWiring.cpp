#include "mainwindow/TrevaMain.h"

#include "mainwindow/ListRows.h"
#include "presentation/CodeLabels.h"
#include "presentation/ContentViewer.h"
#include "service/AnswerSending.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// Sending the answers of the answering page: the course lives in the service exchange; the window
// lends it its documents, lists and button.

void TrevaMain::CommandButton_SendAnswers_Click() {
    AnswerSending::SendAnswers(*this);
}

void TrevaMain::FinishAcceptedAnswers() {
    AnswerSending::FinishAcceptedAnswers(*this);
}

bool TrevaMain::SuccessMessagesWanted() const {
    return CheckBox_SuccessMessage && CheckBox_SuccessMessage->isChecked();
}

QString TrevaMain::AnswerDraftStatus(const QDomElement& question) {
    return Miscelleanous::GetAnswerDraftStatus(question);
}

void TrevaMain::RemoveDownloadedQuestion(const QDomElement& question) {
    // The list mirrors the downloaded questions: the question's own row goes with it.
    const qsizetype row = DownloadedRowQuestions().indexOf(question);
    if (row >= 0 && !question.isNull())
        DeleteDownloadedQuestion(int(row), true);
}

QDomElement TrevaMain::NewAnswerQuestion(const QDomElement& answered) {
    if (answered.isNull() || answered.parentNode() != QuestionsToAnswerNode)
        return {};
    // One copy per question whose answer went: the member answers the one he has.
    QDomElement copy = AnswerSending::NewAnswerCopy(QuestionsToAnswerNode, answered);
    if (copy.isNull()) {
        // The question as downloaded, without the draft that went, which stays where it is until it
        // is filed with the member's answers.
        copy = answered.cloneNode(true).toElement();
        for (QDomElement draft = copy.firstChildElement(QStringLiteral("my_answer")); !draft.isNull();
             draft = copy.firstChildElement(QStringLiteral("my_answer")))
            copy.removeChild(draft);
        QuestionsToAnswerNode.insertAfter(copy, answered);
        DisplayQuestionsToAnswer();
    }
    const int row = int(DownloadedRowQuestions().indexOf(copy));
    ListRows::SetListIndex(ListBox_DownloadedQuestions, row);
    ListRows::SelectOnly(ListBox_DownloadedQuestions, row);
    return copy;
}

void TrevaMain::AddMyAnswersRow(qint32 position) {
    DisplayXMLMyAnswers(position, 0);
}

void TrevaMain::SelectMyAnswersRow(qint32 position) {
    QTreeWidgetItem* item = ListBox_MyAnswers->topLevelItem(position);
    if (item == nullptr)
        return;
    // The question that took the answer is shown anew, as a pick of its row shows it (a change of
    // the current row does), also when its row was the current one already: with the member's new
    // answer, not the answer shown before, which a drawing of the question shown would keep.
    DrawnOn(QuestionPage::MyAns) = {};
    const bool current = ListBox_MyAnswers->currentItem() == item;
    ListBox_MyAnswers->setCurrentItem(item);
    if (current)
        ListBox_MyAnswers_Click();
}

void TrevaMain::ShowConnectionLog(const QString& text, const QString& caption) {
    Miscelleanous::ShowTextInContentDialog(text, caption, this);
}

void TrevaMain::DisableSendAnswers() {
    CommandButton_SendAnswers->setEnabled(false);
}

int TrevaMain::DownloadedSelectedRow() {
    return ListRows::ListIndex(ListBox_DownloadedQuestions);
}

QString TrevaMain::DownloadedCell(int row, int column) {
    const QTreeWidgetItem* item = ListBox_DownloadedQuestions->topLevelItem(row);
    return item ? item->text(column) : QString();
}

void TrevaMain::SetDownloadedCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = ListBox_DownloadedQuestions->topLevelItem(row))
        item->setText(column, text);
    UpdateSendAnswers();
}

void TrevaMain::EnableSendAnswers() {
    CommandButton_SendAnswers->setEnabled(true);
}

void TrevaMain::FocusAnswerBox() {
    TextBox_Answer->setFocus();
}
