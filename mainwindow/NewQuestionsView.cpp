// The asking page's list of new questions and the view of a question of it: showing a question
// read-only or in the entry controls, the list buttons, filing the entry question, the duplicate
// check, and deleting questions.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/SearchResultLists.h"
#include "questions/NewQuestionList.h"
#include "service/QuestionElement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QString::fromLatin1(key));
}

QString QuestionPath(qint32 number) {
    return QStringLiteral("question.") + QString::number(number);
}

// Asks a Yes/No/Cancel question; the answer is kept as the last message answer.
bool AskYes(const QString& text) {
    const int answer = MessageBoxUnicode::MsgBoxW(
        text, MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

// A row shows its question as stored: the term (which an add-in or a copy may have brought, within
// the bounds of a line) and the marks of its search and of its sending.
void ShowNewQuestionRow(QTreeWidgetItem* row, const QDomElement& question) {
    row->setText(0, ShownText::FieldLine(QuestionElement::ReadText(question, "term", question)));
    row->setText(1, NewQuestionList::SearchMark(question));
    row->setText(2, NewQuestionList::ServiceMark(question));
}

} // namespace

// ---- The list of new questions ----

void TrevaMain::DisplayXMLNewQuestions() {
    if (NewQuestionsNode.isNull())
        return;
    qint32 highest = 0;
    for (QDomElement question = NewQuestionsNode.firstChildElement(QStringLiteral("question"));
         !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
        ShowNewQuestionRow(new QTreeWidgetItem(ListBox_Questions), question);
        highest =
            std::max(highest, QuestionElement::ReadField(question, QStringLiteral("search_id")).toInt());
    }
    // A local number is given once: never one that a listed question holds.
    NewQuestionList::NoteArchivedSearchIDs(highest);
}

bool TrevaMain::ListBox_Questions_Pick(int row) {
    // The row shown picked again at once, while it is chosen, opens its details: a press that
    // chooses it anew after its choice was taken away is a first pick. Only the user's clicks
    // count: the window's own refreshes of the list pick nothing. The clock only runs forwards: a
    // pick across midnight is as slow as it was.
    const qint64 now = TestHooks.PickClock();
    const bool quick = row >= 0 && row == LastQuestionsIndex &&
                       row == ListRows::ChosenRow(ListBox_Questions) && LastQuestionsChangeTime &&
                       now - *LastQuestionsChangeTime >= 0 && now - *LastQuestionsChangeTime < 200;
    LastQuestionsChangeTime = now;
    if (quick)
        ShowDetails(ListBox_Questions, DOMNewQuestions, ActiveNewQuestionNode, nullptr);
    return quick;
}

void TrevaMain::ListBox_Questions_Change() {
    if (SuppressControlEvents)
        return;
    const int row = ListRows::ListIndex(ListBox_Questions);
    if (SuppressListChange || ListBox_Questions->topLevelItemCount() == 0 || row < 0)
        return;
    const QList<int> picked = ListRows::SelectedRows(ListBox_Questions);
    if (!KeepQuestionEdits()) {
        // The user goes on with the entry: the pick is undone, and the edited question's row, or
        // in the entry of a new question none, is the chosen one again.
        const int kept = QuestionEditMode ? EditedRow() : -1;
        SuppressControlEvents = true;
        ListRows::SelectOnly(ListBox_Questions, kept);
        ListRows::SetListIndex(ListBox_Questions, kept);
        SuppressControlEvents = false;
        ActivateButtons();
        return;
    }
    if (QuestionEditMode)
        EndQuestionEdit();
    // Filing the typed question appended its row and chose none: the rows picked are chosen again.
    if (ListRows::SelectedRows(ListBox_Questions) != picked) {
        SuppressControlEvents = true;
        for (int i = 0; i < ListBox_Questions->topLevelItemCount(); ++i)
            ListBox_Questions->topLevelItem(i)->setSelected(picked.contains(i));
        ListRows::SetListIndex(ListBox_Questions, row);
        SuppressControlEvents = false;
    }
    Frame_Question->setTitle(OwnText("Frame_QuestionDetails"));
    ActiveQuestionNumber = row + 1;
    ShowQuestion(false);
    LastQuestionsIndex = row;
    ListBox_Questions->setFocus();
}

void TrevaMain::ShowChosenQuestion() {
    // The rows the window acted on are the chosen ones: the page shows one of them, not a current
    // row whose choice the user took away before.
    int row = ListRows::ChosenRow(ListBox_Questions);
    if (const QList<int> chosen = ListRows::SelectedRows(ListBox_Questions); row < 0 && !chosen.isEmpty()) {
        row = chosen.first();
        SuppressControlEvents = true;
        ListRows::SetListIndex(ListBox_Questions, row);
        SuppressControlEvents = false;
    }
    ListBox_Questions_Change();
    // Whatever the page could show, its buttons offer what applies to the rows chosen.
    ActivateButtons();
}

void TrevaMain::CommandButton_AddToList_Click() {
    if (!QuestionCompleteSearch(1, true))
        return;
    // The same term and languages are not listed twice: the list's search would refuse both.
    if (QuestionExists(NewQuestionEnteredNode) != 0)
        return;
    AddQuestionToList();
    CommandButton_EnterNext_Click();
}

// ---- Showing a question ----

void TrevaMain::ShowQuestion(bool EditMode) {
    QDomElement question;
    if (EditMode && QuestionEditMode) {
        if (EditedRow() < 0)
            return;
        question = EditedQuestion;
        ActiveNewQuestionNode = question;
    } else if (!EditMode) {
        // The view never takes the place of the user's unsettled entry: the edits of a listed
        // question or a typed one are kept or dropped first, as the user chooses.
        if (QuestionEditMode || HoldsUnfiledQuestion())
            return;
        if (ActiveQuestionNumber < 1 || ActiveQuestionNumber > ListBox_Questions->topLevelItemCount())
            return;
        question = DOM_XML_parser::GetXMLNode(NewQuestionsNode, QuestionPath(ActiveQuestionNumber));
        if (question.isNull()) {
            // A row whose question has gone from the archive goes from the list as well, and the
            // page shows the row that takes its place: nothing shown stands for the question gone.
            const int gone = ActiveQuestionNumber;
            DeleteQuestion(ActiveQuestionNumber, false);
            const int row =
                NewQuestionList::RowAfterDeletion(gone - 1, ListBox_Questions->topLevelItemCount());
            if (row >= 0) {
                SuppressControlEvents = true;
                ListRows::SelectOnly(ListBox_Questions, row);
                ListRows::SetListIndex(ListBox_Questions, row);
                SuppressControlEvents = false;
                ShowChosenQuestion();
            }
            return;
        }
        ActiveNewQuestionNode = question;
    } else {
        question = NewQuestionEnteredNode;
    }

    QString sourceLang;
    QString targetLang;
    if (EditMode) {
        SuppressListChange = true;
        ShowQuestionInEntryControls(question, sourceLang, targetLang);
    } else {
        ShowQuestionInDisplayControls(question);
    }
    ShowQuestionResultsAsk(question, sourceLang, targetLang);
}

void TrevaMain::FillQuestionResultsAsk(const QDomElement& question, const QString& SourceLang,
                                       const QString& TargetLang) {
    DrawPage(QuestionPage::Ask, question, [&] {
        FillAnswerListAsk(question, SourceLang, TargetLang);
        SetSearchResultNodes(question);
        FillSearchResultListsAsk(question);
        EnableSearchResultControlsAsk();
    });
}

void TrevaMain::ShowQuestionResultsAsk(const QDomElement& question, const QString& SourceLang,
                                       const QString& TargetLang) {
    FillQuestionResultsAsk(question, SourceLang, TargetLang);
    ActivateButtons();
    SuppressListChange = false;

    Frame_Question->setFocus();
    ComboBox_Level->setFocus();
}

void TrevaMain::ShowAskingPageAgain(int previousLanguage) {
    // A chosen row is the listed question shown, or edited in the entry controls; without one the
    // page shows the question being entered.
    const bool listed = ListRows::ListIndex(ListBox_Questions) >= 0 && !HoldsUnfiledQuestion();
    if (listed)
        Frame_Question->setTitle(OwnText("Frame_QuestionDetails"));
    if (listed && !QuestionEditMode) {
        ShowQuestion(false);
    } else if (QuestionEditMode && EditedRow() >= 0) {
        // The entry controls hold the user's edits of the listed question, not yet saved: loading
        // the stored question again would lose them.
        ShowEntryPromptsAgain(previousLanguage);
        SuppressListChange = true;
        ShowQuestionResultsAsk(EditedQuestion,
                               QuestionElement::ReadField(EditedQuestion, QStringLiteral("source_lang")),
                               QuestionElement::ReadField(EditedQuestion, QStringLiteral("target_lang")));
    } else if (!NewQuestionEnteredNode.isNull()) {
        ShowQuestion(true);
    }
}

void TrevaMain::ShowQuestionInDisplayControls(const QDomElement& question) {
    Image_Treva->hide();
    TextBox_Help->hide();
    for (QWidget* view :
         std::initializer_list<QWidget*>{MultiPage_ResultsAsk, TextBox_InfoNewQues, TextBox_QuestionNewQues,
                                         CommandButton_DetailsAsk, CommandButton_InternetNewQues})
        view->show();
    for (QPushButton* button : {CommandButton_AddToList, CommandButton_SendQuestionsSingle,
                                CommandButton_SearchSingle, CommandButton_QuickSearchSingle})
        button->setEnabled(false);

    // The shown question's own row tells whether it was sent: a question the service knows can no
    // longer be edited.
    const QTreeWidgetItem* row = ListBox_Questions->topLevelItem(ActiveQuestionNumber - 1);
    const bool sent = row && !row->text(2).isEmpty();
    CommandButton_SearchSingle->setVisible(sent);
    CommandButton_QuickSearchSingle->setVisible(sent);
    CommandButton_AddToList->setVisible(sent);
    CommandButton_EditQuestion->setVisible(!sent);
    CommandButton_SaveChanges->setVisible(!sent);
    CommandButton_SaveChanges->setEnabled(false);

    BuildQuestionRichTextAsk(question);
}

void TrevaMain::ActivateButtons() {
    QList<NewQuestionList::SelectedRow> selected;
    for (const int chosen : ListRows::SelectedRows(ListBox_Questions)) {
        const QTreeWidgetItem* row = ListBox_Questions->topLevelItem(chosen);
        const QString service = row->text(2);
        const bool onItsWay = service == QLatin1String("T?");
        selected.append(
            {!row->text(0).isEmpty(), !row->text(1).isEmpty(), !service.isEmpty() && !onItsWay, onItsWay});
    }
    const NewQuestionList::ListButtons buttons = NewQuestionList::ListButtonStates(selected);
    CommandButton_Search->setEnabled(buttons.search);
    CommandButton_QuickSearch->setEnabled(buttons.search);
    if (buttons.showSend)
        CommandButton_SendQuestions->setVisible(*buttons.showSend);
    CommandButton_SendQuestions->setEnabled(buttons.send);
    if (buttons.showUpdateAnswers)
        CommandButton_UpdateAnswers->setVisible(*buttons.showUpdateAnswers);
    CommandButton_UpdateAnswers->setEnabled(buttons.updateAnswers);
    CommandButton_MoveToArchive->setEnabled(buttons.moveToArchive);
    CommandButton_DeleteRequest->setEnabled(buttons.deleteRequest);
    EnableChosenRowCommandsAsk();
}

void TrevaMain::EnableChosenRowCommandsAsk() {
    const int chosen = ListRows::ChosenRow(ListBox_Questions);
    CommandButton_DetailsAsk->setEnabled(chosen >= 0);
    CommandButton_EditQuestion->setEnabled(chosen >= 0 && chosen == ShownQuestionRow());
    EnablePageCommands(QuestionPage::Ask);
}

int TrevaMain::ShownQuestionRow() const {
    return int(ArchiveLists::Questions(NewQuestionsNode).indexOf(ActiveNewQuestionNode));
}

// ---- Deleting questions ----

void TrevaMain::CommandButton_DeleteRequest_Click() {
    DeleteSelectedRequests();
}

void TrevaMain::DeleteSelectedRequests() {
    // The Delete key asks as the button does, and only for rows chosen.
    if (ListRows::SelectedRows(ListBox_Questions).isEmpty() || !AskYes(OwnText("DeleteSelectedItems")))
        return;

    // From the last row up: removing a row leaves the numbers of the rows above it as they were.
    // A list out of step with its file stops the deleting, and the page shows what is left.
    int lowestRemoved = -1;
    for (int i = ListBox_Questions->topLevelItemCount() - 1; i >= 0; --i) {
        if (!ListRows::IsSelected(ListBox_Questions, i))
            continue;
        if (DOM_XML_parser::GetXMLNode(NewQuestionsNode, QuestionPath(i + 1)).isNull())
            break;
        lowestRemoved = i;
        qint32 number = i + 1;
        DeleteQuestion(number, false);
    }

    if (lowestRemoved >= 0) {
        // The member's deletion: a file that cannot take it is told every time.
        ArchiveChangedByAction(QStringLiteral("NewQuestions.xml"));
        const int row =
            NewQuestionList::RowAfterDeletion(lowestRemoved, ListBox_Questions->topLevelItemCount());
        SuppressControlEvents = true;
        ListRows::SelectOnly(ListBox_Questions, row);
        ListRows::SetListIndex(ListBox_Questions, row);
        SuppressControlEvents = false;
    }
    ShowChosenQuestion();
}

void TrevaMain::DeleteQuestion(qint32& QuestionID, bool Sendemodus) {
    SuppressControlEvents = true;
    const int rows = ListBox_Questions->topLevelItemCount();
    if (rows > 1) {
        if (QuestionID == rows) {
            SuppressListChange = true;
            delete ListBox_Questions->takeTopLevelItem(QuestionID - 1);
            SuppressListChange = false;
            DOM_XML_parser::RemoveXMLNode(NewQuestionsNode, QuestionPath(QuestionID));
            if (!Sendemodus)
                --QuestionID;
        } else {
            delete ListBox_Questions->takeTopLevelItem(QuestionID - 1);
            DOM_XML_parser::RemoveXMLNode(NewQuestionsNode, QuestionPath(QuestionID));
        }
    } else {
        while (!DOM_XML_parser::RemoveXMLNode(NewQuestionsNode, QStringLiteral("question")).isNull()) {
        }
        ListBox_Questions->clear();
        QuestionID = 0;
        CommandButton_EnterNext_Click();
    }
    SuppressControlEvents = false;
    // Each deletion is reported as it is made, whoever makes it: a deleting that ends early, at a
    // list out of step with its file, has what it deleted saved all the same.
    ArchiveChanged(QStringLiteral("NewQuestions.xml"));
}

// ---- Duplicates, serial numbers and filing ----

quint8 TrevaMain::QuestionExists(const QDomElement& ActiveQuestionNode) {
    const NewQuestionList::QuestionKey key = NewQuestionList::KeyOf(ActiveQuestionNode);

    // A question is compared with the others, never with itself: neither with its own element nor
    // with an entry that is the same question by its identifier (a listed question that a move cut
    // short between its writes is in the archive too, a sent one that "Download my questions"
    // brought back is, and so is the copy of a question being edited).
    const auto itself = [&ActiveQuestionNode](const QList<QDomElement>& entries, int position) {
        return position < entries.size() &&
               (entries[position] == ActiveQuestionNode ||
                ArchiveLists::SameQuestion(entries[position], ActiveQuestionNode));
    };

    // The question being edited is itself a row of the list; selected rows are the questions
    // about to be searched. A listed question is never its own twin, whether its row is selected
    // or not: the shown one may have been deselected while another row stays selected.
    if (!QuestionEditMode) {
        const QList<QDomElement> listed = ArchiveLists::Questions(NewQuestionsNode);
        const NewQuestionList::Duplicate found =
            NewQuestionList::FindDuplicate(NewQuestionsNode, key, [this, &itself, &listed](int row) {
                return itself(listed, row) || ListRows::IsSelected(ListBox_Questions, row);
            });
        if (found.kind != 0) {
            if (AskYes(OwnText("ViewSameQuestion"))) {
                const QDomElement twin =
                    DOM_XML_parser::GetXMLNode(NewQuestionsNode, QuestionPath(found.position + 1));
                // The member chose the listed question over the one he typed. One that only repeats
                // it goes without another question; one that says more is added beside it or
                // dropped as he chooses, and his Cancel keeps it in the entry.
                if (ActiveQuestionNode == NewQuestionEnteredNode) {
                    if (!HoldsUnfiledQuestion() || !NewQuestionList::SaysMoreThan(ActiveQuestionNode, twin))
                        MakeEntryQuestion();
                    else if (!KeepEnteredQuestion(false, EnteredQuestionFileable()))
                        return found.kind;
                }
                // Filing the typed question added a row: the twin is found by itself.
                const int row = int(ArchiveLists::Questions(NewQuestionsNode).indexOf(twin));
                MultiPage1->setCurrentIndex(0);
                SuppressControlEvents = true;
                ListRows::SetListIndex(ListBox_Questions, row);
                ListRows::SelectOnly(ListBox_Questions, row);
                SuppressControlEvents = false;
                ListBox_Questions_Change();
            }
            return found.kind;
        }
    }

    struct Archive {
        const QDomElement& body;
        QTreeWidget* list;
        int page;
        void (TrevaMain::*click)();
    };
    const Archive archives[] = {
        {MyQuestionsNode, ListBox_MyQuestions, 0, &TrevaMain::ListBox_MyQuestions_Click},
        {MyAnswersNode, ListBox_MyAnswers, 1, &TrevaMain::ListBox_MyAnswers_Click},
    };
    for (const Archive& archive : archives) {
        const QList<QDomElement> entries = ArchiveLists::Questions(archive.body);
        const NewQuestionList::Duplicate found = NewQuestionList::FindDuplicate(
            archive.body, key, [&itself, &entries](int position) { return itself(entries, position); });
        if (found.kind == 0)
            continue;
        if (AskYes(OwnText("ViewSameQuestionArchive"))) {
            MultiPage1->setCurrentIndex(2);
            MultiPage_MyHistory->setCurrentIndex(archive.page);
            // The archive's rows stand for its questions in order: the twin's row is at its place.
            // Its identifier would not do, as a local serial number and a service id may be the
            // same number.
            const int row = found.position < archive.list->topLevelItemCount() ? found.position : -1;
            ListRows::SelectOnly(archive.list, row);
            if (row >= 0) {
                ListRows::SetListIndex(archive.list, row);
                (this->*archive.click)();
            }
        }
        return found.kind;
    }
    return 0;
}

qint32 TrevaMain::NextSearchID() {
    return NewQuestionList::NextSearchID();
}

void TrevaMain::AddQuestionToList() {
    // Without an entry question or an archive to take it, the list stays in step with the archive.
    if (NewQuestionsNode.isNull() ||
        DOM_XML_parser::GetXMLNode(DOMNewQuestionsEntered.documentElement(), QStringLiteral("body/question"))
            .isNull())
        return;

    SuppressControlEvents = true;
    const QDomElement entered = DOM_XML_parser::RemoveXMLNode(DOMNewQuestionsEntered.documentElement(),
                                                              QStringLiteral("body/question"));
    const QDomElement listed = DOM_XML_parser::SetXMLNodeObject(DOMNewQuestions, NewQuestionsNode,
                                                                QStringLiteral("question"), 0, entered, 1);
    if (QuestionElement::ReadField(listed, QStringLiteral("search_id")).isEmpty())
        DOM_XML_parser::SetXMLValue(DOMNewQuestions, listed, QStringLiteral("search_id"),
                                    DOM_XML_parser::WriteAttribute, QString::number(NextSearchID()));
    ShowNewQuestionRow(new QTreeWidgetItem(ListBox_Questions), listed);
    ListRows::SetListIndex(ListBox_Questions, -1);
    ListBox_Questions->clearSelection();
    ActiveQuestionNumber = ListBox_Questions->topLevelItemCount();
    SuppressControlEvents = false;
    ArchiveChanged(QStringLiteral("NewQuestions.xml"));
}

// ---- Views that other parts of the window fill ----

// The four result lists of the asking page and their pages.
void TrevaMain::FillSearchResultListsAsk(const QDomElement& question) {
    Miscelleanous::FillSearchResultLists(
        QuestionElement::ReadText(question, QStringLiteral("term"), question), TrevaSearchResultsNode,
        InternetTranslationResultsNode, InternetSearchResultsNode, ListBox_Treva, ListBox_Internet,
        ListBox_ResultLinks, ListBox_ResultEngines);
}

void TrevaMain::EnableSearchResultControlsAsk() {
    Miscelleanous::EnableSearchResultControls(
        MultiPage_ResultsAsk, MultiPage_SearchResultsNewQues, MultiPage_InternetSearchResults,
        ListBox_AnswersAsk, ListBox_Treva, ListBox_Internet, ListBox_ResultLinks, ListBox_ResultEngines);
}
