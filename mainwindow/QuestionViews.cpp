/*
 * Lays out the question frame, the glossary frame and the nested results tabs of the main window
 * as absolutely placed widgets. Each control is built through a FormDesign and its pointer is
 * stored in a struct or reference the caller passes in. Sizes cascade inward: each nested tab
 * control fills its page less margins, and PageWidth and PageHeight give the usable page size of a
 * tab control of a given size. Every widget's object name is a fixed prefix plus a caller-given
 * suffix, so one layout can be built more than once with distinct names.
 */
#include "mainwindow/QuestionViews.h"

#include "mainwindow/FormDesign.h"
#include "mainwindow/WindowDesign.h"
#include "presentation/SearchResultLists.h"
#include "presentation/TextView.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace QuestionViews {

namespace {

using namespace WindowDesign;

// Room held at the right of each result list for its command buttons. AddResultList subtracts it
// from the list's width and AddColumnButton places the buttons inside it, so the two never
// overlap.
constexpr double ButtonColumnWidth = 100;
// The two columns of a result list: a mark or name, then the text.
constexpr double MarkColumnWidth = 110;

// A result list filling the page but for a column of buttons at its right.
QTreeWidget* AddResultList(const FormDesign& design, QWidget* page, const QString& name, double width,
                           double height) {
    // The list takes the page width less both margins, the gap and the button column. With a width
    // of 500 that is 400 - 2 * Margin - Gap. The text column gets what the 110-wide mark column
    // leaves, less a further 20.
    const double listWidth = width - 2 * Margin - Gap - ButtonColumnWidth;
    return design.AddList(page, name, Margin, Margin, listWidth, height - 2 * Margin,
                          {MarkColumnWidth, listWidth - MarkColumnWidth - 20}, 1);
}

// Buttons stack downward in the column: row n's top is Margin + n * (ButtonHeight + Gap). Its
// right edge sits one Margin in from the page edge, matching the list's margin on the left.
QPushButton* AddColumnButton(const FormDesign& design, QWidget* page, const QString& name, double width,
                             int row) {
    return design.Add<QPushButton>(page, name, width - Margin - ButtonColumnWidth,
                                   Margin + row * (ButtonHeight + Gap), ButtonColumnWidth, ButtonHeight);
}

// The size of a page of a page control of the given size.
double PageWidth(double width) {
    return width - 2 * Gap;
}

// A page loses a Gap on each side and, vertically, the tab row as well. Both helpers take the size
// of the tab control, not the size of the enclosing page.
double PageHeight(double height) {
    return height - TabRowHeight - 2 * Gap;
}

} // namespace

// A read-only line edit used to show a value. It is returned so callers can store it or hide it.
QLineEdit* AddShownText(const FormDesign& design, QWidget* parent, const QString& name, double left,
                        double top, double width, double height) {
    auto* box = design.Add<QLineEdit>(parent, name, left, top, width, height);
    box->setReadOnly(true);
    return box;
}

TextView* AddTextView(const FormDesign& design, QWidget* parent, const QString& name, double left, double top,
                      double width, double height) {
    // Read-only with its caret: a click in a link is found by the caret it leaves.
    auto* view = design.Add<TextView>(parent, name, left, top, width, height);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// Three suffixes are used: names.answers for the outer tab control and the answers page,
// names.searchResults for the search tab control, and names.lists for every search list and
// button. Nesting: Results holds SearchResults (Treva, Internet, InternetSearch) and TrevaAnswers,
// and InternetSearch holds a further tab control with Links and Engines.
void BuildResultsArea(const FormDesign& design, QWidget* parent, double left, double top, double width,
                      double height, const ResultsAreaNames& names, const ResultsArea& c) {
    const QString& s = names.lists;
    c.Results = design.Add<QTabWidget>(parent, "MultiPage_Results" + names.answers, left, top, width, height);
    const double pageWidth = PageWidth(width);
    const double pageHeight = PageHeight(height);

    QWidget* searchPage = FormDesign::AddPage(c.Results, "SearchResults");
    c.SearchResults = design.Add<QTabWidget>(searchPage, "MultiPage_SearchResults" + names.searchResults,
                                             Margin, Margin, pageWidth - 2 * Margin, pageHeight - 2 * Margin);
    // Each level of nesting shrinks twice: first by the two margins around the inner tab control,
    // then by PageWidth and PageHeight for that control's own pages. So innerWidth is width - 4 *
    // Gap - 2 * Margin.
    const double innerWidth = PageWidth(pageWidth - 2 * Margin);
    const double innerHeight = PageHeight(pageHeight - 2 * Margin);

    QWidget* trevaPage = FormDesign::AddPage(c.SearchResults, "Treva");
    c.Treva = AddResultList(design, trevaPage, "ListBox_Treva" + s, innerWidth, innerHeight);
    c.TrevaDetails = AddColumnButton(design, trevaPage, "CommandButton_TrevaDetails" + s, innerWidth, 0);
    c.DeleteTreva = AddColumnButton(design, trevaPage, "CommandButton_DeleteTreva" + s, innerWidth, 1);

    QWidget* internetPage = FormDesign::AddPage(c.SearchResults, "Internet");
    c.Internet = AddResultList(design, internetPage, "ListBox_Internet" + s, innerWidth, innerHeight);
    c.InternetDetails =
        AddColumnButton(design, internetPage, "CommandButton_InternetDetails" + s, innerWidth, 0);
    c.SpecialViewSearchResult =
        AddColumnButton(design, internetPage, "CommandButton_SpecialViewSearchResult" + s, innerWidth, 1);
    c.ViewSearchResultInBrowser =
        AddColumnButton(design, internetPage, "CommandButton_ViewSearchResultInBrowser" + s, innerWidth, 2);
    c.DeleteInternet =
        AddColumnButton(design, internetPage, "CommandButton_DeleteInternet" + s, innerWidth, 3);

    QWidget* webPage = FormDesign::AddPage(c.SearchResults, "InternetSearch");
    c.InternetSearchResults =
        design.Add<QTabWidget>(webPage, "MultiPage_InternetSearchResults" + s, Margin, Margin,
                               innerWidth - 2 * Margin, innerHeight - 2 * Margin);
    const double webWidth = PageWidth(innerWidth - 2 * Margin);
    const double webHeight = PageHeight(innerHeight - 2 * Margin);

    QWidget* linksPage = FormDesign::AddPage(c.InternetSearchResults, "Links");
    c.ResultLinks = AddResultList(design, linksPage, "ListBox_ResultLinks" + s, webWidth, webHeight);
    c.SpecialViewLinks =
        AddColumnButton(design, linksPage, "CommandButton_SpecialViewLinks" + s, webWidth, 0);
    c.ViewLinkInBrowser =
        AddColumnButton(design, linksPage, "CommandButton_ViewLinkInBrowser" + s, webWidth, 1);
    c.DeleteLink = AddColumnButton(design, linksPage, "CommandButton_DeleteLink" + s, webWidth, 2);

    QWidget* enginesPage = FormDesign::AddPage(c.InternetSearchResults, "Engines");
    c.ResultEngines = AddResultList(design, enginesPage, "ListBox_ResultEngines" + s, webWidth, webHeight);
    c.SpecialViewEngines =
        AddColumnButton(design, enginesPage, "CommandButton_SpecialViewEngines" + s, webWidth, 0);
    c.ViewEngineInBrowser =
        AddColumnButton(design, enginesPage, "CommandButton_ViewEngineInBrowser" + s, webWidth, 1);
    c.DeleteEngine = AddColumnButton(design, enginesPage, "CommandButton_DeleteEngine" + s, webWidth, 2);
    // This runs only after every list and button below exists, since it receives their pointers.
    // Each list is followed by its row buttons. The three SpecialView buttons are not in this
    // group.
    Miscelleanous::OfferRowCommandsWhileChosen(
        {c.Treva, c.TrevaDetails, c.DeleteTreva, c.Internet, c.InternetDetails, c.ViewSearchResultInBrowser,
         c.DeleteInternet, c.ResultLinks, c.ViewLinkInBrowser, c.DeleteLink, c.ResultEngines,
         c.ViewEngineInBrowser, c.DeleteEngine});

    // The answers: the list beside the chosen answer's author, time and text. The answer term is
    // what the list is read for: its column takes what the grade mark, the balance and the
    // answerer's name leave.
    QWidget* answersPage = FormDesign::AddPage(c.Results, "TrevaAnswers");
    const QString& a = names.answers;
    // The answer list takes 48 percent of the page width, rounded. A 600-wide page gives 288,
    // leaving the term column 288 - 12 - 24 - 56 - 14 = 182, placed between the balance and name
    // columns.
    const double listWidth = qRound(pageWidth * 0.48);
    const double markWidth = 12, balanceWidth = 24, nameWidth = 56, scrollBarRoom = 14;
    c.Answers =
        design.AddList(answersPage, "ListBox_Answers" + a, Margin, Margin, listWidth, pageHeight - 2 * Margin,
                       {markWidth, balanceWidth,
                        listWidth - markWidth - balanceWidth - nameWidth - scrollBarRoom, nameWidth},
                       2);
    // The answer side starts right of the list after a Gap and 2 more, and runs to one Margin
    // short of the page's right edge.
    const double x = Margin + listWidth + Gap + 2;
    const double rest = pageWidth - x - Margin;
    const double timeWidth = 80;
    const double historyWidth = 36;
    // The profile button carries the answerer's name as its caption: it shares the room with the
    // name box, taking the larger part.
    const double nameRoom = rest - timeWidth - historyWidth - 3 * Gap;
    // nameRoom is rest less the time box, the history button and the three gaps between these four
    // controls. The name box gets 45 percent of it, rounded, and the profile button the remainder.
    // A nameRoom of 160 splits into 72 and 88.
    const double answererWidth = qRound(nameRoom * 0.45);
    const double viewWidth = nameRoom - answererWidth;
    c.Answerer =
        AddShownText(design, answersPage, "TextBox_Answerer" + a, x, Margin, answererWidth, BoxHeight);
    // Buttons on this row sit one unit higher than the text boxes beside them.
    c.ViewAnswerer = design.Add<QPushButton>(answersPage, "CommandButton_ViewAnswerer" + a,
                                             x + answererWidth + Gap, Margin - 1, viewWidth, ButtonHeight);
    c.AnswererHistory =
        design.Add<QPushButton>(answersPage, "CommandButton_AnswererHistory" + a, x + nameRoom + 2 * Gap,
                                Margin - 1, historyWidth, ButtonHeight);
    // The time box is right-aligned to the end of the answer side's room.
    c.TimeAnswer = AddShownText(design, answersPage, "TextBox_TimeAnswer" + a, x + rest - timeWidth, Margin,
                                timeWidth, BoxHeight);
    // The answer text starts below the button row and fills down to one Margin above the page
    // bottom.
    const double answerTop = Margin + ButtonHeight + Gap;
    c.Answer = AddTextView(design, answersPage, "TextBox_Answer" + a, x, answerTop, rest,
                           pageHeight - answerTop - Margin);
}

// The frame has the fixed QuestionFrameHeight. The question view fills its left part, and a
// 150-wide column at the right holds the asker's boxes and buttons.
void BuildQuestionFrame(const FormDesign& design, QWidget* parent, double left, double top, double width,
                        const QString& s, const QuestionFrame& c) {
    c.Frame = design.AddFrame(parent, "Frame_Question" + s, left, top, width, QuestionFrameHeight);
    const double columnWidth = 150;
    const double viewTop = 6;
    // The view's width leaves three margins, a gap and the right column.
    const double viewWidth = width - 3 * Margin - Gap - columnWidth;
    // The glossary entry lies at the foot of the view's room; the view gives it room when there
    // is an entry to show, and covers it otherwise.
    c.GlossaryEntry = AddShownText(design, c.Frame, "TextBox_GlossaryEntry" + s, Margin + 1,
                                   viewTop + QuestionViewHeight - BoxHeight, viewWidth, BoxHeight);
    // The view is created after the glossary box, so by Qt's sibling stacking it lies above the
    // box and can cover it.
    c.Question = AddTextView(design, c.Frame, "TextBox_Question" + s, Margin + 1, viewTop, viewWidth,
                             QuestionViewHeight);

    // The column's left edge; the 1 taken here mirrors the 1 added to the view's left.
    const double x = width - Margin - 1 - columnWidth;
    const double historyWidth = 38;
    double y = viewTop;
    c.Asker = AddShownText(design, c.Frame, "TextBox_Asker" + s, x, y, columnWidth, BoxHeight);
    y += BoxHeight + Gap;
    // The profile button shows the asker's name.
    c.ViewAsker = design.Add<QPushButton>(c.Frame, "CommandButton_ViewAsker" + s, x, y,
                                          columnWidth - historyWidth - Gap, ButtonHeight);
    // The history button is right-aligned in the column; the profile button takes the rest, less a
    // Gap.
    c.AskerHistory = design.Add<QPushButton>(c.Frame, "CommandButton_AskerHistory" + s,
                                             x + columnWidth - historyWidth, y, historyWidth, ButtonHeight);
    y += ButtonHeight + Gap;
    // The view writes the time asked and the question's languages, field and level into its own
    // text and leaves these two boxes empty: they are kept, out of sight.
    c.TimeAsked = AddShownText(design, c.Frame, "TextBox_TimeAsked" + s, x, y, columnWidth, BoxHeight);
    c.TimeAsked->setVisible(false);
    // Info takes the same place as TimeAsked; both are hidden, so the overlap never shows.
    c.Info = AddShownText(design, c.Frame, "TextBox_Info" + s, x, y, columnWidth, BoxHeight);
    c.Info->setVisible(false);
    // y is reset so the Internet and More buttons end level with the bottom of the question view,
    // whatever the rows above used.
    y = viewTop + QuestionViewHeight - ButtonHeight;
    const double internetWidth = 88;
    c.Internet =
        design.Add<QPushButton>(c.Frame, "CommandButton_Internet" + s, x, y, internetWidth, ButtonHeight);
    // More takes whatever of the column the 88-wide Internet button and a Gap leave.
    c.More = design.Add<QPushButton>(c.Frame, "CommandButton_More" + s, x + internetWidth + Gap, y,
                                     columnWidth - internetWidth - Gap, ButtonHeight);
}

// Hands the frame and its box back through the reference parameters. The box is centred vertically
// in the frame and inset by a Margin plus 1 on each side.
void BuildGlossaryFrame(const FormDesign& design, QWidget* parent, const QString& frameName,
                        const QString& boxName, double left, double top, double width, QGroupBox*& frame,
                        QLineEdit*& box) {
    frame = design.AddFrame(parent, frameName, left, top, width, GlossaryFrameHeight);
    box = AddShownText(design, frame, boxName, Margin + 1, (GlossaryFrameHeight - BoxHeight) / 2,
                       width - 2 * Margin - 2, BoxHeight);
}

} // namespace QuestionViews
