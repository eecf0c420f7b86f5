// The answering page at work: the downloaded question of the picked row in either view, the
// classic view's answers and reviews, answering, deleting and clearing downloaded questions,
// and switching the page's view.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/QuestionMatching.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/PageDialogs.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerLayout.h"
#include "presentation/AnswerLists.h"
#include "presentation/CodeLabels.h"
#include "presentation/ContentViewer.h"
#include "presentation/QuestionRendering.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QString::fromLatin1(key));
}

// `defaultButton` is MessageBoxUnicode's default button flag; Yes when none is given.
bool AskYes(const QString& text, int defaultButton = 0) {
    const int answer = MessageBoxUnicode::MsgBoxW(
        text, MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question | defaultButton,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

// The confirmation of a deletion for the draft answer's mark; none for a question not answered.
const char* DeleteConfirmationKey(const QString& mark) {
    if (mark == QLatin1String("+"))
        return "DeleteCompleteAnswer";
    if (mark == QLatin1String("~"))
        return "DeleteAnswer";
    if (mark == QLatin1String(".."))
        return "DeletePartlyAnswered";
    return nullptr;
}

// The downloaded question holds an answer the service accepted that the archive of answered
// questions does not hold: a file from before the accepted questions left the downloaded ones
// at once, one whose archive of answers was set aside, or one whose file could not take the mark.
// The archive may hold the question with his other answers only.
bool AcceptedUnfiled(const QDomElement& question, const QDomNode& myAnswers) {
    return AnswerSending::IsAccepted(question) && !AnswerSending::AcceptedAnswerFiled(question, myAnswers);
}

// Whether the question holds an answer of the member's that is in no other archive: a draft with
// anything entered that was not sent, or an accepted one that the archive of answered questions
// does not hold. One on its way is asked for in words of its own.
bool HoldsUnfiledAnswer(const QDomElement& question, const QDomNode& myAnswers) {
    if (AnswerSending::IsOnItsWay(question))
        return false;
    return AnswerSending::IsAccepted(question) ? AcceptedUnfiled(question, myAnswers)
                                               : !Miscelleanous::GetAnswerDraftStatus(question).isEmpty();
}

int UnfiledAnswers(const QList<QDomElement>& questions, const QDomNode& myAnswers) {
    return int(std::count_if(questions.begin(), questions.end(), [&](const QDomElement& question) {
        return !question.isNull() && HoldsUnfiledAnswer(question, myAnswers);
    }));
}

// The answers on their way among the questions, which may be at the service already and are filed
// with the member's answers only from their questions.
int AnswersOnTheirWay(const QList<QDomElement>& questions) {
    return int(std::count_if(questions.begin(), questions.end(), [](const QDomElement& question) {
        return !question.isNull() && AnswerSending::IsOnItsWay(question);
    }));
}

} // namespace

// ---- Showing the question of a row ----

void TrevaMain::ListBox_DownloadedQuestions_Click() {
    qint32 row = ListRows::ChosenRow(ListBox_DownloadedQuestions);
    if (ListBox_DownloadedQuestions->topLevelItemCount() == 0 || row < 0)
        return;
    ShowDownloadedQuestion(row);
    ListBox_DownloadedQuestions->setFocus();
}

void TrevaMain::ShowChosenDownloadedQuestion() {
    // A current row whose choice was taken away is shown by neither view.
    qint32 row = ListRows::ChosenRow(ListBox_DownloadedQuestions);
    if (row >= 0 || !ActiveQuestionToAnswerNode.isNull())
        ShowDownloadedQuestion(row);
}

QList<QDomElement> TrevaMain::DownloadedRowQuestions() const {
    // Column 4 holds the question's id; rows of a repeated id stand for its questions in turn.
    return QuestionMatching::RowQuestions(ListBox_DownloadedQuestions, 4, QuestionsToAnswerNode);
}

QDomElement TrevaMain::DownloadedQuestionOfRow(int row) {
    return DownloadedRowQuestions().value(row);
}

void TrevaMain::ShowDownloadedQuestion(qint32& Index) {
    ActiveQuestionToAnswerNode = QDomElement();
    // An index that is no row shows no question: the page empties.
    const QTreeWidgetItem* row = ListBox_DownloadedQuestions->topLevelItem(Index);
    if (row)
        ActiveQuestionToAnswerNode = DownloadedQuestionOfRow(Index);
    ShowDownloadedQuestionInView();
}

void TrevaMain::ShowDownloadedQuestionInView() {
    if (QuestionsToAnswerViewMode == 0) {
        ShowQuestionOnPage(QuestionPage::QuesToAns);
        return;
    }
    // The classic view: the question in separate fields, its answers listed; choosing the answer
    // row chooses the answer and its reviews anew.
    DrawPage(QuestionPage::QuesToAns, ActiveQuestionToAnswerNode, [this] {
        ActiveAnswerNode = QDomElement();
        VotesNode = QDomElement();
        ActiveVoteNode = QDomElement();
        QString sourceLang;
        QString targetLang;
        Miscelleanous::ShowQuestionDetails(*this, this, true, ActiveQuestionToAnswerNode, AnswerNodes,
                                           sourceLang, targetLang, false, false, nullptr);
    });
    EnablePageCommands(QuestionPage::QuesToAns);
}

// ---- The classic view's reviews and references ----

void TrevaMain::ListBox_Votes_Click() {
    const int row = ListRows::ListIndex(ListBox_Votes);
    if (ListBox_Votes->topLevelItemCount() == 0 || row < 0)
        return;
    const QString sourceLang =
        QuestionElement::ReadField(ActiveQuestionToAnswerNode, QStringLiteral("source_lang"));
    const QString targetLang =
        QuestionElement::ReadField(ActiveQuestionToAnswerNode, QStringLiteral("target_lang"));
    ActiveVoteNode = VoteNodes.value(row);
    Miscelleanous::ShowVoteDetails(this, ActiveVoteNode, sourceLang, targetLang);
    EnablePageCommands(QuestionPage::QuesToAns);
    ListBox_Votes->setFocus();
}

void TrevaMain::CommandButton_ViewRef1_Click() {
    if (OpensPartOf(QuestionPage::QuesToAns, ActiveAnswerNode))
        Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References1));
}

void TrevaMain::CommandButton_ViewRef2_Click() {
    if (OpensPartOf(QuestionPage::QuesToAns, ActiveAnswerNode))
        Miscelleanous::OpenReferenceLink(ShownText::WholeText(TextBox_References2));
}

// ---- Answering ----

void TrevaMain::CommandButton_Answer_Click() {
    // The question answered is the chosen one: a current row whose choice was taken away is none.
    if (ListRows::ChosenRow(ListBox_DownloadedQuestions) < 0)
        return;
    CommandButton_Answer->setFocus();
    if (m_pageDialogs)
        m_pageDialogs->ShowAnswerQuestion();
}

// ---- Deleting and clearing ----

void TrevaMain::CommandButton_Delete_Click() {
    // The row chosen goes: a current row whose choice was taken away is none.
    const int row = ListRows::ChosenRow(ListBox_DownloadedQuestions);
    if (row >= 0)
        DeleteDownloadedQuestion(row, false);
}

void TrevaMain::DeleteDownloadedQuestion(qint32 Index, bool NoConfirm) {
    QTreeWidget* list = ListBox_DownloadedQuestions;
    if (list->topLevelItemCount() == 0 || Index < 0 || Index >= list->topLevelItemCount())
        return;
    // The row's own question goes, found among the questions alone: text and comments between
    // them change nothing. It is the one asked about.
    const QDomElement question = DownloadedQuestionOfRow(Index);
    if (!NoConfirm) {
        // An accepted answer in no other archive is asked for, as clearing the list asks for it,
        // and an answer on its way, which may be at the service already, in words of its own.
        // Each of these answers is in no other file: Return keeps it.
        const char* key = AnswerSending::IsOnItsWay(question) ? "DeleteAnswerOnItsWay"
                          : AcceptedUnfiled(question, MyAnswersNode)
                              ? "DeleteUnfiledAnswer"
                              : DeleteConfirmationKey(Miscelleanous::GetAnswerDraftStatus(question));
        if (key && !AskYes(OwnText(key), MessageBoxUnicode::DefaultButton2))
            return;
    }

    const bool shown = !question.isNull() && question == ActiveQuestionToAnswerNode;
    if (!question.isNull())
        QuestionsToAnswerNode.removeChild(question);
    {
        const QSignalBlocker quiet(list->selectionModel());
        delete list->takeTopLevelItem(Index);
    }
    UpdateSendAnswers();
    // A removal without asking is part of an operation that saves the file itself.
    if (!NoConfirm)
        ArchiveChangedByAction(QStringLiteral("QuestionsToAnswer.xml"));

    if (list->topLevelItemCount() == 0) {
        ShowNoDownloadedQuestion();
        return;
    }
    // The page shows the question now standing in the deleted one's place, or the last. A
    // question removed without asking (sent, cleared) hands its place to none: the member chose
    // no other row, so none is chosen, and the page shows no question instead of the one gone.
    if (!NoConfirm) {
        ListRows::MakeCurrentAnew(list, qMin(Index, list->topLevelItemCount() - 1));
    } else if (shown) {
        {
            const QSignalBlocker quiet(list->selectionModel());
            list->clearSelection();
        }
        ListRows::SetListIndex(list, -1);
        qint32 none = -1;
        ShowDownloadedQuestion(none);
    }
}

void TrevaMain::CommandButton_ClearAll_Click() {
    if (ListBox_DownloadedQuestions->topLevelItemCount() > 0 && m_pageDialogs)
        m_pageDialogs->ShowClearDownloadedQues(0);
}

void TrevaMain::ClearDownloadedQuestionsList(quint8 Mode, bool Unanswered, bool PartlyAnswered) {
    if (Mode == 0 || QuestionsToAnswerNode.isNull())
        return;
    if (Mode == 1) {
        // Deleting one question asks by its draft; the whole list asks by the answers it alone
        // holds.
        const int drafts = UnfiledAnswers(ArchiveLists::Questions(QuestionsToAnswerNode), MyAnswersNode);
        const QString prompt =
            OwnText("ClearAllDrafts").replace(QLatin1String("{v1}"), QString::number(drafts));
        // Yes drops answers the member has sent nowhere: Return keeps them.
        if (drafts > 0 && !AskYes(prompt, MessageBoxUnicode::DefaultButton2))
            return;
        const int onTheirWay = AnswersOnTheirWay(ArchiveLists::Questions(QuestionsToAnswerNode));
        if (onTheirWay > 0 &&
            !AskYes(
                OwnText("ClearAnswersOnTheirWay").replace(QLatin1String("{v1}"), QString::number(onTheirWay)),
                MessageBoxUnicode::DefaultButton2))
            return;
        for (const QDomElement& question : ArchiveLists::Questions(QuestionsToAnswerNode))
            QuestionsToAnswerNode.removeChild(question);
        ShowNoDownloadedQuestion();
    } else {
        // Each row by its own question: of two that share an id, only the chosen one goes.
        QList<int> cleared;
        QList<QDomElement> questions;
        const QList<QDomElement> ofRows = DownloadedRowQuestions();
        // By the row's mark: an answer on its way or accepted is never one of the kinds.
        for (int row = 0; row < int(ofRows.size()); ++row)
            if (!ofRows.at(row).isNull() &&
                ArchiveLists::ChosenForClearing(Miscelleanous::GetAnswerListMark(ofRows.at(row)), Unanswered,
                                                PartlyAnswered)) {
                cleared.prepend(row);
                questions.append(ofRows.at(row));
            }
        // Partly answered questions hold drafts that were never sent: asked for as clearing the
        // whole list asks, and Return keeps them.
        const int drafts = UnfiledAnswers(questions, MyAnswersNode);
        const QString prompt =
            OwnText("ClearSelectedDrafts").replace(QLatin1String("{v1}"), QString::number(drafts));
        if (drafts > 0 && !AskYes(prompt, MessageBoxUnicode::DefaultButton2))
            return;
        // The question chosen stays chosen where it stays listed; none takes its place.
        for (const int row : cleared)
            DeleteDownloadedQuestion(row, true);
    }
    SaveForAction(QStringLiteral("QuestionsToAnswer.xml"));
}

// Both views empty, the list too: nothing of a removed question stays on the page, neither its
// text nor its answers nor a link that would still act on it.
void TrevaMain::ShowNoDownloadedQuestion() {
    ActiveQuestionToAnswerNode = QDomElement();
    ActiveAnswerNodeQuesToAns = QDomElement();
    ActiveAnswerNode = QDomElement();
    VotesNode = QDomElement();
    ActiveVoteNode = QDomElement();
    ClearList();
    ShowQuestionOnPage(QuestionPage::QuesToAns);
}

void TrevaMain::ClearList() {
    ClearClassicView();
    {
        const QSignalBlocker quiet(ListBox_DownloadedQuestions->selectionModel());
        ListBox_DownloadedQuestions->clear();
    }
    UpdateSendAnswers();
}

void TrevaMain::ClearClassicView() {
    for (QLineEdit* field :
         {TextBox_TimeAsked, TextBox_Term, TextBox_Info, TextBox_SourceLang, TextBox_TargetLang})
        field->clear();
    TextBox_Context->clear();
    ListBox_Answers->clear();
    AnswerNodes.clear();
    Miscelleanous::ClearAnswerDetails(this, true);
    Miscelleanous::ArrangeAnswerDetailControls(QString(), ClassicAnswerControls(), WindowScale(), true, true);
}

// ---- The two views ----

void TrevaMain::CommandButton_ToggleViewQuesToAns_Click() {
    QuestionsToAnswerViewMode = QuestionsToAnswerViewMode == 0 ? 1 : 0;
    SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"),
                                                QStringLiteral("QuestionsToAnswerView"),
                                                QString::number(QuestionsToAnswerViewMode)));
    SetViewQuesToAns();
}

void TrevaMain::SetViewQuesToAns() {
    ArrangeViewQuesToAns();
    // The chosen question is rendered for the view.
    ShowChosenDownloadedQuestion();
}

void TrevaMain::ArrangeViewQuesToAns() {
    // Design tops of the answer and glossary frames in each view, in points.
    constexpr double ClassicTop = 96;
    constexpr double CompactGlossaryTop = 141;
    const FormDesign design(this);
    const double scale = HeightScale();
    if (QuestionsToAnswerViewMode != 0) {
        Frame_Answer->move(Frame_Answer->x(), design.Pixels(ClassicTop * scale));
        Frame_Glossary->move(Frame_Glossary->x(), design.Pixels(ClassicTop * scale));
        Frame_QuestionQuesToAns->hide();
        MultiPage_ResultsQuesToAns->hide();
        Frame_Question2->show();
        Frame_Answer->show();
        Frame_Question2->move(Frame_QuestionQuesToAns->x(), Frame_Question2->y());
        Frame_Answer->move(Frame_Question2->x(), Frame_Answer->y());
        // The answer frame makes room for the shown question's glossary entry.
        Miscelleanous::ArrangeAnswerDetailControls(Miscelleanous::GlossaryLine(ActiveQuestionToAnswerNode),
                                                   ClassicAnswerControls(), WindowScale(), true, true);
    } else {
        Frame_Glossary->move(Frame_Glossary->x(), design.Pixels(CompactGlossaryTop * scale));
        Frame_QuestionQuesToAns->show();
        MultiPage_ResultsQuesToAns->show();
        Frame_Question2->hide();
        Frame_Answer->hide();
        ShowGlossaryFrame(QuestionPage::QuesToAns);
    }
}
