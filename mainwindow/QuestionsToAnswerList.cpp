// The answering page's list of downloaded questions, the opening of the question details for the
// picked own questions, and the steps through the list of new questions.

#include "mainwindow/TrevaMain.h"

#include "mainwindow/ListRows.h"
#include "mainwindow/PageDialogs.h"
#include "mainwindow/QuestionsToAnswerRows.h"
#include "presentation/CodeLabels.h"
#include "questions/NewQuestionList.h"
#include "service/Constants.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

// ---- The list of downloaded questions ----

void TrevaMain::DisplayQuestionsToAnswer() {
    // The row the member chose stays chosen by its question, wherever the new list puts it; where
    // he chose none, none is chosen for him and the page shows no question. A list that held no
    // rows yet (the start, a first download) offers its first question.
    const bool first = ListBox_DownloadedQuestions->topLevelItemCount() == 0;
    const QDomElement chosen = DownloadedQuestionOfRow(ListRows::ChosenRow(ListBox_DownloadedQuestions));
    // The view of the question stays as it is until the question is drawn again: what the member
    // chose in it is chosen again (DrawPage).
    {
        const QSignalBlocker quiet(ListBox_DownloadedQuestions->selectionModel());
        ListBox_DownloadedQuestions->clear();
    }
    const QList<QuestionsToAnswerRows::Row> rows = QuestionsToAnswerRows::Rows(
        QuestionsToAnswerNode, Constants::Account().ServiceUserId, TrevaGroupsNode);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    qint32 highest = 0;
    for (const QuestionsToAnswerRows::Row& row : rows) {
        items << new QTreeWidgetItem(QuestionsToAnswerRows::Texts(row));
        highest = std::max(highest, row.searchId);
    }
    ListBox_DownloadedQuestions->addTopLevelItems(items);
    // A local number is given once: never one that a listed question holds.
    NewQuestionList::NoteArchivedSearchIDs(highest);

    qint32 row = chosen.isNull() ? -1 : qint32(DownloadedRowQuestions().indexOf(chosen));
    if (first && !items.isEmpty())
        row = 0;
    if (row < 0) {
        ClearClassicView();
        ShowChosenDownloadedQuestion();
        EnablePageCommands(QuestionPage::QuesToAns);
    } else {
        // Made current, the row is chosen and shown by the list's own click.
        ListBox_DownloadedQuestions->setCurrentItem(items.at(row));
    }
    UpdateSendAnswers();
}

void TrevaMain::SetAnswerStatusInList(qint32& Index, qint32& Column,
                                      QDomElement& ActiveQuestionToAnswerNode) {
    if (QTreeWidgetItem* row = ListBox_DownloadedQuestions->topLevelItem(Index);
        row != nullptr && Column >= 0)
        row->setText(Column, Miscelleanous::GetAnswerListMark(ActiveQuestionToAnswerNode));
    UpdateSendAnswers();
}

void TrevaMain::UpdateSendAnswers() {
    // There is something to send while a listed question carries a complete draft answer that the
    // service has not accepted yet, or one on its way, which "Send answers" settles first.
    bool sendable = false;
    for (const QDomElement& question : DownloadedRowQuestions())
        if (!question.isNull() &&
            (AnswerSending::IsSendable(*this, question) || AnswerSending::IsOnItsWay(question))) {
            sendable = true;
            break;
        }
    CommandButton_SendAnswers->setEnabled(sendable);
}

// ---- Question details for the picked own questions ----

void TrevaMain::CommandButton_ViewSelectedMyQues_Click() {
    ShowSelectedItems();
}

void TrevaMain::ShowSelectedItems() {
    if (ListBox_MyQuestions->topLevelItemCount() == 0)
        return;
    const int current = ListRows::ListIndex(ListBox_MyQuestions);
    // The details show the chosen rows: with none chosen there is nothing to show, whichever row
    // is current.
    if (current < 0 || ListRows::SelectedRows(ListBox_MyQuestions).isEmpty())
        return;
    // Leaving the list and coming back ends an edit of its rows before the dialog reads them.
    if (CommandButton_ViewSelectedMyQues->isVisible())
        CommandButton_ViewSelectedMyQues->setFocus();
    else
        CommandButton_MoreMyQues->setFocus();
    ListBox_MyQuestions->setFocus();

    if (m_pageDialogs) {
        DetailsDialogMembers members;
        members.Mode = 0;
        members.SourceDOM = DOMMyQuestions;
        members.CommandButton_SendReview = false;
        m_pageDialogs->ShowQuestionDetails(members);
    }
}

// ---- Steps through the list of new questions ----

void TrevaMain::ShowFirstQuestion() {
    if (ActiveQuestionNumber < 2)
        return;
    ActiveQuestionNumber = 1;
    ShowQuestion(false);
}

void TrevaMain::ShowPreviousQuestion() {
    if (ActiveQuestionNumber < 2)
        return;
    --ActiveQuestionNumber;
    ShowQuestion(false);
}

void TrevaMain::ShowNextQuestion() {
    if (ActiveQuestionNumber >= ListBox_Questions->topLevelItemCount())
        return;
    ++ActiveQuestionNumber;
    ShowQuestion(false);
}

void TrevaMain::ShowLastQuestion() {
    if (ActiveQuestionNumber >= ListBox_Questions->topLevelItemCount())
        return;
    ActiveQuestionNumber = ListBox_Questions->topLevelItemCount();
    ShowQuestion(false);
}
