// The page "Answer": the downloaded questions of other members, and the chosen one in the
// compact view (question, answers and results) or in the classic view (separate fields, the
// chosen answer with its reviews).

#include "mainwindow/TrevaMain.h"

#include "dialogs/DialogControls.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/QuestionViews.h"
#include "mainwindow/WindowDesign.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace WindowDesign;

void TrevaMain::BuildAnswerPage(const FormDesign& design) {
    QWidget* page = Page_Answer;
    using QuestionViews::AddShownText;

    // The list of downloaded questions and its buttons.
    const double columnWidth = 172;
    // Two buttons of this width with one Gap between them fill the column exactly: the second
    // starts at Margin + halfColumn + Gap and ends at Margin + 172.
    const double halfColumn = (columnWidth - Gap) / 2;
    // The quick-search button sits at the column's right end, at Margin + 152 with a width of 20.
    // The search button beside it is 172 - 20 - Gap wide, so a Gap lies between them.
    const double quickWidth = 20;
    CommandButton_DownloadQuestions = design.Add<QPushButton>(page, "CommandButton_DownloadQuestions", Margin,
                                                              Gap, columnWidth, ButtonHeight);
    CommandButton_Update =
        design.Add<QPushButton>(page, "CommandButton_Update", Margin, 22, columnWidth, ButtonHeight);
    // The count label is 24 wide at Margin + 3. The term label starts at Margin + 27 and is 145
    // wide, so both end at Margin + 172.
    Label_NoOfAnswers2 = design.AddLabel(page, "Label_NoOfAnswers2", Margin + 3, 44, 24, LabelHeight);
    Label_Term = design.AddLabel(page, "Label_Term", Margin + 27, 44, columnWidth - 27, LabelHeight);
    ListBox_DownloadedQuestions = design.AddList(page, "ListBox_DownloadedQuestions", Margin, 56, columnWidth,
                                                 268, {18, 120, 16, 0, 0}, 1);
    // The list runs from 56 down to 324, so this 20-high button leaves a gap of 4 below it.
    CommandButton_Answer =
        design.Add<QPushButton>(page, "CommandButton_Answer", Margin, 328, columnWidth, 20);
    CommandButton_SearchQuesToAns = design.Add<QPushButton>(
        page, "CommandButton_SearchQuesToAns", Margin, 350, columnWidth - quickWidth - Gap, ButtonHeight);
    CommandButton_QuickSearchQuesToAns =
        design.Add<QPushButton>(page, "CommandButton_QuickSearchQuesToAns", Margin + columnWidth - quickWidth,
                                350, quickWidth, ButtonHeight);
    CommandButton_ToggleViewQuesToAns = design.Add<QPushButton>(page, "CommandButton_ToggleViewQuesToAns",
                                                                Margin, 370, halfColumn, ButtonHeight);
    CommandButton_Delete = design.Add<QPushButton>(page, "CommandButton_Delete", Margin + halfColumn + Gap,
                                                   370, halfColumn, ButtonHeight);
    CommandButton_ClearAll =
        design.Add<QPushButton>(page, "CommandButton_ClearAll", Margin, 390, columnWidth, ButtonHeight);
    CommandButton_SendAnswers =
        design.Add<QPushButton>(page, "CommandButton_SendAnswers", Margin, 410, columnWidth, 20);
    // Only the send button is connected here. Its slot hands the sending to the answer-sending
    // service and passes it the window.
    connect(CommandButton_SendAnswers, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_SendAnswers_Click);

    // The compact view of the chosen question.
    const double left = Margin + columnWidth + 6;
    // The right column starts 6 past the left column and ends at the page's right margin.
    const double width = PageWidth - left - Margin;
    QuestionViews::BuildQuestionFrame(design, page, left, Gap, width, "QuesToAns",
                                      {Frame_QuestionQuesToAns, TextBox_QuestionQuesToAns,
                                       TextBox_AskerQuesToAns, CommandButton_ViewAskerQuesToAns,
                                       CommandButton_AskerHistoryQuesToAns, TextBox_TimeAskedQuesToAns,
                                       TextBox_InfoQuesToAns, TextBox_GlossaryEntryQuesToAns,
                                       CommandButton_InternetQuesToAns, CommandButton_MoreQuesToAns});
    // The glossary frame stands here in the compact view; the classic view moves it onto its
    // answer frame.
    const double glossaryTop = 141;
    QuestionViews::BuildGlossaryFrame(design, page, "Frame_Glossary", "TextBox_Glossary", left, glossaryTop,
                                      width, Frame_Glossary, TextBox_Glossary);
    // The results area starts 3 below the glossary frame and fills the page down to the bottom
    // margin.
    const double resultsTop = glossaryTop + QuestionViews::GlossaryFrameHeight + 3;
    QuestionViews::BuildResultsArea(design, page, left, resultsTop, width, PageHeight - resultsTop - Margin,
                                    {"QuesToAns", "QuesToAns", "QuesToAns"},
                                    {MultiPage_ResultsQuesToAns,
                                     MultiPage_SearchResultsQuesToAns,
                                     MultiPage_InternetSearchResultsQuesToAns,
                                     ListBox_TrevaQuesToAns,
                                     CommandButton_TrevaDetailsQuesToAns,
                                     CommandButton_DeleteTrevaQuesToAns,
                                     ListBox_InternetQuesToAns,
                                     CommandButton_InternetDetailsQuesToAns,
                                     CommandButton_SpecialViewSearchResultQuesToAns,
                                     CommandButton_ViewSearchResultInBrowserQuesToAns,
                                     CommandButton_DeleteInternetQuesToAns,
                                     ListBox_ResultLinksQuesToAns,
                                     CommandButton_SpecialViewLinksQuesToAns,
                                     CommandButton_ViewLinkInBrowserQuesToAns,
                                     CommandButton_DeleteLinkQuesToAns,
                                     ListBox_ResultEnginesQuesToAns,
                                     CommandButton_SpecialViewEnginesQuesToAns,
                                     CommandButton_ViewEngineInBrowserQuesToAns,
                                     CommandButton_DeleteEngineQuesToAns,
                                     ListBox_AnswersQuesToAns,
                                     TextBox_AnswererQuesToAns,
                                     CommandButton_ViewAnswererQuesToAns,
                                     CommandButton_AnswererHistoryQuesToAns,
                                     TextBox_TimeAnswerQuesToAns,
                                     TextBox_AnswerQuesToAns});

    // The classic view: the question in separate fields.
    Frame_Question2 = design.AddFrame(page, "Frame_Question2", left, Gap, width, 92);
    // The classic question frame starts at the same place as the compact one, so the two views
    // overlap.
    QWidget* q = Frame_Question2;
    const double fieldLeft = 58;
    const double timeWidth = 120;
    // The time box ends 6 before the frame's right edge. The term box fills the room from 58 up to
    // one Gap before the time box.
    const double timeLeft = width - 6 - timeWidth;
    // Each label is 50 wide, from 6 to 56, which leaves 2 before the field column.
    Label_Question2 = design.AddLabel(q, "Label_Question2", 6, 6, fieldLeft - 8, LabelHeight);
    TextBox_Term =
        AddShownText(design, q, "TextBox_Term", fieldLeft, 4, timeLeft - Gap - fieldLeft, BoxHeight);
    TextBox_TimeAsked = AddShownText(design, q, "TextBox_TimeAsked", timeLeft, 4, timeWidth, BoxHeight);
    Label_Context2 = design.AddLabel(q, "Label_Context2", 6, 24, fieldLeft - 8, LabelHeight);
    TextBox_Context =
        QuestionViews::AddTextView(design, q, "TextBox_Context", fieldLeft, 22, width - 6 - fieldLeft, 30);
    Label_Languages2 = design.AddLabel(q, "Label_Languages2", 6, 56, fieldLeft - 8, LabelHeight);
    // In the main window the question's languages, field, level and addressees make one line in
    // the information box; the two language boxes are only emptied with the page, out of sight.
    const double languageWidth = (timeLeft - 2 * Gap - fieldLeft) / 2;
    // The two language boxes split the room left of the time column. The second starts at
    // fieldLeft + languageWidth + Gap, so it ends one Gap before timeLeft.
    TextBox_SourceLang =
        AddShownText(design, q, "TextBox_SourceLang", fieldLeft, 54, languageWidth, BoxHeight);
    TextBox_TargetLang = AddShownText(design, q, "TextBox_TargetLang", fieldLeft + languageWidth + Gap, 54,
                                      languageWidth, BoxHeight);
    TextBox_SourceLang->setVisible(false);
    TextBox_TargetLang->setVisible(false);
    // The information box takes the same row at 54 as the hidden language boxes, across the full
    // field width.
    TextBox_Info = AddShownText(design, q, "TextBox_Info", fieldLeft, 54, width - 6 - fieldLeft, BoxHeight);
    CommandButton_More = design.Add<QPushButton>(q, "CommandButton_More", fieldLeft, 72, 84, ButtonHeight);
    // The Internet button starts 86 past the field column, 2 after the More button, which is 84
    // wide.
    CommandButton_Internet =
        design.Add<QPushButton>(q, "CommandButton_Internet", fieldLeft + 86, 72, 100, ButtonHeight);

    // The classic view: the answers, the chosen answer and its reviews. The places of the
    // answer's controls below the explanation follow the glossary frame (they are moved up when
    // it is shown); these are their places without it.
    Frame_Answer = design.AddFrame(page, "Frame_Answer", left, 96, width, 255);
    QWidget* a = Frame_Answer;
    // Each answer and each review is one line of text.
    ListBox_Answers = design.AddList(a, "ListBox_Answers", 4, 4, 120, 246.8, {116});
    // The answers list runs from 4 to 124, so the answer's controls begin 4 to its right.
    const double x = 128;
    const double right = width - 4;
    const double smallButton = 34;
    // The profile buttons carry the member's name as their caption: each shares the room with its
    // name box.
    const double answererWidth = (128 + smallButton) / 2;
    // answererWidth = (128 + 34) / 2 = 81. The name box covers 128 to 209 and the view button 211
    // to 292. The history button covers 294 to 328, and the time box starts at 330, so the gaps
    // are 2 throughout.
    TextBox_Answerer = AddShownText(design, a, "TextBox_Answerer", x, 4, answererWidth, 15);
    CommandButton_ViewAnswerer =
        design.Add<QPushButton>(a, "CommandButton_ViewAnswerer", x + answererWidth + 2, 3, answererWidth, 17);
    CommandButton_AnswererHistory = design.Add<QPushButton>(a, "CommandButton_AnswererHistory",
                                                            x + 132 + smallButton, 3, smallButton, 17);
    const double answerTimeLeft = x + 134 + 2 * smallButton;
    TextBox_TimeAnswer =
        AddShownText(design, a, "TextBox_TimeAnswer", answerTimeLeft, 4, right - answerTimeLeft, 15);
    TextBox_Answer = AddShownText(design, a, "TextBox_Answer", x, 22, right - x, 15);
    // The explanation runs from 39 to 113, the bar from 114 to 124, and the references start at
    // 124.
    TextBox_Explanation = QuestionViews::AddTextView(design, a, "TextBox_Explanation", x, 39, right - x, 74);
    // The answerer's confidence with its scale, as the answer dialogs show it; tall enough for
    // its text.
    ProgressBar_Confidence = design.Add<QProgressBar>(a, "ProgressBar_Confidence", x, 114, right - x, 10);
    ShowConfidenceScale(ProgressBar_Confidence);
    // Each view button is 36 wide and flush right. The reference box before it ends one Gap short
    // of that button.
    const double referenceWidth = right - x - Gap - 36;
    TextBox_References1 = AddShownText(design, a, "TextBox_References1", x, 124, referenceWidth, 15);
    CommandButton_ViewRef1 = design.Add<QPushButton>(a, "CommandButton_ViewRef1", right - 36, 124, 36, 17);
    TextBox_References2 = AddShownText(design, a, "TextBox_References2", x, 141, referenceWidth, 15);
    CommandButton_ViewRef2 = design.Add<QPushButton>(a, "CommandButton_ViewRef2", right - 36, 141, 36, 17);
    // The four review buttons sit 2 apart: 128 to 198, 200 to 292, 294 to 368, and the addendum
    // button from 370 to the right edge.
    CommandButton_SendReview =
        design.Add<QPushButton>(a, "CommandButton_SendReview", x, 159, 70, ButtonHeight);
    CommandButton_GradeThisAnswer =
        design.Add<QPushButton>(a, "CommandButton_GradeThisAnswer", x + 72, 159, 92, ButtonHeight);
    CommandButton_SendRebuttal =
        design.Add<QPushButton>(a, "CommandButton_SendRebuttal", x + 166, 159, 74, ButtonHeight);
    CommandButton_SendAddendum =
        design.Add<QPushButton>(a, "CommandButton_SendAddendum", x + 242, 159, right - x - 242, ButtonHeight);
    Label_PeerReviews = design.AddLabel(a, "Label_PeerReviews", x, 188, 64, LabelHeight, "Peer reviews:");
    // The votes list covers x + 66 to x + 166, and the reviewer's fields start 4 later, at x +
    // 170.
    ListBox_Votes = design.AddList(a, "ListBox_Votes", x + 66, 186, 100, 62, {96});
    const double reviewLeft = x + 170;
    // Two Gaps and the history button are taken from the room right of reviewLeft. The name box
    // and its view button share the rest equally.
    const double userWidth = (right - reviewLeft - smallButton - 2 * Gap) / 2;
    TextBox_User = AddShownText(design, a, "TextBox_User", reviewLeft, 186, userWidth, 15);
    CommandButton_ViewCommentator = design.Add<QPushButton>(a, "CommandButton_ViewCommentator",
                                                            reviewLeft + userWidth + Gap, 185, userWidth, 17);
    CommandButton_VoterHistory =
        design.Add<QPushButton>(a, "CommandButton_VoterHistory", right - smallButton, 185, smallButton, 17);
    // The comment runs from 204 to 232, and the grade box sits 2 below it, at 234.
    TextBox_Comment =
        QuestionViews::AddTextView(design, a, "TextBox_Comment", reviewLeft, 204, right - reviewLeft, 28);
    TextBox_Grade = AddShownText(design, a, "TextBox_Grade", reviewLeft, 234, right - reviewLeft, 15);

    // The compact view is the designed one.
    Frame_Question2->hide();
    Frame_Answer->hide();
}
