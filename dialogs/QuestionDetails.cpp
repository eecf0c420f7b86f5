/*
 * Builds and runs the question details dialog. The constructor lays out, in points, the question
 * list, the details frame, nested result tabs and the bottom buttons. It then connects each button
 * to its handler and registers the caption rows that name controls on a language change. The
 * opener sets Mode and QuestionNode and then calls PrepareQuestions once, which fills the question
 * list, shrinks the window for a single unsent question and selects the first row.
 * ShowQuestionResults fills the four result lists from the active question's stored results, and
 * each button handler passes one of those lists with the chosen question to a Miscelleanous
 * helper.
 */
#include "dialogs/QuestionDetails.h"

#include "common/DOM_XML_parser.h"
#include "common/NamedControl.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "dialogs/QuestionMatching.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/SearchResultActions.h"
#include "presentation/SearchResultLists.h"
#include "presentation/TextView.h"
#include "presentation/UserHistory.h"
#include "service/QuestionElement.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A page of a page control: its list with the list's buttons underneath.
QWidget* listPage(QTabWidget* pages, const char* name, QTreeWidget*& list, const char* listName,
                  std::initializer_list<std::pair<QPushButton**, const char*>> buttons) {
    // Builds one tab: the list on top and the given buttons in a row below it. The caller's list
    // and button members are written through the reference and the pointer-to-pointer arguments,
    // so they are valid once this returns.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    list = NamedListBox(page, listName, 2);
    auto* row = new QHBoxLayout;
    for (const auto& [button, buttonName] : buttons) {
        *button = NamedControl<QPushButton>(page, buttonName);
        row->addWidget(*button);
    }
    // The trailing stretch keeps the buttons packed to the left of the row.
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch factor 1 gives the list all of the page's spare height, while the button row keeps
    // its natural height.
    layout->addWidget(list, 1);
    layout->addLayout(row);
    // The tab gets no text here. The caption rows registered in the constructor name the tab by
    // its index, so the order of addTab calls matters.
    pages->addTab(page, QString());
    return page;
}

// Design of the window, in points.
constexpr double DesignWidth = 486;
constexpr double FrameTop = 6;
constexpr double FrameHeight = 172;
constexpr double ResultsHeight = 290;
constexpr double ButtonHeight = 21;

} // namespace

QuestionDetails::QuestionDetails(QuestionDialogsWindow& main, QWidget* parent)
    : QuestionWindow(QStringLiteral("QuestionDetails"), QStringLiteral("Dialog_QuestionsDetails"), main, true,
                     parent) {
    Miscelleanous::DeclareQuestionViewKind(this, Miscelleanous::QuestionDetailsView);
    OffersGrading = true;
    // Must run before the placements, connections and caption rows below, all of which use the tab
    // and button pointers it sets.
    buildResultControls();
    CommandButton_Answer = NamedControl<QPushButton>(this, "CommandButton_Answer");

    // The list sits under its 12-point label. Its top is 6 + 14 = 20 and its height is 172 - 14 =
    // 158, so it ends at 178, level with the bottom of the frame.
    NamedControls::SetPlace(Label_Questions, {6, FrameTop, 100, 12});
    NamedControls::SetPlace(ListBox_Questions, {6, FrameTop + 14, 100, FrameHeight - 14});
    // Left 112 = 6 + 100 + 6 puts the frame one 6-point gap right of the list. Its right edge, 112
    // + 368 = 480, lines up with the results' 6 + 474.
    NamedControls::SetPlace(Frame_Details, {112, FrameTop, 368, FrameHeight});
    // 6 + 172 + 6 = 184: the results start one gap below the frame.
    const double resultsTop = FrameTop + FrameHeight + 6;
    NamedControls::SetPlace(MultiPage_Results, {6, resultsTop, 474, ResultsHeight});
    // 184 + 290 + 6 = 480 is the top of the bottom button row.
    const double buttonsTop = resultsTop + ResultsHeight + 6;
    NamedControls::SetPlace(CommandButton_Help, {6, buttonsTop, 60, ButtonHeight});
    // Gaps of 6 points: 150 + 110 + 6 = 266 and 266 + 130 + 6 = 402. The Cancel button then ends
    // at 402 + 78 = 480, the same right edge as the results.
    NamedControls::SetPlace(CommandButton_Answer, {150, buttonsTop, 110, ButtonHeight});
    NamedControls::SetPlace(CommandButton_ViewInBrowser, {266, buttonsTop, 130, ButtonHeight});
    NamedControls::SetPlace(CommandButton_Cancel, {402, buttonsTop, 78, ButtonHeight});
    // The window is 486 points wide, a 6-point margin on each side of 474. It is 480 + 21 + 6 =
    // 507 points high, and both values are converted to pixels for this widget.
    resize(NamedControls::ToPixels(this, DesignWidth),
           NamedControls::ToPixels(this, buttonsTop + ButtonHeight + 6));

    // The three history buttons are inherited, not created here; only their clicks are connected.
    connect(CommandButton_AskerHistory, &QPushButton::clicked, this,
            &QuestionDetails::CommandButton_AskerHistory_Click);
    connect(CommandButton_AnswererHistory, &QPushButton::clicked, this,
            &QuestionDetails::CommandButton_AnswererHistory_Click);
    connect(CommandButton_VoterHistory, &QPushButton::clicked, this,
            &QuestionDetails::CommandButton_VoterHistory_Click);
    connect(CommandButton_Answer, &QPushButton::clicked, this, &QuestionDetails::CommandButton_Answer_Click);
    // Every handler in the table takes no arguments, so the bool argument of clicked is dropped.
    const std::pair<QPushButton*, void (QuestionDetails::*)()> handlers[] = {
        {CommandButton_TrevaDetails, &QuestionDetails::CommandButton_TrevaDetails_Click},
        {CommandButton_DeleteTreva, &QuestionDetails::CommandButton_DeleteTreva_Click},
        {CommandButton_InternetDetails, &QuestionDetails::CommandButton_InternetDetails_Click},
        {CommandButton_SpecialViewSearchResult,
         &QuestionDetails::CommandButton_SpecialViewSearchResult_Click},
        {CommandButton_ViewSearchResultInBrowser,
         &QuestionDetails::CommandButton_ViewSearchResultInBrowser_Click},
        {CommandButton_DeleteInternet, &QuestionDetails::CommandButton_DeleteInternet_Click},
        {CommandButton_SpecialViewLinks, &QuestionDetails::CommandButton_SpecialViewLinks_Click},
        {CommandButton_ViewLinkInBrowser, &QuestionDetails::CommandButton_ViewLinkInBrowser_Click},
        {CommandButton_DeleteLink, &QuestionDetails::CommandButton_DeleteLink_Click},
        {CommandButton_SpecialViewEngines, &QuestionDetails::CommandButton_SpecialViewEngines_Click},
        {CommandButton_ViewEngineInBrowser, &QuestionDetails::CommandButton_ViewEngineInBrowser_Click},
        {CommandButton_DeleteEngine, &QuestionDetails::CommandButton_DeleteEngine_Click},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, handler);
    // A tree widget receives its mouse events on its viewport, so the filter goes there;
    // eventFilter matches the event against viewport().
    for (QTreeWidget* list : {ListBox_Treva, ListBox_Internet, ListBox_ResultLinks, ListBox_ResultEngines})
        list->viewport()->installEventFilter(this);

    // The shared rows are registered first, then this dialog's own rows in group Dialog_MorvTreva.
    // Several buttons share one key, as the three Button_BrowserView rows do.
    AddSharedCaptionRows();
    const QString group = QStringLiteral("Dialog_MorvTreva");
    // The tab entries are taken by index and must match the addTab order in buildResultControls.
    // MultiPage_Results holds search then answers, MultiPage_SearchResults holds Internet then
    // InternetSearch, and MultiPage_InternetSearchResults holds Links then Engines.
    const std::pair<QWidget*, const char*> rows[] = {
        {CommandButton_Answer, "Button_Answer"},
        {CommandButton_ViewInBrowser, "Button_BrowserView"},
        {CommandButton_ViewSearchResultInBrowser, "Button_BrowserView"},
        {CommandButton_ViewLinkInBrowser, "Button_BrowserView"},
        {CommandButton_AskerHistory, "Button_History"},
        {CommandButton_TrevaDetails, "Button_DisplayDetails"},
        {CommandButton_DeleteTreva, "Button_DeleteSearchResultTreva"},
        {CommandButton_SpecialViewSearchResult, "Button_SpecialView"},
        {CommandButton_SpecialViewLinks, "Button_SpecialView"},
        {MultiPage_Results->widget(0), "Tab_SearchResults"},
        {MultiPage_Results->widget(1), "Tab_TrevaAnswers"},
        {MultiPage_SearchResults->widget(0), "Tab_InternetLanguage"},
        {MultiPage_SearchResults->widget(1), "Tab_InternetSearch"},
        {MultiPage_InternetSearchResults->widget(0), "Tab_Links"},
        {MultiPage_InternetSearchResults->widget(1), "Tab_Engines"},
    };
    for (const auto& [control, key] : rows)
        AddCaptionRow(control, group, QLatin1String(key));
    // Called only after every control and caption row exists.
    FinishControls();
}

// Nesting: MultiPage_Results holds the search page and the answers page. The search page puts the
// Treva list beside MultiPage_SearchResults, whose second tab holds
// MultiPage_InternetSearchResults with the Links and Engines pages.
void QuestionDetails::buildResultControls() {
    MultiPage_Results = NamedControl<QTabWidget>(this, "MultiPage_Results");

    // Search results: the service's matches beside the web results.
    auto* searchPage = new QWidget;
    searchPage->setObjectName(QStringLiteral("SearchResults"));
    ListBox_Treva = NamedListBox(searchPage, "ListBox_Treva", 2);
    CommandButton_TrevaDetails = NamedControl<QPushButton>(searchPage, "CommandButton_TrevaDetails");
    CommandButton_DeleteTreva = NamedControl<QPushButton>(searchPage, "CommandButton_DeleteTreva");
    // Parented to the search page, so it lays out inside that tab and not on the dialog.
    MultiPage_SearchResults = NamedControl<QTabWidget>(searchPage, "MultiPage_SearchResults");
    listPage(MultiPage_SearchResults, "Internet", ListBox_Internet, "ListBox_Internet",
             {{&CommandButton_InternetDetails, "CommandButton_InternetDetails"},
              {&CommandButton_SpecialViewSearchResult, "CommandButton_SpecialViewSearchResult"},
              {&CommandButton_ViewSearchResultInBrowser, "CommandButton_ViewSearchResultInBrowser"},
              {&CommandButton_DeleteInternet, "CommandButton_DeleteInternet"}});
    auto* internetSearch = new QWidget;
    internetSearch->setObjectName(QStringLiteral("InternetSearch"));
    MultiPage_InternetSearchResults =
        NamedControl<QTabWidget>(internetSearch, "MultiPage_InternetSearchResults");
    listPage(MultiPage_InternetSearchResults, "Links", ListBox_ResultLinks, "ListBox_ResultLinks",
             {{&CommandButton_SpecialViewLinks, "CommandButton_SpecialViewLinks"},
              {&CommandButton_ViewLinkInBrowser, "CommandButton_ViewLinkInBrowser"},
              {&CommandButton_DeleteLink, "CommandButton_DeleteLink"}});
    listPage(MultiPage_InternetSearchResults, "Engines", ListBox_ResultEngines, "ListBox_ResultEngines",
             {{&CommandButton_SpecialViewEngines, "CommandButton_SpecialViewEngines"},
              {&CommandButton_ViewEngineInBrowser, "CommandButton_ViewEngineInBrowser"},
              {&CommandButton_DeleteEngine, "CommandButton_DeleteEngine"}});
    auto* internetSearchLayout = new QVBoxLayout(internetSearch);
    internetSearchLayout->setContentsMargins(2, 2, 2, 2);
    internetSearchLayout->addWidget(MultiPage_InternetSearchResults);
    // Added as the second tab, after the Internet page that listPage added above.
    MultiPage_SearchResults->addTab(internetSearch, QString());

    auto* trevaButtons = new QHBoxLayout;
    trevaButtons->addWidget(CommandButton_TrevaDetails);
    trevaButtons->addWidget(CommandButton_DeleteTreva);
    auto* trevaColumn = new QVBoxLayout;
    trevaColumn->addWidget(ListBox_Treva, 1);
    trevaColumn->addLayout(trevaButtons);
    auto* searchLayout = new QHBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    // The Treva column and the nested tabs share the width 2 : 3.
    searchLayout->addLayout(trevaColumn, 2);
    searchLayout->addWidget(MultiPage_SearchResults, 3);
    MultiPage_Results->addTab(searchPage, QString());

    // The answers with their reviews.
    auto* answersPage = new QWidget;
    answersPage->setObjectName(QStringLiteral("TrevaAnswers"));
    auto* answersLayout = new QVBoxLayout(answersPage);
    answersLayout->setContentsMargins(0, 0, 0, 0);
    // AnswersArea supplies the answer controls, which fill the second result tab with no margin.
    answersLayout->addWidget(AnswersArea());
    MultiPage_Results->addTab(answersPage, QString());
    // The dialog opens on the answers tab, not on the search results.
    MultiPage_Results->setCurrentIndex(1);

    // Each list is followed by its row buttons. The three mini-browser buttons are not passed.
    Miscelleanous::OfferRowCommandsWhileChosen(
        {ListBox_Treva, CommandButton_TrevaDetails, CommandButton_DeleteTreva, ListBox_Internet,
         CommandButton_InternetDetails, CommandButton_ViewSearchResultInBrowser, CommandButton_DeleteInternet,
         ListBox_ResultLinks, CommandButton_ViewLinkInBrowser, CommandButton_DeleteLink,
         ListBox_ResultEngines, CommandButton_ViewEngineInBrowser, CommandButton_DeleteEngine});
}

// The base call sets every control that has a caption row. The buttons below have no row of their
// own and copy the text of a sibling that does, so they must follow that call.
void QuestionDetails::ChangeLang(int& language) {
    QuestionWindow::ChangeLang(language);
    CopySharedCaptions();
    CommandButton_AnswererHistory->setText(CommandButton_AskerHistory->text());
    CommandButton_VoterHistory->setText(CommandButton_AskerHistory->text());
    CommandButton_InternetDetails->setText(CommandButton_TrevaDetails->text());
    for (QPushButton* button :
         {CommandButton_DeleteInternet, CommandButton_DeleteLink, CommandButton_DeleteEngine})
        button->setText(CommandButton_DeleteTreva->text());
    CommandButton_ViewEngineInBrowser->setText(CommandButton_ViewLinkInBrowser->text());
    CommandButton_SpecialViewEngines->setText(CommandButton_SpecialViewLinks->text());
}

void QuestionDetails::PrepareQuestions() {
    // A second call does nothing, which keeps the list and the compacted layout from being built
    // twice.
    if (m_questionsPrepared)
        return;
    m_questionsPrepared = true;

    // Mode 99 lists exactly the one element in QuestionNode. Modes 0 and 2 list the rows selected
    // in the main window's list, matched against the archive body of that mode. Any other mode
    // lists nothing.
    if (Mode == 99) {
        ListQuestions({QuestionNode}, false);
    } else if (Mode == 0 || Mode == 2) {
        QuestionsNode = Mode == 0 ? Main().MyQuestionsNode() : Main().MyAnswersNode();
        // The selection is found by object name on the presentation's main widget, so it is read
        // as it stands when the dialog is prepared.
        const QWidget* selection = NamedControls::Find(Main().Presentation().MainWidget(),
                                                       Mode == 0 ? QStringLiteral("ListBox_MyQuestions")
                                                                 : QStringLiteral("ListBox_MyAnswers"));
        ListQuestions(QuestionMatching::SelectedQuestions(selection, QuestionsNode), true);
    } else {
        ListQuestions({}, false);
    }

    // Only one question gets the single-question layout. With several questions the frame keeps
    // the constructor's sizes.
    if (QuestionNodes().size() == 1) {
        PrepareDialogForOneQuestion();
        // A question that was never sent has nothing but what is shown above its context; a
        // sent one keeps its context, whichever list it came from.
        if (DOM_XML_parser::GetXMLValue(QuestionNodes().first(), QStringLiteral("treva_id")).isEmpty())
            compact();
    }
    // With an empty list nothing is selected and no question is shown.
    if (ListBox_Questions->topLevelItemCount() > 0)
        NamedControls::SelectRow(ListBox_Questions, 0);
}

void QuestionDetails::PrepareDialogForOneQuestion() {
    ArrangeForOneQuestion({474, 213, 243, 370, 376, 180, 276, 289, 207, 250, 350});
    // Moves the asker history button so its left edge sits 30 points left of the time-asked box.
    // The box's pixel x is converted to points first.
    NamedControls::SetLeftPoints(CommandButton_AskerHistory,
                                 NamedControls::ToPoints(TextBox_TimeAsked, TextBox_TimeAsked->x()) - 30);
}

// Cuts the empty space under the source-language box from the frame and moves everything below it
// up by that amount. For example, with a frame 200 points high and the box's bottom at 150, spare
// = 200 - (150 + 9) = 41. The window and frame each lose 41 points, and the results and buttons
// move up with them.
void QuestionDetails::compact() {
    using namespace NamedControls;
    // Whole points, halves to the even number.
    const double spare = std::nearbyint(
        HeightPoints(Frame_Details) - (TopPoints(TextBox_SourceLang) + HeightPoints(TextBox_SourceLang) + 9));
    // The window shrinks first, by the same point amount converted to this widget's pixels.
    resize(width(), height() - ToPixels(this, spare));
    SetHeightPoints(Frame_Details, HeightPoints(Frame_Details) - spare);
    SetTopPoints(MultiPage_Results, TopPoints(Frame_Details) + HeightPoints(Frame_Details) + 6);
    Label_Context->hide();
    TextBox_Context->hide();
    SetTopPoints(CommandButton_Help, TopPoints(MultiPage_Results) + HeightPoints(MultiPage_Results) + 6);
    // The other bottom buttons follow the help button's new top, so the row stays level.
    for (QPushButton* button : {CommandButton_Answer, CommandButton_ViewInBrowser, CommandButton_Cancel})
        SetTopPoints(button, TopPoints(CommandButton_Help));
}

// The four result lists and their three tab widgets, in the same order used elsewhere in this
// dialog.
Miscelleanous::ResultsChoice QuestionDetails::ResultsShown() const {
    return {{ListBox_Treva, ListBox_Internet, ListBox_ResultLinks, ListBox_ResultEngines},
            {MultiPage_Results, MultiPage_SearchResults, MultiPage_InternetSearchResults}};
}

// The result pages hold the answers too.
QWidget* QuestionDetails::QuestionResultsArea() const {
    return MultiPage_Results;
}

void QuestionDetails::ShowQuestionResults() {
    // Stored because the Treva details handler hands this node on later. It is re-read on each
    // show, so it always follows the active question.
    TrevaHitsNode = DOM_XML_parser::GetXMLNode(ActiveQuestionNode, QStringLiteral("search_results/treva"));
    Miscelleanous::FillSearchResultLists(
        QuestionElement::ReadText(ActiveQuestionNode, QStringLiteral("term"), ActiveQuestionNode),
        TrevaHitsNode,
        DOM_XML_parser::GetXMLNode(ActiveQuestionNode, QStringLiteral("search_results/internet")),
        DOM_XML_parser::GetXMLNode(ActiveQuestionNode, QStringLiteral("search_results/internet_search")),
        ListBox_Treva, ListBox_Internet, ListBox_ResultLinks, ListBox_ResultEngines);
    // ListBox_Answers is passed along with the result lists and tabs.
    Miscelleanous::EnableSearchResultControls(MultiPage_Results, MultiPage_SearchResults,
                                              MultiPage_InternetSearchResults, ListBox_Answers, ListBox_Treva,
                                              ListBox_Internet, ListBox_ResultLinks, ListBox_ResultEngines);
}

// Uses the chosen question's asker_id and the name shown in TextBox_Asker, with the history
// document kept for askers' questions.
void QuestionDetails::CommandButton_AskerHistory_Click() {
    Miscelleanous::ShowUserHistory(DOM_XML_parser::GetXMLValue(ChosenQuestion(), QStringLiteral("asker_id")),
                                   ShownText::WholeText(TextBox_Asker),
                                   Miscelleanous::HistoryModes::Questions,
                                   Main().Presentation().HistoryDocument(HistoryKind::AskersQuestions),
                                   ChosenQuestion(), Main().Presentation());
}

// The answerer comes from the active answer, not from the question. The question is still passed
// along.
void QuestionDetails::CommandButton_AnswererHistory_Click() {
    Miscelleanous::ShowUserHistory(
        DOM_XML_parser::GetXMLValue(ActiveAnswerNode, QStringLiteral("answerer_id")),
        ShownText::WholeText(TextBox_Answerer), Miscelleanous::HistoryModes::Answers,
        Main().Presentation().HistoryDocument(HistoryKind::AnswerersAnswers), ChosenQuestion(),
        Main().Presentation());
}

// The voter comes from the active vote and uses the Answers history mode with the voters' history
// document.
void QuestionDetails::CommandButton_VoterHistory_Click() {
    Miscelleanous::ShowUserHistory(DOM_XML_parser::GetXMLValue(ActiveVoteNode, QStringLiteral("voter_id")),
                                   ShownText::WholeText(TextBox_User), Miscelleanous::HistoryModes::Answers,
                                   Main().Presentation().HistoryDocument(HistoryKind::VotersAnswers),
                                   ChosenQuestion(), Main().Presentation());
}

void QuestionDetails::CommandButton_Answer_Click() {
    Main().CommandButton_Answer_Click();
    // The answer dialog kept a draft of the shown question, or none: the button reads as the
    // answering page's again, and the answers list the draft.
    if (const QWidget* pageButton =
            NamedControls::Find(Main().Presentation().MainWidget(), QStringLiteral("CommandButton_Answer")))
        CommandButton_Answer->setText(NamedControls::Caption(pageButton));
    // A new answer to the question whose answer the service accepted went into its copy, which the
    // member answers from now on: the details show that one, and the button answers it again.
    const QDomElement answered = Main().QuestionToAnswer();
    // This applies only in mode 99, and only when the main window's question is a different
    // element with the same treva_id. For example, if QuestionNode and the answered element both
    // carry treva_id "x", the dialog switches to the answered element, relists it and selects it.
    if (Mode == 99 && !answered.isNull() && answered != QuestionNode &&
        DOM_XML_parser::GetXMLValue(answered, QStringLiteral("treva_id")) ==
            DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("treva_id"))) {
        QuestionNode = answered;
        ListQuestions({QuestionNode}, false);
        NamedControls::SelectRow(ListBox_Questions, 0);
    }
    // Runs whether or not the question was swapped.
    ShowQuestionAgain();
}

void QuestionDetails::CommandButton_TrevaDetails_Click() {
    // With no chosen question it returns at once. Otherwise SourceDOM and the TrevaHitsNode from
    // ShowQuestionResults go to the helper with the list.
    if (ChosenQuestion().isNull())
        return;
    Miscelleanous::ShowServiceHitDetails(Main().Presentation(), CommandButton_TrevaDetails, ListBox_Treva,
                                         SourceDOM, TrevaHitsNode);
}

// This and the handlers below each pass one result list and the chosen question to a helper. The
// view-in-browser helpers are the only ones not given the presentation.
void QuestionDetails::CommandButton_DeleteTreva_Click() {
    Miscelleanous::DeleteServiceHit(Main().Presentation(), ListBox_Treva, ChosenQuestion());
}

void QuestionDetails::CommandButton_InternetDetails_Click() {
    Miscelleanous::ShowDictionaryHitDetails(Main().Presentation(), ListBox_Internet, ChosenQuestion());
}

void QuestionDetails::CommandButton_SpecialViewSearchResult_Click() {
    Miscelleanous::ShowDictionaryHitsInMiniBrowser(Main().Presentation(), ListBox_Internet, ChosenQuestion());
}

void QuestionDetails::CommandButton_ViewSearchResultInBrowser_Click() {
    Miscelleanous::ViewDictionaryHitInBrowser(ListBox_Internet, ChosenQuestion());
}

void QuestionDetails::CommandButton_DeleteInternet_Click() {
    Miscelleanous::DeleteDictionaryHit(Main().Presentation(), ListBox_Internet, ChosenQuestion());
}

void QuestionDetails::CommandButton_SpecialViewLinks_Click() {
    Miscelleanous::ShowWebResultsInMiniBrowser(Main().Presentation(), ListBox_ResultLinks, ChosenQuestion());
}

void QuestionDetails::CommandButton_ViewLinkInBrowser_Click() {
    Miscelleanous::ViewWebResultInBrowser(ListBox_ResultLinks, ChosenQuestion());
}

void QuestionDetails::CommandButton_DeleteLink_Click() {
    Miscelleanous::DeleteWebResult(Main().Presentation(), ListBox_ResultLinks, ChosenQuestion());
}

void QuestionDetails::CommandButton_SpecialViewEngines_Click() {
    Miscelleanous::ShowSearchEnginesInMiniBrowser(Main().Presentation(), ListBox_ResultEngines,
                                                  ChosenQuestion());
}

void QuestionDetails::CommandButton_ViewEngineInBrowser_Click() {
    Miscelleanous::ViewSearchEngineInBrowser(ListBox_ResultEngines, ChosenQuestion());
}

void QuestionDetails::CommandButton_DeleteEngine_Click() {
    Miscelleanous::DeleteSearchEngineEntry(Main().Presentation(), ListBox_ResultEngines, ChosenQuestion());
}

// A double click on a result list acts as the list's main button.
bool QuestionDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Pairs each result list with the button that its double click presses.
        const std::pair<QTreeWidget*, QPushButton*> lists[] = {
            {ListBox_Treva, CommandButton_TrevaDetails},
            {ListBox_Internet, CommandButton_InternetDetails},
            {ListBox_ResultLinks, CommandButton_SpecialViewLinks},
            {ListBox_ResultEngines, CommandButton_SpecialViewEngines},
        };
        for (const auto& [list, button] : lists) {
            if (watched == list->viewport()) {
                // Every list except ListBox_Treva moves the focus to its button before the click.
                if (list != ListBox_Treva)
                    button->setFocus();
                button->click();
                // Returning true keeps the double click from reaching the list itself.
                return true;
            }
        }
    }
    // Any other event, or a double click on a watched object that is not one of these viewports,
    // goes to the base filter.
    return QuestionWindow::eventFilter(watched, event);
}
