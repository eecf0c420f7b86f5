// The page "MyHistory": the archives of the member's own questions and own answers, each on an
// inner page with its list and, in the detail view, the chosen entry with its answers and results.

#include "mainwindow/TrevaMain.h"

#include "mainwindow/FormDesign.h"
#include "mainwindow/QuestionViews.h"
#include "mainwindow/WindowDesign.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace WindowDesign;

namespace {

// The room of an inner page.
constexpr double InnerWidth = PageWidth - 2 * Margin - 2 * Gap;
// The inner page's height is the page control's own height (PageHeight - Gap - Margin, as built
// below) less its tab row and a gap above and below the content.
constexpr double InnerHeight = PageHeight - Gap - Margin - TabRowHeight - 2 * Gap;

// The list is this wide in the detail view; the list-only view widens it to the full design
// width of its columns.
constexpr double ListLeft = Margin;
// The list starts below the column heads, which AddColumnHeads lays at top 2.
constexpr double ListTop = 15;
constexpr double DetailListWidth = 140;
constexpr double ButtonTop = InnerHeight - Margin - ButtonHeight;
// The detail frames begin 4 points right of the narrow list: Margin + 140 + 4.
constexpr double DetailsLeft = ListLeft + DetailListWidth + 4;
// The detail frames reach to one margin short of the inner page's right edge.
constexpr double DetailsWidth = InnerWidth - DetailsLeft - Margin;

// Column heads stand above the columns of the widened list; in the detail view the frames
// beside the narrow list cover all but the first.
void AddColumnHeads(const FormDesign& design, QWidget* page, const QList<double>& columns,
                    const QList<QLabel**>& heads, const QList<const char*>& names) {
    // Heads start 4 points in from the list's edge. Each head moves on by its column's design
    // width, so with question columns 215, 110, 110, 50 and 14 the heads begin at ListLeft + 4,
    // 219, 329, 439 and 489.
    double left = ListLeft + 4;
    // Only as many columns as heads are read, so `columns` must hold at least that many; a
    // trailing column without a head gets no label.
    for (qsizetype i = 0; i < heads.size(); ++i) {
        // A head is at least 30 points wide even over a narrower column, so the 14-point count
        // column's head can still be read; it may reach past its column's end.
        const double width = qMax(columns[i], 30.0);
        *heads[i] = design.AddLabel(page, names[i], left, 2, width, LabelHeight);
        left += columns[i];
    }
}

// The heads stay above their columns when the term column widens or narrows with the list: each
// keeps its place beside the first head, which the layout places. A head whose column begins
// beyond the list's visible width (the list beside the entry) is not shown.
void FollowColumns(QTreeWidget* list, const QList<QLabel*>& heads) {
    // The list is the connection's context, so the handler ends with the list. It runs on every
    // section resize, including those FillingColumn makes as the list widens or narrows.
    QObject::connect(list->header(), &QHeaderView::sectionResized, list, [list, heads] {
        const QHeaderView* header = list->header();
        // The first head is left where the layout placed it; each other head is set at the first
        // head's x plus its section's position in the header.
        for (qsizetype i = 1; i < heads.size(); ++i) {
            const int position = header->sectionPosition(int(i));
            heads[i]->move(heads.first()->x() + position, heads[i]->y());
            // With the 140-point list beside the entry, the term column fills the viewport, so
            // every later section starts at or beyond its width and those heads are hidden.
            heads[i]->setVisible(position < list->viewport()->width());
        }
    });
}

} // namespace

// Builds the two inner pages of Page_MyHistory, which must already exist. The column heads are
// made before their lists, and FollowColumns runs after both, as it reads the labels and the
// list's header.
void TrevaMain::BuildHistoryPage(const FormDesign& design) {
    MultiPage_MyHistory = design.Add<QTabWidget>(Page_MyHistory, "MultiPage_MyHistory", Margin, Gap,
                                                 PageWidth - 2 * Margin, PageHeight - Gap - Margin);
    Page_MyQuestions = FormDesign::AddPage(MultiPage_MyHistory, "MyQuestions");
    Page_MyAnswers = FormDesign::AddPage(MultiPage_MyHistory, "MyAnswers");
    // The list runs from below the heads down to a gap above the button row.
    const double listHeight = ButtonTop - Gap - ListTop;
    // The glossary frame sits 2 points below the question frame, and the results area 2 points
    // below the glossary; the results then fill the height down to a gap above the buttons.
    const double glossaryTop = Gap + QuestionViews::QuestionFrameHeight + 2;
    const double resultsTop = glossaryTop + QuestionViews::GlossaryFrameHeight + 2;
    const double resultsHeight = ButtonTop - Gap - resultsTop;

    // My questions.
    QWidget* page = Page_MyQuestions;
    // Six columns for five heads: the last has no width, so FillingColumn keeps no width for it,
    // and it holds data the list does not show.
    const QList<double> questionColumns = {215, 110, 110, 50, 14, 0};
    AddColumnHeads(
        design, page, questionColumns,
        {&Label_TermAsked2, &Label_SourceLang2, &Label_TargetLang2, &Label_Graded, &Label_NoOfAnswers},
        {"Label_TermAsked2", "Label_SourceLang2", "Label_TargetLang2", "Label_Graded", "Label_NoOfAnswers"});
    // Column 0 fills the list. At the detail width the other columns (284 points) leave it no
    // room, so it takes the list's whole visible width and they lie beyond it.
    ListBox_MyQuestions = design.AddList(page, "ListBox_MyQuestions", ListLeft, ListTop, DetailListWidth,
                                         listHeight, questionColumns, 0);
    FollowColumns(ListBox_MyQuestions,
                  {Label_TermAsked2, Label_SourceLang2, Label_TargetLang2, Label_Graded, Label_NoOfAnswers});
    // The question frame, glossary and results area share the details' left edge and width, so
    // they line up in one column beside the list.
    QuestionViews::BuildQuestionFrame(
        design, page, DetailsLeft, Gap, DetailsWidth, "MyQues",
        {Frame_QuestionMyQues, TextBox_QuestionMyQues, TextBox_AskerMyQues, CommandButton_ViewAskerMyQues,
         CommandButton_AskerHistoryMyQues, TextBox_TimeAskedMyQues, TextBox_InfoMyQues,
         TextBox_GlossaryEntryMyQues, CommandButton_InternetMyQues, CommandButton_MoreMyQues});
    QuestionViews::BuildGlossaryFrame(design, page, "Frame_GlossaryMyQues", "TextBox_GlossaryMyQues",
                                      DetailsLeft, glossaryTop, DetailsWidth, Frame_GlossaryMyQues,
                                      TextBox_GlossaryMyQues);
    QuestionViews::BuildResultsArea(design, page, DetailsLeft, resultsTop, DetailsWidth, resultsHeight,
                                    {"MyQues", "MyQues", "MyQues"},
                                    {MultiPage_ResultsMyQues,
                                     MultiPage_SearchResultsMyQues,
                                     MultiPage_InternetSearchResultsMyQues,
                                     ListBox_TrevaMyQues,
                                     CommandButton_TrevaDetailsMyQues,
                                     CommandButton_DeleteTrevaMyQues,
                                     ListBox_InternetMyQues,
                                     CommandButton_InternetDetailsMyQues,
                                     CommandButton_SpecialViewSearchResultMyQues,
                                     CommandButton_ViewSearchResultInBrowserMyQues,
                                     CommandButton_DeleteInternetMyQues,
                                     ListBox_ResultLinksMyQues,
                                     CommandButton_SpecialViewLinksMyQues,
                                     CommandButton_ViewLinkInBrowserMyQues,
                                     CommandButton_DeleteLinkMyQues,
                                     ListBox_ResultEnginesMyQues,
                                     CommandButton_SpecialViewEnginesMyQues,
                                     CommandButton_ViewEngineInBrowserMyQues,
                                     CommandButton_DeleteEngineMyQues,
                                     ListBox_AnswersMyQues,
                                     TextBox_AnswererMyQues,
                                     CommandButton_ViewAnswererMyQues,
                                     CommandButton_AnswererHistoryMyQues,
                                     TextBox_TimeAnswerMyQues,
                                     TextBox_AnswerMyQues});
    // The left buttons stand 2 points apart: 86 wide at ListLeft, then 70 wide at +88 and at +160.
    CommandButton_ToggleViewMyQues = design.Add<QPushButton>(page, "CommandButton_ToggleViewMyQues", ListLeft,
                                                             ButtonTop, 86, ButtonHeight);
    CommandButton_ViewSelectedMyQues = design.Add<QPushButton>(page, "CommandButton_ViewSelectedMyQues",
                                                               ListLeft + 88, ButtonTop, 70, ButtonHeight);
    CommandButton_DeleteMyQues = design.Add<QPushButton>(page, "CommandButton_DeleteMyQues", ListLeft + 160,
                                                         ButtonTop, 70, ButtonHeight);
    // Download sits one margin in from the right; the update button, 82 wide at 224 points in,
    // leaves a 2-point gap before it.
    CommandButton_DownloadMyQuestions = design.Add<QPushButton>(
        page, "CommandButton_DownloadMyQuestions", InnerWidth - Margin - 140, ButtonTop, 140, ButtonHeight);
    CommandButton_UpdateItems1 = design.Add<QPushButton>(
        page, "CommandButton_UpdateItems1", InnerWidth - Margin - 224, ButtonTop, 82, ButtonHeight);
    // The view-selected command starts hidden.
    CommandButton_ViewSelectedMyQues->hide();

    // My answers.
    page = Page_MyAnswers;
    // The grade column is wider than its design proportion, so that its head can be read.
    const QList<double> answerColumns = {145, 103, 103, 54, 105, 0};
    // The answer heads use the same scheme: their lefts follow the columns 145, 103, 103, 54 and
    // 105.
    AddColumnHeads(
        design, page, answerColumns,
        {&Label_TermAsked3, &Label_SourceLangAnswer, &Label_TargetLangAnswer, &Label_Grade, &Label_MyAnswer},
        {"Label_TermAsked3", "Label_SourceLangAnswer", "Label_TargetLangAnswer", "Label_Grade",
         "Label_MyAnswer"});
    // As on the questions page, column 0 fills the list, and at the detail width the other columns
    // lie beyond its viewport.
    ListBox_MyAnswers = design.AddList(page, "ListBox_MyAnswers", ListLeft, ListTop, DetailListWidth,
                                       listHeight, answerColumns, 0);
    // FollowColumns is hooked up once the list exists, so its heads track the term column as it
    // widens or narrows.
    FollowColumns(ListBox_MyAnswers, {Label_TermAsked3, Label_SourceLangAnswer, Label_TargetLangAnswer,
                                      Label_Grade, Label_MyAnswer});
    // The answers page gets the same frames as the questions page, with "MyAns" controls in place
    // of "MyQues".
    QuestionViews::BuildQuestionFrame(design, page, DetailsLeft, Gap, DetailsWidth, "MyAns",
                                      {Frame_QuestionMyAns, TextBox_QuestionMyAns, TextBox_AskerMyAns,
                                       CommandButton_ViewAskerMyAns, CommandButton_AskerHistoryMyAns,
                                       TextBox_TimeAskedMyAns, TextBox_InfoMyAns, TextBox_GlossaryEntryMyAns,
                                       CommandButton_InternetMyAns, CommandButton_MoreMyAns});
    QuestionViews::BuildGlossaryFrame(design, page, "Frame_GlossaryMyAns", "TextBox_GlossaryMyAns",
                                      DetailsLeft, glossaryTop, DetailsWidth, Frame_GlossaryMyAns,
                                      TextBox_GlossaryMyAns);
    QuestionViews::BuildResultsArea(design, page, DetailsLeft, resultsTop, DetailsWidth, resultsHeight,
                                    {"MyAns", "MyAns", "MyAns"},
                                    {MultiPage_ResultsMyAns,
                                     MultiPage_SearchResultsMyAns,
                                     MultiPage_InternetSearchResultsMyAns,
                                     ListBox_TrevaMyAns,
                                     CommandButton_TrevaDetailsMyAns,
                                     CommandButton_DeleteTrevaMyAns,
                                     ListBox_InternetMyAns,
                                     CommandButton_InternetDetailsMyAns,
                                     CommandButton_SpecialViewSearchResultMyAns,
                                     CommandButton_ViewSearchResultInBrowserMyAns,
                                     CommandButton_DeleteInternetMyAns,
                                     ListBox_ResultLinksMyAns,
                                     CommandButton_SpecialViewLinksMyAns,
                                     CommandButton_ViewLinkInBrowserMyAns,
                                     CommandButton_DeleteLinkMyAns,
                                     ListBox_ResultEnginesMyAns,
                                     CommandButton_SpecialViewEnginesMyAns,
                                     CommandButton_ViewEngineInBrowserMyAns,
                                     CommandButton_DeleteEngineMyAns,
                                     ListBox_AnswersMyAns,
                                     TextBox_AnswererMyAns,
                                     CommandButton_ViewAnswererMyAns,
                                     CommandButton_AnswererHistoryMyAns,
                                     TextBox_TimeAnswerMyAns,
                                     TextBox_AnswerMyAns});
    // The answers page's buttons repeat the questions page's positions, so both pages line up when
    // switching between them.
    CommandButton_ToggleViewMyAns =
        design.Add<QPushButton>(page, "CommandButton_ToggleViewMyAns", ListLeft, ButtonTop, 86, ButtonHeight);
    CommandButton_ViewSelectedMyAns = design.Add<QPushButton>(page, "CommandButton_ViewSelectedMyAns",
                                                              ListLeft + 88, ButtonTop, 70, ButtonHeight);
    CommandButton_DeleteMyAns = design.Add<QPushButton>(page, "CommandButton_DeleteMyAns", ListLeft + 160,
                                                        ButtonTop, 70, ButtonHeight);
    CommandButton_DownloadMyAnswers = design.Add<QPushButton>(
        page, "CommandButton_DownloadMyAnswers", InnerWidth - Margin - 140, ButtonTop, 140, ButtonHeight);
    CommandButton_UpdateItems2 = design.Add<QPushButton>(
        page, "CommandButton_UpdateItems2", InnerWidth - Margin - 224, ButtonTop, 82, ButtonHeight);
    // As on the questions page, the view-selected command starts hidden.
    CommandButton_ViewSelectedMyAns->hide();
}

