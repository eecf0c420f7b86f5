#pragma once

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

class PresentationWindow;
class QWidget;

// A question's answers as list rows, and the chosen answer in the separate controls of the
// answer windows (the answering page's classic frame, the details dialogs, the grading dialog).
namespace Miscelleanous {

// The rows of a page's answers list, one per answer in document order and then the member's
// unsent "my_answer": column 0 "=>" for a graded answer, column 1 the agreement balance "(+n)"
// when above 0, column 2 the answer term, column 3 the answerer ("[Me] ", "[Not yet sent:] ").
struct AnswerListRows {
    QList<QStringList> Rows;
    // The answer of each row, then empty slots up to two entries.
    QList<QDomElement> Nodes;
    // The row to show: the unsent answer, else the last graded one, else 0; -1 without rows.
    int SelectedRow = -1;
};
AnswerListRows BuildAnswerListRows(const QDomElement& question, const QString& memberId, int language,
                                   const QString& sourceLang, const QString& targetLang);

// Fills a page's answers list (a tree widget of four columns) and its answer-node table,
// empties the answer view's three boxes, and selects the row to show: the list reports the
// change, and the page's handler shows that answer. Without answers `ActiveAnswerNode` is
// emptied and so is the view-answerer button's caption.
void FillAnswerList(PresentationWindow& main, QWidget* AnswerList, const QDomElement& QuestionNode,
                    QDomElement& ActiveAnswerNode, QList<QDomElement>& AnswerNodes, QWidget* AnswererBox,
                    QWidget* TimeAnsweredBox, QWidget* AnswerView, const QString& SourceLang,
                    const QString& TargetLang, QWidget* ViewAnswererButton);

// Widens each column of an answers list (a tree widget) that is narrower than its widest cell by
// the list's font, such as a status "[Not yet sent:] " in German or at an enlarged font; in a
// list of four columns with rows the other columns take just what their cells need, and the
// answer term's column gives or takes the difference.
void FitAnswerColumns(QWidget* AnswerList);

// The element the member chose in a list of a question's elements (its answers, an answer's
// reviews): taken before the list is filled anew for the same question, so that a view drawn anew
// keeps his choice. Filled anew, the list chooses the row of that element while it lists it, and
// none where he chose none or it has gone; only a list that held no rows before keeps the row its
// fill chose: elements that come to a question or an answer without any are offered as a first
// showing offers them.
class ElementChoice {
public:
    ElementChoice() = default;
    // The choice of `list`, whose row i stands for `nodes[i]`.
    ElementChoice(const QWidget* list, const QList<QDomElement>& nodes);

    // The row to choose in `list` filled anew, row i standing for `nodes[i]`; -1 for none.
    int RowIn(const QWidget* list, const QList<QDomElement>& nodes) const;
    // The element chosen; null for none.
    const QDomElement& Element() const { return m_chosen; }
    // Whether the list held rows to choose from: where it held none, its fill chooses.
    bool Listed() const { return m_listed; }

private:
    QDomElement m_chosen;
    // The list held rows the member could choose from.
    bool m_listed = false;
};

// Fills the classic answer controls of `Dialog` (found by name; those it lacks are skipped)
// with the answer, lists its reviews in `ListBox_Votes` (every review gets a row, the row index
// being its index in `VoteNodes`), sets the send buttons' visibility, and selects the review
// `ActiveVoteNode` when the answer holds it, else the first, which the window's votes-list handler
// then shows.
void ShowAnswerDetails(PresentationWindow& main, QWidget* Dialog, const QDomElement& QuestionNode,
                       const QDomElement& AnswerNode, QDomElement& ActiveVoteNode,
                       QList<QDomElement>& VoteNodes, QDomElement& VotesNode, const QString& SourceLang,
                       const QString& TargetLang);

// A review as the reviews list shows it: "[Me:] " for the member's own, then the word of its
// opinion, or its stored "vote" text when it has no opinion.
QString VoteLine(const QDomElement& VoteNode, const QString& MemberId);
// The reviewer as the views name him: his name, else his id.
QString ReviewerShown(const QDomElement& VoteNode);

// Fills `TextBox_User`, `CommandButton_ViewCommentator` and `TextBox_Comment` of `Dialog` with
// the review, or empties them for none; stops at the first control the window lacks.
void ShowVoteDetails(QWidget* Dialog, const QDomElement& VoteNode, const QString& SourceLang,
                     const QString& TargetLang);

// Empties the classic answer controls of `Dialog` and hides its send buttons; stops at the
// first control the window lacks. `MainWindowMode` makes no difference.
void ClearAnswerDetails(QWidget* Dialog, bool MainWindowMode);

// Empties the three boxes of a page's answer view.
void ClearAnswerTextBoxes(QWidget* AnswererBox, QWidget* TimeAnsweredBox, QWidget* AnswerView);

} // namespace Miscelleanous
