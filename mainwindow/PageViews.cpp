// The pages' question and answer views filled by the question presentation: the question shown
// on the answering and history pages with its answers and search results, each page's answers
// list, the answering page's classic view with its follow-up dialogs, and the commands of the
// result lists and the history buttons, wired from tables.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ActionLinks.h"
#include "presentation/AnswerLists.h"
#include "presentation/AnswerRendering.h"
#include "presentation/NamedControls.h"
#include "presentation/QuestionRendering.h"
#include "presentation/SearchResultActions.h"
#include "presentation/SearchResultLists.h"
#include "presentation/TextView.h"
#include "presentation/UserHistory.h"
#include "presentation/ViewPlace.h"
#include "service/QuestionElement.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Design height of the question views of the answering and history pages, in points.
constexpr float QuestionViewHeight = 123;

QString Field(const QDomElement& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

} // namespace

// The members and controls of one page that shows a question. The asking page shows its
// question beside its entry controls (NewQuestionsView.cpp): its question-view members are null.
struct TrevaMain::QuestionPageParts {
    QString Suffix; // ends the names of the page's result-list controls
    QDomElement& Question;
    QDomDocument& Document;
    QLineEdit* Asker;
    QLineEdit* TimeAsked;
    QLineEdit* Info;
    TextView* QuestionView;
    QLineEdit* GlossaryEntry;
    QPushButton* ViewAsker;
    QTreeWidget* Answers;
    QList<QDomElement>& AnswerNodes;
    QDomElement& ActiveAnswer;
    QLineEdit* Answerer;
    QLineEdit* TimeAnswered;
    TextView* AnswerView;
    QPushButton* ViewAnswerer;
    QTabWidget* Results;
    QTabWidget* SearchResults;
    QTabWidget* InternetSearchResults;
    QTreeWidget* Treva;
    QTreeWidget* Internet;
    QTreeWidget* ResultLinks;
    QTreeWidget* ResultEngines;
};

TrevaMain::QuestionPageParts TrevaMain::PartsOf(QuestionPage page) {
    switch (page) {
    case QuestionPage::Ask:
        return {QString(),
                ActiveNewQuestionNode,
                DOMNewQuestions,
                nullptr,
                nullptr,
                nullptr,
                nullptr,
                nullptr,
                nullptr,
                ListBox_AnswersAsk,
                AnswerNodesAsk,
                ActiveAnswerNodeAsk,
                TextBox_AnswererAsk,
                TextBox_TimeAnswerAsk,
                TextBox_AnswerAsk,
                CommandButton_ViewAnswererAsk,
                MultiPage_ResultsAsk,
                MultiPage_SearchResultsNewQues,
                MultiPage_InternetSearchResults,
                ListBox_Treva,
                ListBox_Internet,
                ListBox_ResultLinks,
                ListBox_ResultEngines};
    case QuestionPage::QuesToAns:
        return {QStringLiteral("QuesToAns"),
                ActiveQuestionToAnswerNode,
                DOMQuestionsToAnswer,
                TextBox_AskerQuesToAns,
                TextBox_TimeAskedQuesToAns,
                TextBox_InfoQuesToAns,
                TextBox_QuestionQuesToAns,
                TextBox_GlossaryEntryQuesToAns,
                CommandButton_ViewAskerQuesToAns,
                ListBox_AnswersQuesToAns,
                AnswerNodesQuesToAns,
                ActiveAnswerNodeQuesToAns,
                TextBox_AnswererQuesToAns,
                TextBox_TimeAnswerQuesToAns,
                TextBox_AnswerQuesToAns,
                CommandButton_ViewAnswererQuesToAns,
                MultiPage_ResultsQuesToAns,
                MultiPage_SearchResultsQuesToAns,
                MultiPage_InternetSearchResultsQuesToAns,
                ListBox_TrevaQuesToAns,
                ListBox_InternetQuesToAns,
                ListBox_ResultLinksQuesToAns,
                ListBox_ResultEnginesQuesToAns};
    case QuestionPage::MyQues:
        return {QStringLiteral("MyQues"),
                ActiveMyQuestionNode,
                DOMMyQuestions,
                TextBox_AskerMyQues,
                TextBox_TimeAskedMyQues,
                TextBox_InfoMyQues,
                TextBox_QuestionMyQues,
                TextBox_GlossaryEntryMyQues,
                CommandButton_ViewAskerMyQues,
                ListBox_AnswersMyQues,
                AnswerNodesMyQues,
                ActiveAnswerNodeMyQues,
                TextBox_AnswererMyQues,
                TextBox_TimeAnswerMyQues,
                TextBox_AnswerMyQues,
                CommandButton_ViewAnswererMyQues,
                MultiPage_ResultsMyQues,
                MultiPage_SearchResultsMyQues,
                MultiPage_InternetSearchResultsMyQues,
                ListBox_TrevaMyQues,
                ListBox_InternetMyQues,
                ListBox_ResultLinksMyQues,
                ListBox_ResultEnginesMyQues};
    case QuestionPage::MyAns:
        break;
    }
    return {QStringLiteral("MyAns"),
            ActiveMyAnswerNode,
            DOMMyAnswers,
            TextBox_AskerMyAns,
            TextBox_TimeAskedMyAns,
            TextBox_InfoMyAns,
            TextBox_QuestionMyAns,
            TextBox_GlossaryEntryMyAns,
            CommandButton_ViewAskerMyAns,
            ListBox_AnswersMyAns,
            AnswerNodesMyAns,
            ActiveAnswerNodeMyAns,
            TextBox_AnswererMyAns,
            TextBox_TimeAnswerMyAns,
            TextBox_AnswerMyAns,
            CommandButton_ViewAnswererMyAns,
            MultiPage_ResultsMyAns,
            MultiPage_SearchResultsMyAns,
            MultiPage_InternetSearchResultsMyAns,
            ListBox_TrevaMyAns,
            ListBox_InternetMyAns,
            ListBox_ResultLinksMyAns,
            ListBox_ResultEnginesMyAns};
}

// ---- A question on the answering page's compact view or a history page ----

void TrevaMain::DrawQuestion(const QuestionPageParts& page) {
    QString sourceLang;
    QString targetLang;
    Miscelleanous::BuildQuestionRichText(*this, page.Question, page.Document, page.Asker, page.TimeAsked,
                                         page.Info, page.QuestionView, page.GlossaryEntry, QuestionViewHeight,
                                         sourceLang, targetLang, page.ViewAsker);
}

void TrevaMain::DrawAnswer(const QuestionPageParts& page) {
    // The answers are the page's own question's: its languages decode them, whatever another
    // page rendered last.
    Miscelleanous::BuildAnswerRichText(*this, page.Document, page.Question, page.ActiveAnswer,
                                       page.AnswerNodes, page.Answerer, page.TimeAnswered, page.AnswerView,
                                       Field(page.Question, "source_lang"),
                                       Field(page.Question, "target_lang"), page.ViewAnswerer);
}

void TrevaMain::ShowQuestionOnPage(QuestionPage which) {
    const QuestionPageParts page = PartsOf(which);
    DrawPage(which, page.Question, [this, &page] {
        DrawQuestion(page);
        // Listing the answers chooses one, which the page's answers-list click shows.
        Miscelleanous::FillAnswerList(*this, page.Answers, page.Question, page.ActiveAnswer, page.AnswerNodes,
                                      page.Answerer, page.TimeAnswered, page.AnswerView,
                                      Field(page.Question, "source_lang"),
                                      Field(page.Question, "target_lang"), page.ViewAnswerer);
        SetSearchResultNodes(page.Question);
        Miscelleanous::FillSearchResultLists(
            QuestionElement::ReadText(page.Question, QStringLiteral("term"), page.Question),
            TrevaSearchResultsNode, InternetTranslationResultsNode, InternetSearchResultsNode, page.Treva,
            page.Internet, page.ResultLinks, page.ResultEngines);
        Miscelleanous::EnableSearchResultControls(page.Results, page.SearchResults,
                                                  page.InternetSearchResults, page.Answers, page.Treva,
                                                  page.Internet, page.ResultLinks, page.ResultEngines);
    });
    ShowGlossaryFrame(which);
    EnablePageCommands(which);
}

void TrevaMain::DrawPage(QuestionPage which, const QDomElement& question, const std::function<void()>& draw) {
    const PageChoice choice = ChoiceOf(which, question);
    DrawnQuestion& drawn = DrawnOn(which);
    const bool classic = ClassicView(which);
    // The classic view draws no results: the result lists keep what they showed.
    drawn = {question, classic, classic ? drawn.results : question};
    draw();
    // A first showing has nothing chosen to give back.
    ShowChoiceAgain(which, choice);
}

bool TrevaMain::ClassicView(QuestionPage which) const {
    return which == QuestionPage::QuesToAns && QuestionsToAnswerViewMode != 0;
}

void TrevaMain::SetSearchResultNodes(const QDomElement& question) {
    TrevaSearchResultsNode = DOM_XML_parser::GetXMLNode(question, QStringLiteral("search_results/treva"));
    InternetTranslationResultsNode =
        DOM_XML_parser::GetXMLNode(question, QStringLiteral("search_results/internet"));
    InternetSearchResultsNode =
        DOM_XML_parser::GetXMLNode(question, QStringLiteral("search_results/internet_search"));
}

void TrevaMain::ShowGlossaryFrame(QuestionPage which) {
    QGroupBox* frame = nullptr;
    QLineEdit* box = nullptr;
    bool detailView = true;
    switch (which) {
    case QuestionPage::QuesToAns:
        if (QuestionsToAnswerViewMode != 0)
            return;
        frame = Frame_Glossary;
        box = TextBox_Glossary;
        break;
    case QuestionPage::MyQues:
        frame = Frame_GlossaryMyQues;
        box = TextBox_GlossaryMyQues;
        detailView = MyQuestionsViewMode == 0;
        break;
    case QuestionPage::MyAns:
        frame = Frame_GlossaryMyAns;
        box = TextBox_GlossaryMyAns;
        detailView = MyAnswersViewMode == 0;
        break;
    case QuestionPage::Ask:
        return;
    }
    const QString glossary = Miscelleanous::GlossaryLine(PartsOf(which).Question);
    SetPlainTextWithinBounds(box, glossary);
    frame->setVisible(detailView && !glossary.isEmpty());
}

// ---- Answers lists ----

void TrevaMain::AnswersListClick(QuestionPage which) {
    const QuestionPageParts page = PartsOf(which);
    const int row = ListRows::ListIndex(page.Answers);
    if (page.Answers->topLevelItemCount() == 0 || row < 0)
        return;
    page.ActiveAnswer = page.AnswerNodes.value(row);
    DrawAnswer(page);
    FitAnswerLines();
    EnablePageCommands(which);
    page.Answers->setFocus();
}

void TrevaMain::FollowAnswerChoices() {
    ListRows::FollowChoice(ListBox_Answers, [this] { LetGoClassicAnswer(); });
    ListRows::FollowChoice(ListBox_Votes, [this] { LetGoReview(); });
    for (QuestionPage which :
         {QuestionPage::Ask, QuestionPage::QuesToAns, QuestionPage::MyQues, QuestionPage::MyAns})
        ListRows::FollowChoice(PartsOf(which).Answers, [this, which] { LetGoAnswer(which); });
}

void TrevaMain::LetGoAnswer(QuestionPage which) {
    const QuestionPageParts page = PartsOf(which);
    page.ActiveAnswer = QDomElement();
    DrawAnswer(page);
    EnablePageCommands(which);
}

void TrevaMain::ListBox_AnswersAsk_Click() {
    AnswersListClick(QuestionPage::Ask);
}

void TrevaMain::ListBox_AnswersQuesToAns_Click() {
    AnswersListClick(QuestionPage::QuesToAns);
}

void TrevaMain::ListBox_AnswersMyQues_Click() {
    AnswersListClick(QuestionPage::MyQues);
}

void TrevaMain::ListBox_AnswersMyAns_Click() {
    AnswersListClick(QuestionPage::MyAns);
}

// ---- Views after a change to a question ----

namespace {

// Makes `row` of an answers list current and chosen again, quietly: the page's own click shows it.
void ChooseAnswerRow(QTreeWidget* list, int row) {
    const QSignalBlocker quiet(list->selectionModel());
    ListRows::SetListIndex(list, row);
    ListRows::SelectOnly(list, row);
}

// No row of the list chosen, quietly: the page lets go of what the fill chose itself.
void ChooseNone(QTreeWidget* list) {
    const QSignalBlocker quiet(list->selectionModel());
    list->clearSelection();
    ListRows::SetListIndex(list, -1);
}

} // namespace

TrevaMain::PageChoice TrevaMain::ChoiceOf(QuestionPage which, const QDomElement& question) {
    const DrawnQuestion& drawn = DrawnOn(which);
    if (question.isNull() || question != drawn.question)
        return {};
    const QuestionPageParts page = PartsOf(which);
    PageChoice choice;
    // The answer as the view drawn last lists it; the classic view lists the reviews of its answer.
    if (drawn.classic) {
        choice.answer = {ListBox_Answers, AnswerNodes};
        choice.review = {ListBox_Votes, VoteNodes};
    } else {
        choice.answer = {page.Answers, page.AnswerNodes};
    }
    // The result rows and pages he chose since the results of this question were listed, whichever
    // view was drawn since.
    if (drawn.results == question)
        choice.results =
            Miscelleanous::ResultsChoice({page.Treva, page.Internet, page.ResultLinks, page.ResultEngines},
                                         {page.Results, page.SearchResults, page.InternetSearchResults});
    return choice;
}

void TrevaMain::ShowChoiceAgain(QuestionPage which, const PageChoice& choice) {
    choice.results.Restore();
    // The answers listed anew hold the member's choice, not one picked for him: where he chose
    // none, or the one he chose is gone, none is chosen and none shown. Answers that come to a
    // question that had none are offered as a first showing offers them.
    if (!choice.answer.Listed())
        return;
    if (ClassicView(which)) {
        const int row = choice.answer.RowIn(ListBox_Answers, AnswerNodes);
        if (row < 0) {
            ChooseNone(ListBox_Answers);
            LetGoClassicAnswer();
            return;
        }
        ChooseAnswerRow(ListBox_Answers, row);
        // The answer shown again shows the review chosen of it, and none where he chose none.
        ActiveVoteNode = choice.review.Element();
        ListBox_Answers_Click();
        if (choice.review.Listed() && choice.review.RowIn(ListBox_Votes, VoteNodes) < 0) {
            ChooseNone(ListBox_Votes);
            LetGoReview();
        }
        return;
    }
    const QuestionPageParts page = PartsOf(which);
    if (const int row = choice.answer.RowIn(page.Answers, page.AnswerNodes); row >= 0) {
        ChooseAnswerRow(page.Answers, row);
        AnswersListClick(which);
    } else {
        ChooseNone(page.Answers);
        LetGoAnswer(which);
    }
}

void TrevaMain::ShowChangedElement(const QDomElement& element) {
    // A change in place is the member's (a search result deleted, a follow-up sent): its archive
    // is saved a few seconds later.
    ArchiveChangedAt(element);
    const QDomElement question = QuestionElement::QuestionOf(element);
    if (question.isNull())
        return;
    ShowQuestionRowsAgain(question);
    ShowQuestionViewsAgain(element);
}

void TrevaMain::ShowQuestionViewsAgain(const QDomElement& element) {
    // The pages that show the question holding the element (a search result's own answers lie
    // in a question of their own, within the shown one). The asking page shows its listed
    // question only while a row is chosen; else it shows the question being entered.
    for (QuestionPage which :
         {QuestionPage::Ask, QuestionPage::QuesToAns, QuestionPage::MyQues, QuestionPage::MyAns}) {
        if (!ElementChanges::Concerns(PartsOf(which).Question, element))
            continue;
        if (which == QuestionPage::Ask && ListRows::ListIndex(ListBox_Questions) < 0)
            continue;
        ShowPageAgain(which);
    }
    m_elementChanges.Tell(element);
}

void TrevaMain::ShowPageAgain(QuestionPage which) {
    const QDomElement question = PartsOf(which).Question;
    const Miscelleanous::ViewPlace place(this);
    if (which == QuestionPage::Ask) {
        // The view shows the listed question unless the entry controls do; what the user typed
        // there stays as it is.
        if (!TextBox_QuestionNewQues->isHidden())
            BuildQuestionRichTextAsk(question);
        FillQuestionResultsAsk(question, QString(), QString());
    } else if (which == QuestionPage::QuesToAns) {
        ShowDownloadedQuestionInView();
    } else {
        ShowQuestionOnPage(which);
    }
    place.Restore();
}

void TrevaMain::DrawQuestionAgain(QuestionPage which) {
    const QuestionPageParts page = PartsOf(which);
    DrawQuestion(page);
    DrawAnswer(page);
}

// ---- The answering page's classic view ----

void TrevaMain::ListBox_Answers_Click() {
    const int row = ListRows::ListIndex(ListBox_Answers);
    if (ListBox_Answers->topLevelItemCount() == 0 || row < 0)
        return;
    ActiveAnswerNode = AnswerNodes.value(row);
    Miscelleanous::ShowAnswerDetails(
        *this, this, ActiveQuestionToAnswerNode, ActiveAnswerNode, ActiveVoteNode, VoteNodes, VotesNode,
        Field(ActiveQuestionToAnswerNode, "source_lang"), Field(ActiveQuestionToAnswerNode, "target_lang"));
    FitAnswerLines();
    EnablePageCommands(QuestionPage::QuesToAns);
    ListBox_Answers->setFocus();
}

void TrevaMain::LetGoClassicAnswer() {
    // Its reviews go with it.
    ActiveAnswerNode = QDomElement();
    VotesNode = QDomElement();
    ActiveVoteNode = QDomElement();
    VoteNodes.clear();
    Miscelleanous::ClearAnswerDetails(this, true);
    EnablePageCommands(QuestionPage::QuesToAns);
}

void TrevaMain::LetGoReview() {
    ActiveVoteNode = QDomElement();
    Miscelleanous::ShowVoteDetails(this, ActiveVoteNode, QString(), QString());
    EnablePageCommands(QuestionPage::QuesToAns);
}

void TrevaMain::CommandButton_SendAddendum_Click() {
    Miscelleanous::OpenSendAddendum(*this, this, DOMQuestionsToAnswer, ListBox_Answers,
                                    ActiveQuestionToAnswerNode, ActiveAnswerNode);
}

void TrevaMain::CommandButton_GradeThisAnswer_Click() {
    Miscelleanous::OpenGradeAnswer(*this, this, DOMQuestionsToAnswer, ListBox_Answers,
                                   ActiveQuestionToAnswerNode, ActiveAnswerNode, AnswerNodes);
}

void TrevaMain::CommandButton_SendRebuttal_Click() {
    Miscelleanous::OpenSendRebuttal(*this, this, DOMQuestionsToAnswer, ListBox_Answers,
                                    ActiveQuestionToAnswerNode, ActiveAnswerNode, ActiveVoteNode, VotesNode);
}

void TrevaMain::CommandButton_SendReview_Click() {
    Miscelleanous::OpenSendPeerReview(*this, this, DOMQuestionsToAnswer, ListBox_Answers, ActiveAnswerNode,
                                      VotesNode);
}

bool TrevaMain::ShowsQuestion(const QDomElement& question) const {
    // The compact view shows its question in one text: only the classic view has the controls.
    return QuestionsToAnswerViewMode != 0 && !question.isNull() && question == ActiveQuestionToAnswerNode;
}

QString TrevaMain::ContextText() const {
    return ShownText::WholeText(TextBox_Context);
}

void TrevaMain::SetContextText(const QString& text) {
    SetPlainTextWithinBounds(TextBox_Context, text);
}

// ---- Result lists and history buttons ----

void TrevaMain::ConnectResultCommands() {
    using ListOperation = void (*)(QWidget * List, const QDomElement& QuestionNode);
    using WindowOperation =
        void (*)(PresentationWindow & main, QWidget * List, const QDomElement& QuestionNode);
    // Commands on the selected row of a page's list and the page's question, by the base names of
    // the list and the button.
    const struct {
        const char* list;
        const char* button;
        ListOperation operation;
    } listCommands[] = {
        {"ListBox_Internet", "CommandButton_ViewSearchResultInBrowser",
         &Miscelleanous::ViewDictionaryHitInBrowser},
        {"ListBox_ResultLinks", "CommandButton_ViewLinkInBrowser", &Miscelleanous::ViewWebResultInBrowser},
        {"ListBox_ResultEngines", "CommandButton_ViewEngineInBrowser",
         &Miscelleanous::ViewSearchEngineInBrowser},
    };
    // Commands that open a window, or change the question and so every view of it; a double-click
    // on the list repeats some of them, the focus first on their button.
    const struct {
        const char* list;
        const char* button;
        WindowOperation operation;
        bool doubleClick;
    } viewerCommands[] = {
        {"ListBox_Treva", "CommandButton_DeleteTreva", &Miscelleanous::DeleteServiceHit, false},
        {"ListBox_Internet", "CommandButton_InternetDetails", &Miscelleanous::ShowDictionaryHitDetails, true},
        {"ListBox_Internet", "CommandButton_SpecialViewSearchResult",
         &Miscelleanous::ShowDictionaryHitsInMiniBrowser, false},
        {"ListBox_Internet", "CommandButton_DeleteInternet", &Miscelleanous::DeleteDictionaryHit, false},
        {"ListBox_ResultLinks", "CommandButton_SpecialViewLinks", &Miscelleanous::ShowWebResultsInMiniBrowser,
         true},
        {"ListBox_ResultLinks", "CommandButton_DeleteLink", &Miscelleanous::DeleteWebResult, false},
        {"ListBox_ResultEngines", "CommandButton_SpecialViewEngines",
         &Miscelleanous::ShowSearchEnginesInMiniBrowser, true},
        {"ListBox_ResultEngines", "CommandButton_DeleteEngine", &Miscelleanous::DeleteSearchEngineEntry,
         false},
    };

    for (QuestionPage which :
         {QuestionPage::Ask, QuestionPage::QuesToAns, QuestionPage::MyQues, QuestionPage::MyAns}) {
        const QuestionPageParts page = PartsOf(which);
        const auto control = [this, &page](const char* base) {
            return findChild<QWidget*>(QLatin1String(base) + page.Suffix);
        };
        const QDomElement* question = &page.Question;
        for (const auto& command : listCommands) {
            QWidget* list = control(command.list);
            const ListOperation operation = command.operation;
            connect(qobject_cast<QPushButton*>(control(command.button)), &QPushButton::clicked, this,
                    [list, question, operation] { operation(list, *question); });
        }
        for (const auto& command : viewerCommands) {
            auto* list = qobject_cast<QTreeWidget*>(control(command.list));
            auto* button = qobject_cast<QPushButton*>(control(command.button));
            const WindowOperation operation = command.operation;
            connect(button, &QPushButton::clicked, this,
                    [this, list, question, operation] { operation(*this, list, *question); });
            if (command.doubleClick)
                connect(list, &QTreeWidget::itemDoubleClicked, this,
                        [this, list, button, question, operation] {
                            button->setFocus();
                            operation(*this, list, *question);
                        });
        }
        // The service hits' details show the hit of the page's own question, whichever page
        // showed a question last.
        QTreeWidget* trevaList = page.Treva;
        auto* details = qobject_cast<QPushButton*>(control("CommandButton_TrevaDetails"));
        const QDomDocument* document = &page.Document;
        const auto showHit = [this, trevaList, details, question, document] {
            Miscelleanous::ShowServiceHitDetails(
                *this, details, trevaList, *document,
                DOM_XML_parser::GetXMLNode(*question, QStringLiteral("search_results/treva")));
        };
        connect(details, &QPushButton::clicked, this, showHit);
        connect(trevaList, &QTreeWidget::itemDoubleClicked, this, showHit);
    }

    // A member's recent questions or answers, requested from the service: the member of the
    // element the page shows, under the name its field shows.
    const struct {
        QPushButton* button;
        const QDomElement& element;
        const char* idField;
        QLineEdit* name;
        const QString& kind;
        QDomDocument& document;
        const QDomElement& question;
    } histories[] = {
        {CommandButton_AnswererHistory, ActiveAnswerNode, "answerer_id", TextBox_Answerer,
         Miscelleanous::HistoryModes::Answers, DOMAnswerersAnswers, ActiveQuestionToAnswerNode},
        {CommandButton_AnswererHistoryAsk, ActiveAnswerNodeAsk, "answerer_id", TextBox_AnswererAsk,
         Miscelleanous::HistoryModes::Answers, DOMAnswerersAnswers, ActiveNewQuestionNode},
        {CommandButton_AnswererHistoryQuesToAns, ActiveAnswerNodeQuesToAns, "answerer_id",
         TextBox_AnswererQuesToAns, Miscelleanous::HistoryModes::Answers, DOMAnswerersAnswers,
         ActiveQuestionToAnswerNode},
        {CommandButton_AnswererHistoryMyQues, ActiveAnswerNodeMyQues, "answerer_id", TextBox_AnswererMyQues,
         Miscelleanous::HistoryModes::Answers, DOMAnswerersAnswers, ActiveMyQuestionNode},
        {CommandButton_AnswererHistoryMyAns, ActiveAnswerNodeMyAns, "answerer_id", TextBox_AnswererMyAns,
         Miscelleanous::HistoryModes::Answers, DOMAnswerersAnswers, ActiveMyAnswerNode},
        {CommandButton_AskerHistoryQuesToAns, ActiveQuestionToAnswerNode, "asker_id", TextBox_AskerQuesToAns,
         Miscelleanous::HistoryModes::Questions, DOMAskersQuestions, ActiveQuestionToAnswerNode},
        {CommandButton_AskerHistoryMyQues, ActiveMyQuestionNode, "asker_id", TextBox_AskerMyQues,
         Miscelleanous::HistoryModes::Questions, DOMAskersQuestions, ActiveMyQuestionNode},
        {CommandButton_AskerHistoryMyAns, ActiveMyAnswerNode, "asker_id", TextBox_AskerMyAns,
         Miscelleanous::HistoryModes::Questions, DOMAskersQuestions, ActiveMyAnswerNode},
        {CommandButton_VoterHistory, ActiveVoteNode, "voter_id", TextBox_User,
         Miscelleanous::HistoryModes::Answers, DOMVotersAnswers, ActiveQuestionToAnswerNode},
    };
    for (const auto& history : histories) {
        const QDomElement* element = &history.element;
        const QString field = QString::fromLatin1(history.idField);
        QLineEdit* name = history.name;
        const QString kind = history.kind;
        QDomDocument* document = &history.document;
        const QDomElement* question = &history.question;
        connect(history.button, &QPushButton::clicked, this,
                [this, element, field, name, kind, document, question] {
                    Miscelleanous::ShowUserHistory(QuestionElement::ReadField(*element, field),
                                                   ShownText::WholeText(name), kind, *document, *question,
                                                   *this);
                });
    }
}
