// The archive lists and the history page's two inner pages, My questions and My answers: their
// rows, the entry of the current row, the two views of each page, deleting entries and opening
// the selected ones in the details dialog.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/QuestionMatching.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/PageDialogs.h"
#include "mainwindow/QuestionsToAnswerRows.h"
#include "mainwindow/WindowDesign.h"
#include "platform/SessionSignals.h"
#include "questions/NewQuestionList.h"
#include "service/Constants.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <utility>

// The members and controls in which the two inner pages differ.
struct TrevaMain::HistoryPageParts {
    QTreeWidget* List;
    QDomDocument& Document;
    QDomElement& Body;
    QDomElement& Active;
    qint32& ViewMode;
    const char* ViewSetting;
    QPushButton* ViewSelected;
    // What the detail view shows beside the list; its glossary frame shows only with an entry.
    QList<QWidget*> Details;
    QuestionPage Page;
};

TrevaMain::HistoryPageParts TrevaMain::MyQuestionsParts() {
    return {ListBox_MyQuestions,
            DOMMyQuestions,
            MyQuestionsNode,
            ActiveMyQuestionNode,
            MyQuestionsViewMode,
            "MyQuestionsView",
            CommandButton_ViewSelectedMyQues,
            {Frame_QuestionMyQues, MultiPage_ResultsMyQues},
            QuestionPage::MyQues};
}

TrevaMain::HistoryPageParts TrevaMain::MyAnswersParts() {
    return {ListBox_MyAnswers,
            DOMMyAnswers,
            MyAnswersNode,
            ActiveMyAnswerNode,
            MyAnswersViewMode,
            "MyAnswersView",
            CommandButton_ViewSelectedMyAns,
            {Frame_QuestionMyAns, MultiPage_ResultsMyAns},
            QuestionPage::MyAns};
}

namespace {

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QString::fromLatin1(key));
}

bool AskYes(const QString& text) {
    const int answer = MessageBoxUnicode::MsgBoxW(
        text, MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

// A row named by what it shows: the identifier in column 5 and how many rows before it show
// the same, as questions of a repeated identifier are found in document order.
using RowKey = std::pair<QString, int>;

QList<RowKey> RowKeys(const QTreeWidget* list) {
    QList<RowKey> keys;
    keys.reserve(list->topLevelItemCount());
    QHash<QString, int> seen;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString identifier = list->topLevelItem(row)->text(5);
        keys.append({identifier, seen[identifier]++});
    }
    return keys;
}

// The current and the selected rows of a list, to be chosen again once the list is built anew.
struct ChosenRows {
    std::optional<RowKey> current;
    // The row the page's commands act on: the current one, or the one chosen before a move of the
    // current row alone.
    std::optional<RowKey> chosen;
    QList<RowKey> selected;

    static ChosenRows Of(const QTreeWidget* list) {
        ChosenRows rows;
        const QList<RowKey> keys = RowKeys(list);
        if (const int row = ListRows::ListIndex(list); row >= 0)
            rows.current = keys.value(row);
        if (const int row = ListRows::ChosenRow(list); row >= 0)
            rows.chosen = keys.value(row);
        for (const int row : ListRows::SelectedRows(list))
            rows.selected.append(keys.value(row));
        return rows;
    }

    // The rows chosen that are still listed are chosen again, and no other: the row of the
    // current key becomes current again, chosen only when it was, and with that key gone (or none)
    // no row is current.
    void Restore(QTreeWidget* list) const {
        QHash<RowKey, int> rowOf;
        const QList<RowKey> keys = RowKeys(list);
        for (int row = 0; row < keys.size(); ++row)
            rowOf.insert(keys[row], row);
        for (const RowKey& key : selected)
            if (const auto row = rowOf.constFind(key); row != rowOf.constEnd())
                list->topLevelItem(*row)->setSelected(true);
        if (const int row = chosen && chosen != current ? rowOf.value(*chosen, -1) : -1; row >= 0)
            ListRows::SetListIndex(list, row);
        ListRows::MakeCurrentAnew(list, current ? rowOf.value(*current, -1) : -1, false);
    }
};

} // namespace

// ---- Archive lists ----

void TrevaMain::ListQuestions(const QDomNode& QuestionsNode, QTreeWidget* List, quint8 Mode,
                              const QString& UserID, qint32 Position, qint32 Anzahl) {
    if (QuestionsNode.isNull() || !List)
        return;
    const bool wholeList = Anzahl == 0 && Position < 0;
    if (Anzahl == 0 && Position >= 0)
        Anzahl = 1;

    const ArchiveLists::Member member{Constants::Account().ServiceUserId, TrevaGroupsNode};
    ArchiveLists::LanguageNames names(TextElements::CurrentMenuLanguage());
    const auto rowOf = [&](const QDomElement& question) {
        auto* row = new QTreeWidgetItem;
        const QStringList texts = ArchiveLists::ArchiveRow(question, Mode, UserID, member, names);
        for (int column = 0; column < texts.size(); ++column)
            row->setText(column, texts[column]);
        return row;
    };

    // A list built anew keeps the rows that were chosen in it; one that held no rows yet (the
    // start, a first download) offers its first row.
    const bool first = List->topLevelItemCount() == 0;
    const ChosenRows chosen = wholeList ? ChosenRows::Of(List) : ChosenRows();
    if (wholeList) {
        // One insertion of all rows: the list lays itself out once.
        List->clear();
        QList<QTreeWidgetItem*> rows;
        for (QDomElement question = QuestionsNode.firstChildElement(QStringLiteral("question"));
             !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
            // A start that the session's end cuts short lists no further: the program is ending.
            if (Initialising && SessionSignals::EndSignalled())
                break;
            rows.append(rowOf(question));
        }
        List->addTopLevelItems(rows);
    } else {
        qint32 number = 0;
        qint32 listed = 0;
        for (QDomElement question = QuestionsNode.firstChildElement(QStringLiteral("question"));
             !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
            ++number;
            if (Anzahl > 0 && listed >= Anzahl)
                break;
            if (number <= Position)
                continue;
            ++listed;
            const int at = Position + listed - 1;
            if (Anzahl != 0 && List->topLevelItemCount() > 0 && at <= List->topLevelItemCount())
                List->insertTopLevelItem(at, rowOf(question));
            else
                List->addTopLevelItem(rowOf(question));
        }
    }

    // A row listed into the list chooses nothing: the rows the member chose stay chosen, and the
    // row he stands on stays current.
    if (List->topLevelItemCount() == 0 || !wholeList)
        return;
    if (first)
        ListRows::MakeCurrentAnew(List, 0);
    else
        chosen.Restore(List);
}

void TrevaMain::DisplayXMLMyQuestions(qint32 Position, qint32 Anzahl) {
    // A row finds its question by identifier: a whole listing first gives every question one.
    if (Position < 0 && Anzahl == 0 &&
        ArchiveLists::GiveMissingIdentifiers(DOMMyQuestions, MyQuestionsNode) > 0)
        ArchiveChanged(QStringLiteral("MyQuestions.xml"));
    ListQuestions(MyQuestionsNode, ListBox_MyQuestions, ArchiveLists::QuestionRows,
                  Constants::Account().ServiceUserId, Position, Anzahl);
    ShowNoEntryUnlessChosen(MyQuestionsParts(), Position < 0 && Anzahl == 0);
}

void TrevaMain::DisplayXMLMyAnswers(qint32 Position, qint32 Anzahl) {
    if (Position < 0 && Anzahl == 0 && ArchiveLists::GiveMissingIdentifiers(DOMMyAnswers, MyAnswersNode) > 0)
        ArchiveChanged(QStringLiteral("MyAnswers.xml"));
    ListQuestions(MyAnswersNode, ListBox_MyAnswers, ArchiveLists::AnswerRows,
                  Constants::Account().ServiceUserId, Position, Anzahl);
    ShowNoEntryUnlessChosen(MyAnswersParts(), Position < 0 && Anzahl == 0);
}

void TrevaMain::ShowNoEntryUnlessChosen(const HistoryPageParts& page, bool wholeList) {
    // A list built anew shows the entry of its current row only when the member chose that row
    // (its click has shown it); else it shows none.
    const int row = ListRows::ListIndex(page.List);
    if (wholeList && !page.Active.isNull() && (row < 0 || !ListRows::IsSelected(page.List, row)))
        ShowArchiveEntry(page, -1);
    EnablePageCommands(page.Page);
}

// ---- Rows after a change to a question ----

namespace {

// The row of `list` that shows the question at `position` among the questions of its archive,
// whose identifier stands in column `idColumn`: the row at that position when it names the
// question, else the first that does; -1 for none.
int RowShowing(const QTreeWidget* list, int position, int idColumn, const QString& identifier) {
    const QTreeWidgetItem* atPosition = list->topLevelItem(position);
    if (atPosition && atPosition->text(idColumn) == identifier)
        return position;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(idColumn) == identifier)
            return row;
    return -1;
}

void SetTexts(QTreeWidgetItem* row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column)
        row->setText(column, texts[column]);
}

} // namespace

void TrevaMain::ShowQuestionRowsAgain(const QDomElement& question) {
    const QDomNode body = question.parentNode();
    const int position = int(ArchiveLists::Questions(body).indexOf(question));
    if (position < 0)
        return;
    const QString memberId = Constants::Account().ServiceUserId;
    const QString identifier = ArchiveLists::Identifier(question);
    if (body == MyQuestionsNode || body == MyAnswersNode) {
        const bool questions = body == MyQuestionsNode;
        QTreeWidget* list = questions ? ListBox_MyQuestions : ListBox_MyAnswers;
        ArchiveLists::LanguageNames names(TextElements::CurrentMenuLanguage());
        if (QTreeWidgetItem* row = list->topLevelItem(RowShowing(list, position, 5, identifier)))
            SetTexts(row, ArchiveLists::ArchiveRow(
                              question, questions ? ArchiveLists::QuestionRows : ArchiveLists::AnswerRows,
                              memberId, {memberId, TrevaGroupsNode}, names));
    } else if (body == QuestionsToAnswerNode) {
        const QuestionsToAnswerRows::Row texts =
            QuestionsToAnswerRows::RowOf(question, memberId, TrevaGroupsNode);
        QTreeWidget* list = ListBox_DownloadedQuestions;
        if (QTreeWidgetItem* row = list->topLevelItem(RowShowing(list, position, 4, texts.trevaId)))
            SetTexts(row, QuestionsToAnswerRows::Texts(texts));
        UpdateSendAnswers();
    } else if (body == NewQuestionsNode) {
        // The asking list's rows stand for its questions in order; a follow-up changes their marks.
        if (QTreeWidgetItem* row = ListBox_Questions->topLevelItem(position)) {
            row->setText(1, NewQuestionList::SearchMark(question));
            row->setText(2, NewQuestionList::ServiceMark(question));
        }
    }
}

// ---- The entry of a row ----

void TrevaMain::ShowMyQuestion(qint32 Index) {
    ShowArchiveEntry(MyQuestionsParts(), Index);
}

void TrevaMain::ShowMyAnswer(qint32 Index) {
    ShowArchiveEntry(MyAnswersParts(), Index);
}

void TrevaMain::ShowArchiveEntry(const HistoryPageParts& page, qint32 Index) {
    const SettingsWrites::Action writes;
    page.Active = QDomElement();
    const QTreeWidgetItem* row = page.List->topLevelItem(Index);
    if (row && !page.Body.isNull()) {
        const QString identifier = row->text(5);
        // Rows of a repeated identifier find their questions in document order, as deleting them
        // does: the entry shown is the one a delete of its row removes.
        int earlierRows = 0;
        for (int i = 0; i < Index; ++i)
            if (page.List->topLevelItem(i)->text(5) == identifier)
                ++earlierRows;
        for (QDomElement question = page.Body.firstChildElement(QStringLiteral("question"));
             !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
            QString own = ArchiveLists::Identifier(question);
            if (own.isEmpty()) {
                own = ArchiveLists::GiveIdentifier(page.Document, question);
                ArchiveChangedAt(question);
            }
            if (own == identifier && earlierRows-- == 0) {
                page.Active = question;
                break;
            }
        }
    }
    ShowQuestionOnPage(page.Page);
}

void TrevaMain::ListBox_MyQuestions_Click() {
    ArchiveListClick(MyQuestionsParts());
}

void TrevaMain::ListBox_MyAnswers_Click() {
    ArchiveListClick(MyAnswersParts());
}

void TrevaMain::ArchiveListClick(const HistoryPageParts& page) {
    const int row = ListRows::ListIndex(page.List);
    if (page.ViewMode == 1 || page.Body.isNull() || page.List->topLevelItemCount() == 0 || row < 0)
        return;
    ShowArchiveEntry(page, row);
    page.List->setFocus();
}

// ---- Views ----

double TrevaMain::WidthScale() const {
    const LayoutTable& layout = ControlPositions();
    const double scale =
        layout.isEmpty() || !(layout.first().Width > 0) ? 0 : width() / double(layout.first().Width);
    return scale > 0 ? scale : 1;
}

double TrevaMain::HeightScale() const {
    const LayoutTable& layout = ControlPositions();
    const double scale =
        layout.isEmpty() || !(layout.first().Height > 0) ? 0 : height() / double(layout.first().Height);
    return scale > 0 ? scale : 1;
}

void TrevaMain::SetViewMyQues() {
    SetViewHistoryPage(MyQuestionsParts());
}

void TrevaMain::SetViewMyAns() {
    SetViewHistoryPage(MyAnswersParts());
}

void TrevaMain::SetViewHistoryPage(const HistoryPageParts& page) {
    // The row the member chose stays chosen in either view and becomes current, wherever the
    // current row stood (Ctrl with an arrow key moves the table view's current row alone). With
    // none chosen, a current row whose choice was taken away stays current and unchosen.
    const int chosen = ListRows::ChosenRow(page.List);
    const int row = chosen >= 0 ? chosen : ListRows::ListIndex(page.List);
    ArrangeHistoryPage(page);
    QApplication::processEvents();
    if (row >= 0)
        ListRows::MakeCurrentAnew(page.List, row, false);
    if (chosen < 0)
        ShowArchiveEntry(page, -1);
}

void TrevaMain::ArrangeHistoryPage(const HistoryPageParts& page) {
    // Design widths of the list beside the entry and of the list alone, in points. The list alone
    // spans its page but for the page's margins, as the row of buttons under it does.
    constexpr double DetailListWidth = 140;
    constexpr double ListOnlyWidth =
        WindowDesign::PageWidth - 4 * WindowDesign::Margin - 2 * WindowDesign::Gap;
    const double scale = WidthScale();
    const FormDesign design(this);
    if (page.ViewMode == 0) {
        // The detail view shows one row, the one chosen, and what acts on the selected rows (the
        // deletion, the details) acts on that row alone: rows chosen in the table view besides it
        // are chosen no more, and a current row whose choice was taken away is not chosen again.
        const QModelIndex chosen = ListChoice::ChosenIndex(page.List);
        page.List->setSelectionMode(QAbstractItemView::SingleSelection);
        if (chosen.isValid())
            page.List->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        else
            page.List->clearSelection();
        page.ViewSelected->hide();
        for (QWidget* part : page.Details)
            part->show();
        page.List->resize(design.Pixels(DetailListWidth * scale), page.List->height());
    } else {
        page.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
        page.ViewSelected->show();
        page.List->resize(design.Pixels(ListOnlyWidth * scale), page.List->height());
        for (QWidget* part : page.Details)
            part->hide();
    }
    ShowGlossaryFrame(page.Page);
}

void TrevaMain::ArrangePageViews() {
    const auto arrange = [this](const HistoryPageParts& page) {
        ArrangeHistoryPage(page);
        if (page.ViewMode == 0)
            DrawQuestionAgain(page.Page);
    };
    arrange(MyQuestionsParts());
    ArrangeViewQuesToAns();
    if (QuestionsToAnswerViewMode == 0)
        DrawQuestionAgain(QuestionPage::QuesToAns);
    arrange(MyAnswersParts());
}

void TrevaMain::CommandButton_ToggleViewMyQues_Click() {
    ToggleHistoryView(MyQuestionsParts());
}

void TrevaMain::CommandButton_ToggleViewMyAns_Click() {
    ToggleHistoryView(MyAnswersParts());
}

void TrevaMain::ToggleHistoryView(const HistoryPageParts& page) {
    page.ViewMode = page.ViewMode == 0 ? 1 : 0;
    SettingsWrites::Note(Variables::SaveSetting(
        QStringLiteral("General"), QString::fromLatin1(page.ViewSetting), QString::number(page.ViewMode)));
    SetViewHistoryPage(page);
}

// ---- Deleting and opening entries ----

bool TrevaMain::DeleteMyQuesOrAns(QTreeWidget* ListBox, const QDomElement& QuestionsNode) {
    // The rows chosen go; a current row whose choice was taken away is none of them, and with none
    // chosen there is nothing to ask about.
    const QList<int> selected = ListRows::SelectedRows(ListBox);
    if (selected.isEmpty() || !AskYes(OwnText("DeleteSelectedItems")))
        return false;
    const int lowest = selected.first();

    // The rows go without a word to the page: it shows the row that takes the first one's place
    // once all are gone. All rows leave the list at once and the kept ones come back at once, as
    // each single removal costs the list a pass over its bookkeeping. Walked in row order, one
    // index finds each row's question, rows of equal identifiers taking theirs in document order.
    ListBox->clearSelection();
    {
        const QSignalBlocker quiet(ListBox->selectionModel());
        QuestionMatching::IdentifierIndex index(QuestionsNode);
        QDomElement body = QuestionsNode;
        const QList<QTreeWidgetItem*> all = ListBox->invisibleRootItem()->takeChildren();
        QList<QTreeWidgetItem*> kept;
        kept.reserve(all.size() - selected.size());
        qsizetype next = 0;
        for (qsizetype row = 0; row < all.size(); ++row) {
            const QDomElement question = index.Take(all[row]->text(5));
            if (next < selected.size() && selected[next] == row) {
                ++next;
                if (!question.isNull())
                    body.removeChild(question);
                delete all[row];
            } else {
                kept.append(all[row]);
            }
        }
        ListBox->addTopLevelItems(kept);
        ArchiveChangedByAction(ListBox == ListBox_MyQuestions ? QStringLiteral("MyQuestions.xml")
                                                              : QStringLiteral("MyAnswers.xml"));
    }

    if (ListBox->topLevelItemCount() == 0) {
        {
            const QSignalBlocker quiet(ListBox->selectionModel());
            ListRows::SetListIndex(ListBox, -1);
        }
        if (ListBox == ListBox_MyQuestions)
            ShowMyQuestion(-1);
        else if (ListBox == ListBox_MyAnswers)
            ShowMyAnswer(-1);
        return true;
    }
    ListRows::MakeCurrentAnew(ListBox, qMin(lowest, ListBox->topLevelItemCount() - 1));
    return true;
}

void TrevaMain::ShowMyAnswers() {
    QTreeWidget* list = ListBox_MyAnswers;
    const int current = ListRows::ListIndex(list);
    // The details show the chosen rows: with none chosen there is nothing to show, whichever row
    // is current.
    if (list->topLevelItemCount() == 0 || current < 0 || ListRows::SelectedRows(list).isEmpty())
        return;
    if (CommandButton_ViewSelectedMyAns->isVisible())
        CommandButton_ViewSelectedMyAns->setFocus();
    else
        CommandButton_MoreMyAns->setFocus();
    if (m_pageDialogs) {
        DetailsDialogMembers members;
        members.Mode = 2;
        members.SourceDOM = DOMMyAnswers;
        m_pageDialogs->ShowQuestionDetails(members);
    }
    list->setFocus();
}

bool TrevaMain::AntwortenInAuswahl() const {
    for (int i = 0; i < ListBox_MyQuestions->topLevelItemCount(); ++i) {
        if (ListRows::IsSelected(ListBox_MyQuestions, i) &&
            ListBox_MyQuestions->topLevelItem(i)->text(4) != QLatin1String("-"))
            return true;
    }
    return false;
}
