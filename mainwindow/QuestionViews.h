#pragma once

#include <QString>

class FormDesign;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TextView;

// The parts that the four pages showing one question (asking, answering, my questions, my
// answers) have in common, built alike on each page under the page's own control names.
namespace QuestionViews {

// The results area: an outer page control with the search results (service hits, dictionary
// hits, and the web search with its links and engines, each list with its buttons) and the
// answers of the question.
struct ResultsArea {
    QTabWidget*& Results;
    QTabWidget*& SearchResults;
    QTabWidget*& InternetSearchResults;
    QTreeWidget*& Treva;
    QPushButton*& TrevaDetails;
    QPushButton*& DeleteTreva;
    QTreeWidget*& Internet;
    QPushButton*& InternetDetails;
    QPushButton*& SpecialViewSearchResult;
    QPushButton*& ViewSearchResultInBrowser;
    QPushButton*& DeleteInternet;
    QTreeWidget*& ResultLinks;
    QPushButton*& SpecialViewLinks;
    QPushButton*& ViewLinkInBrowser;
    QPushButton*& DeleteLink;
    QTreeWidget*& ResultEngines;
    QPushButton*& SpecialViewEngines;
    QPushButton*& ViewEngineInBrowser;
    QPushButton*& DeleteEngine;
    QTreeWidget*& Answers;
    QLineEdit*& Answerer;
    QPushButton*& ViewAnswerer;
    QPushButton*& AnswererHistory;
    QLineEdit*& TimeAnswer;
    TextView*& Answer;
};

// The control names of a page's results area: `answers` ends the names of the outer page
// control and of the answers page's controls ("Ask", "QuesToAns", "MyQues", "MyAns"),
// `searchResults` the inner page control's ("NewQues" on the asking page), and `lists` every
// other name (empty on the asking page).
struct ResultsAreaNames {
    QString answers;
    QString searchResults;
    QString lists;
};

void BuildResultsArea(const FormDesign& design, QWidget* parent, double left, double top, double width,
                      double height, const ResultsAreaNames& names, const ResultsArea& controls);

// The frame of a question shown with its asker: the question view with the glossary-entry box at
// its foot and, beside it, the asker with his profile and history buttons, the time asked, the
// info box, and the buttons for the question's web page and its details.
struct QuestionFrame {
    QGroupBox*& Frame;
    TextView*& Question;
    QLineEdit*& Asker;
    QPushButton*& ViewAsker;
    QPushButton*& AskerHistory;
    QLineEdit*& TimeAsked;
    QLineEdit*& Info;
    QLineEdit*& GlossaryEntry;
    QPushButton*& Internet;
    QPushButton*& More;
};

// Design height of the question view, and of its frame, in points.
constexpr double QuestionViewHeight = 123;
constexpr double QuestionFrameHeight = 138;

// `suffix` ends every name ("QuesToAns", "MyQues", "MyAns").
void BuildQuestionFrame(const FormDesign& design, QWidget* parent, double left, double top, double width,
                        const QString& suffix, const QuestionFrame& controls);

// Height of a glossary frame, in points.
constexpr double GlossaryFrameHeight = 28;

// The frame with the glossary entry of the question.
void BuildGlossaryFrame(const FormDesign& design, QWidget* parent, const QString& frameName,
                        const QString& boxName, double left, double top, double width, QGroupBox*& frame,
                        QLineEdit*& box);

// A text box that only shows what the window writes into it.
QLineEdit* AddShownText(const FormDesign& design, QWidget* parent, const QString& name, double left,
                        double top, double width, double height);
// A text view: a question or answer rendered with its action links, or a long text shown whole.
TextView* AddTextView(const FormDesign& design, QWidget* parent, const QString& name, double left, double top,
                      double width, double height);

} // namespace QuestionViews
