// The asking page's list of new questions at work: the details of the picked question, the
// answers the service sent for it, and moving questions into the archive of the member's own
// questions.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/PageDialogs.h"
#include "questions/NewQuestionList.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"
#include "service/StartUpArchives.h"

#include <QList>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <optional>
#include <utility>

namespace {

bool AskYes(const QString& text) {
    const int answer = MessageBoxUnicode::MsgBoxW(
        text, MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

} // namespace

void TrevaMain::ShowDetails(QTreeWidget* ListBox, const QDomDocument& SourceDOM,
                            const QDomElement& QuestionNode, QPushButton* AnswerButton) {
    // The question shown is its current row's: once that row's choice is taken away the details
    // open for nothing, whichever button or pick asks.
    if (ListRows::ChosenRow(ListBox) < 0)
        return;
    if (m_pageDialogs) {
        DetailsDialogMembers members;
        members.Mode = 99;
        members.QuestionNode = QuestionNode;
        members.SourceDOM = SourceDOM;
        members.CommandButton_Answer = AnswerButton != nullptr;
        if (AnswerButton)
            members.AnswerCaption = AnswerButton->text();
        m_pageDialogs->ShowQuestionDetails(members);
    }
    ListBox->setFocus();
}

void TrevaMain::ListBox_Questions_DblClick() {
    ShowDetails(ListBox_Questions, DOMNewQuestions, ActiveNewQuestionNode, nullptr);
}

void TrevaMain::CommandButton_DetailsAsk_Click() {
    ShowDetails(ListBox_Questions, DOMNewQuestions, ActiveNewQuestionNode, nullptr);
}

void TrevaMain::CommandButton_MoveToArchive_Click() {
    MoveToArchive();
}

void TrevaMain::MoveToArchive() {
    const QList<int> picked = ListRows::SelectedRows(ListBox_Questions);
    if (picked.isEmpty())
        return;
    if (!AskYes(TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                      QStringLiteral("MoveToArchive"))))
        return;
    // Another question is shown afterwards: the edits of the one being edited are kept or dropped
    // first, as the user chooses.
    if (!KeepQuestionEdits())
        return;
    if (QuestionEditMode)
        EndQuestionEdit();
    // Filing the typed question appended its row and chose none: the rows the user chose are the
    // ones moved.
    if (ListRows::SelectedRows(ListBox_Questions) != picked) {
        SuppressControlEvents = true;
        for (int row = 0; row < ListBox_Questions->topLevelItemCount(); ++row)
            ListBox_Questions->topLevelItem(row)->setSelected(picked.contains(row));
        SuppressControlEvents = false;
    }
    const SettingsWrites::Action writes;
    const std::optional<int> lastMoved = MoveChosenToArchive();
    // Nothing moved (a file refused it, or only the question being entered was chosen): every row
    // the member chose stays chosen, and the page shows what it showed.
    if (!lastMoved) {
        ShowChosenQuestion();
        return;
    }

    // The page shows what the list now holds, with the buttons that apply to it.
    if (ListBox_Questions->topLevelItemCount() == 0) {
        CommandButton_EnterNext_Click();
        return;
    }
    const int row = qMin(*lastMoved, ListBox_Questions->topLevelItemCount() - 1);
    SuppressControlEvents = true;
    ListRows::SetListIndex(ListBox_Questions, row);
    ListRows::SelectOnly(ListBox_Questions, row);
    SuppressControlEvents = false;
    ShowChosenQuestion();
}

std::optional<int> TrevaMain::MoveChosenToArchive() {
    SuppressControlEvents = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{SuppressControlEvents};

    // The chosen rows from the last up, each with its question.
    QList<std::pair<int, QDomElement>> chosen;
    for (int row = ListBox_Questions->topLevelItemCount() - 1; row >= 0; --row) {
        const QTreeWidgetItem* item = ListBox_Questions->topLevelItem(row);
        // The question being entered was neither searched nor sent: it stays.
        if (!ListRows::IsSelected(ListBox_Questions, row) ||
            (item->text(1).isEmpty() && item->text(2).isEmpty()))
            continue;
        // The question is filed in the archive before it leaves the list: without an archive to
        // take it, it stays where it is.
        const QDomElement listed = DOM_XML_parser::GetXMLNode(NewQuestionsNode, QStringLiteral("question.") +
                                                                                    QString::number(row + 1));
        // A question on its way stays the list's until a send or a download settled it: the archive
        // would file it without the service's id, beside the copy the service holds.
        if (listed.isNull() || MyQuestionsNode.isNull() || QuestionSending::IsOnItsWay(listed))
            continue;
        chosen.append({row, listed});
    }
    if (chosen.isEmpty())
        return std::nullopt;
    // The list's file holds the chosen questions, marked as on their way and with the numbers they
    // are filed by, before the archive's file takes them: a program that ends between the two
    // writes leaves a move that the next start finishes, never a question in both lists. A file
    // that cannot take the marks moves nothing: the questions stay the list's, chosen as they were.
    for (const auto& [row, listed] : chosen) {
        NumberForTheArchive(listed);
        ArchiveLists::MarkOnItsWayToArchive(listed, true);
    }
    if (!SaveForAction(QStringLiteral("NewQuestions.xml"), QStringLiteral("MoveNotDone"), [&chosen] {
            for (const auto& [row, listed] : chosen)
                ArchiveLists::MarkOnItsWayToArchive(listed, false);
        }))
        return std::nullopt;
    int lastPosition = -1;
    for (const auto& [row, listed] : chosen)
        lastPosition = MoveListedToArchive(row, listed);
    SaveForAction(QStringLiteral("MyQuestions.xml"));
    if (lastPosition >= 0)
        ListRows::SetListIndex(ListBox_MyQuestions, lastPosition);
    return chosen.constLast().first;
}

void TrevaMain::NumberForTheArchive(QDomElement listed) {
    // The number goes with the question into both files: the copy the list's file keeps until
    // the archive's holds it is then the archived one, and moving it again merges the two.
    if (QuestionElement::ReadField(listed, QStringLiteral("search_id")).isEmpty())
        QuestionElement::WriteField(DOMNewQuestions, listed, QStringLiteral("search_id"),
                                    QString::number(NextSearchID()));
}

int TrevaMain::MoveListedToArchive(int row, QDomElement listed) {
    // The mark is the list's file's own: the archive takes the question without it.
    ArchiveLists::MarkOnItsWayToArchive(listed, false);
    NumberForTheArchive(listed);
    // The archive stays ordered from the newest question to the oldest, and holds a question
    // the service knows once: one downloaded there already takes in what the list's copy adds,
    // and its row is shown anew. The position counts its questions only, as the list's rows do.
    const ArchiveLists::Filed filed = ArchiveLists::FileQuestion(DOMMyQuestions, MyQuestionsNode, listed);
    if (QuestionElement::ReadField(filed.Entry, QStringLiteral("search_id")).isEmpty())
        QuestionElement::WriteField(DOMMyQuestions, filed.Entry, QStringLiteral("search_id"),
                                    QuestionElement::ReadField(listed, QStringLiteral("search_id")));

    ArchiveLists::MarkOnItsWayToArchive(listed, true);
    ArchiveMove(QStringLiteral("NewQuestions.xml"), listed);
    // The question shown leaves the list: nothing may act on it as the list's any more.
    if (listed == ActiveNewQuestionNode)
        ActiveNewQuestionNode = QDomElement();
    QDomNode list = listed.parentNode();
    list.removeChild(listed);
    delete ListBox_Questions->takeTopLevelItem(row);
    // The archive's list takes a row for a question it did not hold, and shows anew the one that
    // took in the list's copy: which of its rows are chosen stays as the member left it.
    if (filed.Added) {
        DisplayXMLMyQuestions(filed.Position, 0);
    } else {
        ShowQuestionRowsAgain(filed.Entry);
        ShowQuestionViewsAgain(filed.Entry);
    }
    return filed.Position;
}

void TrevaMain::FinishMovesToArchive() {
    // An archive that did not load could take nothing: the questions stay, marked, until it does.
    if (MyQuestionsNode.isNull() || StartUpArchives::Held(QStringLiteral("MyQuestions.xml")))
        return;
    const QList<QDomElement> listed = ArchiveLists::Questions(NewQuestionsNode);
    int lastPosition = -1;
    for (qsizetype row = listed.size() - 1; row >= 0; --row)
        if (ArchiveLists::OnItsWayToArchive(listed[row]))
            lastPosition = MoveListedToArchive(int(row), listed[row]);
    if (lastPosition < 0)
        return;
    // The list's file holds them marked already.
    SaveDOM(DOMMyQuestions, QStringLiteral("MyQuestions.xml"));
    ListRows::SetListIndex(ListBox_MyQuestions, lastPosition);
}
