// The commands that every question page carries alike, wired from tables: the profile and
// question-page buttons, and the pages' list clicks and buttons.

#include "mainwindow/TrevaMain.h"

#include "common/TextElements.h"
#include "mainwindow/ListRows.h"
#include "presentation/CodeLabels.h"
#include "presentation/ContentViewer.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "transport/Internet.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <chrono>
#include <memory>
#include <utility>

namespace {

// Runs an action on every double-click in a control, and lets the control have the click too
// (a text box still selects the word).
class DoubleClickCommand : public QObject {
public:
    DoubleClickCommand(QWidget* control, std::function<void()> action)
        : QObject(control), m_action(std::move(action)) {
        control->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
            area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

// The user's presses in the list of new questions, seen before the list handles them: a press
// on the row shown, quickly after the one before, opens its details. A real second click comes
// as a press and then a double-click; the double-click of a press that opened the details
// already is not handed on, so the details open once.
class QuickPickWatch : public QObject {
public:
    QuickPickWatch(QTreeWidget* list, TrevaMain* window) : QObject(list), m_list(list), m_window(window) {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            const bool opened = m_openedByPress;
            m_openedByPress = false;
            return opened;
        }
        // A press with Ctrl or Shift changes which rows are chosen: it picks no row again.
        const QModelIndex at = m_list->indexAt(mouse->position().toPoint());
        const bool choosing = mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        m_openedByPress = m_window->ListBox_Questions_Pick(at.isValid() && !choosing ? at.row() : -1);
        return false;
    }

private:
    QTreeWidget* m_list;
    TrevaMain* m_window;
    bool m_openedByPress = false;
};

} // namespace

// Runs `click` each time the list's current row changes to a chosen row or to none, and each
// time a current row that was not chosen is chosen, while the list allows one selected row: the
// page shows what the member chose. A row made current without being chosen (a redraw keeping his
// place, Ctrl with an arrow key, a click before it selects its row) waits for its choice: it is
// neither chosen for him nor shown, and once chosen (the click's selection, Space, Ctrl+click on
// a row whose choice was taken away) it is shown as a first choice shows it. A list of several
// selected rows keeps its current row apart and reports nothing.
static void ConnectListClick(QTreeWidget* list, TrevaMain* window, void (TrevaMain::*click)()) {
    auto waiting = std::make_shared<QPersistentModelIndex>();
    const auto single = [list] { return list->selectionMode() == QAbstractItemView::SingleSelection; };
    const auto chosen = [list](const QModelIndex& row) { return list->selectionModel()->isSelected(row); };
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, window,
                     [window, click, waiting, single, chosen](const QModelIndex& current) {
                         if (!single())
                             return;
                         if (current.isValid() && !chosen(current)) {
                             *waiting = current;
                             return;
                         }
                         *waiting = QPersistentModelIndex();
                         (window->*click)();
                     });
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, window,
                     [list, window, click, waiting, single, chosen] {
                         const QModelIndex current = list->currentIndex();
                         if (!single() || !current.isValid())
                             return;
                         if (!chosen(current)) {
                             *waiting = current;
                         } else if (*waiting == current) {
                             *waiting = QPersistentModelIndex();
                             (window->*click)();
                         }
                     });
}

void TrevaMain::ConnectPages() {
    if (!TestHooks.PickClock)
        TestHooks.PickClock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };

    const struct {
        QTreeWidget* list;
        void (TrevaMain::*click)();
    } clicks[] = {
        {ListBox_MyQuestions, &TrevaMain::ListBox_MyQuestions_Click},
        {ListBox_MyAnswers, &TrevaMain::ListBox_MyAnswers_Click},
        {ListBox_DownloadedQuestions, &TrevaMain::ListBox_DownloadedQuestions_Click},
        {ListBox_Votes, &TrevaMain::ListBox_Votes_Click},
        {ListBox_Answers, &TrevaMain::ListBox_Answers_Click},
        {ListBox_AnswersAsk, &TrevaMain::ListBox_AnswersAsk_Click},
        {ListBox_AnswersQuesToAns, &TrevaMain::ListBox_AnswersQuesToAns_Click},
        {ListBox_AnswersMyQues, &TrevaMain::ListBox_AnswersMyQues_Click},
        {ListBox_AnswersMyAns, &TrevaMain::ListBox_AnswersMyAns_Click},
    };
    for (const auto& c : clicks)
        ConnectListClick(c.list, this, c.click);
    // The commands on the chosen rows follow the choice, also where it changes without a new
    // current row.
    const std::pair<QTreeWidget*, QuestionPage> choices[] = {
        {ListBox_DownloadedQuestions, QuestionPage::QuesToAns},
        {ListBox_MyQuestions, QuestionPage::MyQues},
        {ListBox_MyAnswers, QuestionPage::MyAns},
    };
    for (const auto& choice : choices) {
        const QuestionPage page = choice.second;
        connect(choice.first->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, page] {
            // The question let go takes the classic view's answer, its reviews and references with it.
            if (page == QuestionPage::QuesToAns && QuestionLetGo(page) && !ActiveAnswerNode.isNull())
                LetGoClassicAnswer();
            EnablePageCommands(page);
        });
    }
    FollowAnswerChoices();

    const struct {
        QTreeWidget* list;
        void (TrevaMain::*doubleClick)();
    } doubleClicks[] = {
        {ListBox_Questions, &TrevaMain::ListBox_Questions_DblClick},
        {ListBox_DownloadedQuestions, &TrevaMain::CommandButton_Answer_Click},
        {ListBox_MyAnswers, &TrevaMain::ShowMyAnswers},
        {ListBox_MyQuestions, &TrevaMain::ShowSelectedItems},
    };
    for (const auto& d : doubleClicks)
        connect(d.list, &QTreeWidget::itemDoubleClicked, this, d.doubleClick);
    new QuickPickWatch(ListBox_Questions, this);

    const struct {
        QPushButton* button;
        void (TrevaMain::*click)();
    } buttons[] = {
        {CommandButton_DetailsAsk, &TrevaMain::CommandButton_DetailsAsk_Click},
        {CommandButton_MoveToArchive, &TrevaMain::CommandButton_MoveToArchive_Click},
        {CommandButton_Answer, &TrevaMain::CommandButton_Answer_Click},
        {CommandButton_Delete, &TrevaMain::CommandButton_Delete_Click},
        {CommandButton_ClearAll, &TrevaMain::CommandButton_ClearAll_Click},
        {CommandButton_ToggleViewQuesToAns, &TrevaMain::CommandButton_ToggleViewQuesToAns_Click},
        {CommandButton_ViewRef1, &TrevaMain::CommandButton_ViewRef1_Click},
        {CommandButton_ViewRef2, &TrevaMain::CommandButton_ViewRef2_Click},
        {CommandButton_ToggleViewMyQues, &TrevaMain::CommandButton_ToggleViewMyQues_Click},
        {CommandButton_ToggleViewMyAns, &TrevaMain::CommandButton_ToggleViewMyAns_Click},
        {CommandButton_ViewSelectedMyAns, &TrevaMain::ShowMyAnswers},
        {CommandButton_ViewAnswerer, &TrevaMain::CommandButton_ViewAnswerer_Click},
        {CommandButton_ViewCommentator, &TrevaMain::CommandButton_ViewCommentator_Click},
        {CommandButton_SendAddendum, &TrevaMain::CommandButton_SendAddendum_Click},
        {CommandButton_GradeThisAnswer, &TrevaMain::CommandButton_GradeThisAnswer_Click},
        {CommandButton_SendRebuttal, &TrevaMain::CommandButton_SendRebuttal_Click},
        {CommandButton_SendReview, &TrevaMain::CommandButton_SendReview_Click},
    };
    for (const auto& b : buttons)
        connect(b.button, &QPushButton::clicked, this, b.click);
    connect(CommandButton_DeleteMyQues, &QPushButton::clicked, this,
            [this] { DeleteMyQuesOrAns(ListBox_MyQuestions, MyQuestionsNode); });
    connect(CommandButton_DeleteMyAns, &QPushButton::clicked, this,
            [this] { DeleteMyQuesOrAns(ListBox_MyAnswers, MyAnswersNode); });
    connect(CommandButton_MoreQuesToAns, &QPushButton::clicked, this, [this] {
        ShowDetails(ListBox_DownloadedQuestions, DOMQuestionsToAnswer, ActiveQuestionToAnswerNode,
                    CommandButton_Answer);
    });
    connect(CommandButton_More, &QPushButton::clicked, this, [this] {
        ShowDetails(ListBox_DownloadedQuestions, DOMQuestionsToAnswer, ActiveQuestionToAnswerNode,
                    CommandButton_Answer);
    });
    connect(CommandButton_MoreMyQues, &QPushButton::clicked, this,
            [this] { ShowDetails(ListBox_MyQuestions, DOMMyQuestions, ActiveMyQuestionNode, nullptr); });
    connect(CommandButton_MoreMyAns, &QPushButton::clicked, this,
            [this] { ShowDetails(ListBox_MyAnswers, DOMMyAnswers, ActiveMyAnswerNode, nullptr); });
    new DoubleClickCommand(TextBox_References1, [this] { CommandButton_ViewRef1_Click(); });
    new DoubleClickCommand(TextBox_References2, [this] { CommandButton_ViewRef2_Click(); });

    ConnectPageCommands();
    ConnectResultCommands();
}

void TrevaMain::ConnectPageCommands() {
    // The question's page on the service site: each page's button opens its own question's.
    const struct {
        QPushButton* button;
        const QDomElement& question;
    } questionPages[] = {
        {CommandButton_InternetNewQues, ActiveNewQuestionNode},
        {CommandButton_Internet, ActiveQuestionToAnswerNode},
        {CommandButton_InternetQuesToAns, ActiveQuestionToAnswerNode},
        {CommandButton_InternetMyQues, ActiveMyQuestionNode},
        {CommandButton_InternetMyAns, ActiveMyAnswerNode},
    };
    for (const auto& page : questionPages) {
        const QDomElement* question = &page.question;
        connect(page.button, &QPushButton::clicked, this, [this, question] {
            Internet::ViewQuestionInBrowser(
                this, QuestionElement::ReadField(*question, QStringLiteral("treva_id")));
        });
    }

    // A member's profile: the answerer of a page's shown answer, the asker of its question, the
    // author of the classic view's review; none once the page's question was let go.
    const struct {
        QWidget* control;
        QuestionPage page;
        const QDomElement& element;
        const char* idField;
    } profiles[] = {
        {CommandButton_ViewAnswererAsk, QuestionPage::Ask, ActiveAnswerNodeAsk, "answerer_id"},
        {CommandButton_ViewAnswererQuesToAns, QuestionPage::QuesToAns, ActiveAnswerNodeQuesToAns,
         "answerer_id"},
        {CommandButton_ViewAnswererMyQues, QuestionPage::MyQues, ActiveAnswerNodeMyQues, "answerer_id"},
        {CommandButton_ViewAnswererMyAns, QuestionPage::MyAns, ActiveAnswerNodeMyAns, "answerer_id"},
        {CommandButton_ViewAskerQuesToAns, QuestionPage::QuesToAns, ActiveQuestionToAnswerNode, "asker_id"},
        {CommandButton_ViewAskerMyQues, QuestionPage::MyQues, ActiveMyQuestionNode, "asker_id"},
        {CommandButton_ViewAskerMyAns, QuestionPage::MyAns, ActiveMyAnswerNode, "asker_id"},
        {TextBox_Answerer, QuestionPage::QuesToAns, ActiveAnswerNode, "answerer_id"},
        {TextBox_User, QuestionPage::QuesToAns, ActiveVoteNode, "voter_id"},
    };
    for (const auto& profile : profiles) {
        const QDomElement* element = &profile.element;
        const QString field = QString::fromLatin1(profile.idField);
        const auto open = [this, page = profile.page, element, field] {
            if (OpensPartOf(page, *element))
                Internet::ViewUserInBrowser(QuestionElement::ReadField(*element, field));
        };
        if (auto* button = qobject_cast<QPushButton*>(profile.control))
            connect(button, &QPushButton::clicked, this, open);
        else
            new DoubleClickCommand(profile.control, open);
    }
}

bool TrevaMain::OpensPartOf(QuestionPage which, const QDomElement& part) const {
    return !part.isNull() && !QuestionLetGo(which);
}

bool TrevaMain::QuestionLetGo(QuestionPage which) const {
    const auto unchosen = [](const QTreeWidget* list, int row) {
        return row >= 0 && !ListRows::IsSelected(list, row);
    };
    switch (which) {
    case QuestionPage::Ask:
        // The question entered and not listed is in no row.
        return unchosen(ListBox_Questions, ShownQuestionRow());
    case QuestionPage::QuesToAns:
        return unchosen(ListBox_DownloadedQuestions, ListRows::ListIndex(ListBox_DownloadedQuestions));
    case QuestionPage::MyQues:
        return unchosen(ListBox_MyQuestions, ListRows::ListIndex(ListBox_MyQuestions));
    case QuestionPage::MyAns:
        return unchosen(ListBox_MyAnswers, ListRows::ListIndex(ListBox_MyAnswers));
    }
    return false;
}

void TrevaMain::EnablePageCommands(QuestionPage which) {
    // Controls that can be pressed only while `enabled` holds.
    struct Group {
        bool enabled;
        QList<QWidget*> controls;
    };
    QList<Group> groups;
    const bool questionChosen = !QuestionLetGo(which);
    switch (which) {
    case QuestionPage::QuesToAns: {
        const bool shown = !ActiveQuestionToAnswerNode.isNull() && questionChosen;
        // The list's commands act on the chosen row: none while the shown row's choice is taken
        // away.
        const bool chosen = ListRows::ChosenRow(ListBox_DownloadedQuestions) >= 0;
        groups = {
            {shown,
             {CommandButton_ViewAskerQuesToAns, CommandButton_AskerHistoryQuesToAns,
              CommandButton_InternetQuesToAns, CommandButton_Internet}},
            {shown && chosen,
             {CommandButton_MoreQuesToAns, CommandButton_More, CommandButton_Answer,
              CommandButton_SearchQuesToAns, CommandButton_QuickSearchQuesToAns}},
            // Each view's answer controls act on the answer that view chose.
            {shown && !ActiveAnswerNodeQuesToAns.isNull(),
             {CommandButton_ViewAnswererQuesToAns, CommandButton_AnswererHistoryQuesToAns}},
            {shown && !ActiveAnswerNode.isNull(),
             {CommandButton_ViewAnswerer, CommandButton_AnswererHistory, CommandButton_ViewRef1,
              CommandButton_ViewRef2}},
            {shown && !ActiveVoteNode.isNull(),
             {CommandButton_ViewCommentator, CommandButton_VoterHistory, CommandButton_SendRebuttal}},
            {chosen, {CommandButton_Delete}},
            // A question let go takes its results and answers with it.
            {questionChosen, {MultiPage_ResultsQuesToAns, Frame_Answer}},
        };
        break;
    }
    case QuestionPage::MyQues: {
        const bool shown = !ActiveMyQuestionNode.isNull() && questionChosen;
        // The list's commands act on the chosen rows, the details on the shown one while it is
        // chosen: none while no row is.
        const bool chosen = !ListRows::SelectedRows(ListBox_MyQuestions).isEmpty();
        groups = {
            {shown,
             {CommandButton_ViewAskerMyQues, CommandButton_AskerHistoryMyQues, CommandButton_InternetMyQues}},
            {shown && chosen, {CommandButton_MoreMyQues}},
            {shown && !ActiveAnswerNodeMyQues.isNull(),
             {CommandButton_ViewAnswererMyQues, CommandButton_AnswererHistoryMyQues}},
            {chosen,
             {CommandButton_ViewSelectedMyQues, CommandButton_DeleteMyQues, CommandButton_UpdateItems1}},
            {questionChosen, {MultiPage_ResultsMyQues}},
        };
        break;
    }
    case QuestionPage::MyAns: {
        const bool shown = !ActiveMyAnswerNode.isNull() && questionChosen;
        const bool chosen = !ListRows::SelectedRows(ListBox_MyAnswers).isEmpty();
        groups = {
            {shown,
             {CommandButton_ViewAskerMyAns, CommandButton_AskerHistoryMyAns, CommandButton_InternetMyAns}},
            {shown && chosen, {CommandButton_MoreMyAns}},
            {shown && !ActiveAnswerNodeMyAns.isNull(),
             {CommandButton_ViewAnswererMyAns, CommandButton_AnswererHistoryMyAns}},
            {chosen,
             {CommandButton_ViewSelectedMyAns, CommandButton_DeleteMyAns, CommandButton_UpdateItems2}},
            {questionChosen, {MultiPage_ResultsMyAns}},
        };
        break;
    }
    case QuestionPage::Ask:
        groups = {
            {questionChosen, {CommandButton_InternetNewQues, MultiPage_ResultsAsk}},
            {questionChosen && !ActiveAnswerNodeAsk.isNull(),
             {CommandButton_ViewAnswererAsk, CommandButton_AnswererHistoryAsk}},
        };
        break;
    }
    for (const Group& group : groups)
        for (QWidget* control : group.controls)
            control->setEnabled(group.enabled);
    // The answer button says what it would do for the question shown: a draft is edited, else an
    // answer entered (an answer the service accepted is no draft to edit: what can be entered is a
    // new one, and so is one on its way); with no question it offers to enter one, disabled.
    if (which == QuestionPage::QuesToAns) {
        const bool draft = !Miscelleanous::GetAnswerDraftStatus(ActiveQuestionToAnswerNode).isEmpty() &&
                           !AnswerSending::IsAccepted(ActiveQuestionToAnswerNode) &&
                           !AnswerSending::IsOnItsWay(ActiveQuestionToAnswerNode);
        CommandButton_Answer->setText(TextElements::GetText(
            TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
            draft ? QStringLiteral("Button_EditAnswer") : QStringLiteral("Button_Answer")));
    }
}

void TrevaMain::CommandButton_ViewAnswerer_Click() {
    Internet::ViewUserInBrowser(QuestionElement::ReadField(ActiveAnswerNode, QStringLiteral("answerer_id")));
}

void TrevaMain::CommandButton_ViewCommentator_Click() {
    Internet::ViewUserInBrowser(QuestionElement::ReadField(ActiveVoteNode, QStringLiteral("voter_id")));
}
