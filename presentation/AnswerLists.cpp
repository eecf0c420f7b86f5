/*
 * Turns a question's answers and an answer's reviews into list rows, and fills a window's classic
 * answer controls with one answer and its reviews. BuildAnswerListRows reads the answers DOM into
 * rows plus a parallel node table. FillAnswerList puts those rows into a page's list, selects one
 * and fits the columns. ElementChoice carries the member's chosen element across such a refill.
 * ShowAnswerDetails fills named controls from one answer and lists its reviews, ShowVoteDetails
 * shows one review, and ClearAnswerDetails and ClearAnswerTextBoxes empty the same controls. Both
 * node tables are indexed like their lists' rows and padded to two slots, so row i stands for
 * table entry i.
 */
#include "presentation/AnswerLists.h"

#include "common/DOM_XML_parser.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "presentation/ActionLinks.h"
#include "presentation/AnswerRendering.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/ViewText.h"
#include "service/QuestionElement.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>

#include <cmath>

namespace Miscelleanous {

namespace {

// Text group under which every label of this file is looked up with TextElements::GetText.
const QString Group = QStringLiteral("Dialog_MorvTreva");

QString value(const QDomNode& node, const char* path) {
    // Reads the first value found at `path` below `node` (index 0); the callers treat an empty
    // result as an absent field.
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path), 0);
}

// Agreeing reviews less disagreeing ones.
int agreementBalance(const QDomElement& answer) {
    // Only children tagged "vote" count: "agree" adds one, "disagree" takes one away, and any
    // other opinion, empty included, adds nothing. Three agrees, one disagree and one neutral give
    // 2.
    int balance = 0;
    const QDomElement votes = DOM_XML_parser::GetXMLNode(answer, QStringLiteral("votes"));
    for (QDomElement vote = votes.firstChildElement(); !vote.isNull(); vote = vote.nextSiblingElement()) {
        if (vote.tagName() != QLatin1String("vote"))
            continue;
        const QString agreement = value(vote, "agreement");
        if (agreement == QLatin1String("agree"))
            ++balance;
        else if (agreement == QLatin1String("disagree"))
            --balance;
    }
    return balance;
}

// A table indexed like the rows of its list, keeping at least two slots as the windows expect.
void padToTwo(QList<QDomElement>& nodes) {
    // One answer gets one empty slot appended and none gets two; a longer table is left as it is,
    // so the table can hold more entries than its list has rows.
    while (nodes.size() < 2)
        nodes.append(QDomElement());
}

// Steps on the controls of a window that stop at the first control it lacks.
class StopAtMissing {
public:
    explicit StopAtMissing(QWidget* window) : m_window(window) {}
    QWidget* operator()(const char* name) {
        // Once a control was missing, every later name gets nullptr without a lookup, so the
        // setters that follow receive no control.
        if (m_stopped)
            return nullptr;
        QWidget* control = NamedControls::Find(m_window, QLatin1String(name));
        // The call that finds the control missing also returns nullptr and sets the stop for all
        // later calls.
        m_stopped = control == nullptr;
        return control;
    }
    bool stopped() const { return m_stopped; }

private:
    QWidget* m_window;
    bool m_stopped = false;
};

void setValue(StopAtMissing& control, const char* name, const QString& text) {
    // Passes on whatever the lookup gave, nullptr included once the stepping has stopped.
    NamedControls::SetValue(control(name), text);
}

} // namespace

AnswerListRows BuildAnswerListRows(const QDomElement& question, const QString& memberId, int language,
                                   const QString& sourceLang, const QString& targetLang) {
    AnswerListRows result;
    const QDomElement answers = DOM_XML_parser::GetXMLNode(question, QStringLiteral("answers"));
    // Every child element of "answers" becomes a row, whatever its tag, unlike the reviews, which
    // must be tagged "vote".
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement())
        result.Nodes.append(answer);
    int own = -1;
    if (const QDomElement draft = DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
        !draft.isNull()) {
        // The draft is always appended after the answers, so its row is the last one. With three
        // answers it gets index 3.
        own = int(result.Nodes.size());
        result.Nodes.append(draft);
    }
    // Overwritten at each graded answer, so it ends on the last graded row. Without any graded
    // answer it stays 0, the first row.
    int graded = 0;
    for (int i = 0; i < result.Nodes.size(); ++i) {
        const QDomElement& answer = result.Nodes[i];
        // Four empty columns; a column no rule below fills stays empty.
        QStringList row(4);
        if (!value(answer, "grade").isEmpty()) {
            row[0] = QStringLiteral("=>");
            graded = i;
        }
        const int balance = agreementBalance(answer);
        // A balance of 0 or less leaves column 1 empty: -2 shows nothing, 3 shows "(+3)".
        if (balance > 0)
            row[1] = QStringLiteral("(+%1)").arg(balance);
        row[2] = TextForView(answer, QStringLiteral("answer_term"), sourceLang, targetLang);
        // The member's draft that the service accepted is his answer as sent.
        if (i == own && value(answer, "saved").isEmpty()) {
            // A draft that went out, or was about to, and that the service has not answered for.
            const bool onItsWay = !value(answer, "on_its_way").isEmpty();
            // The label tells a draft already on its way apart from one not yet sent, in the menu
            // language passed in.
            row[3] =
                QStringLiteral("[") +
                TextElements::GetText(language, Group,
                                      onItsWay ? QStringLiteral("OnItsWay") : QStringLiteral("NotYetSent")) +
                QStringLiteral(":] ");
        } else if (i == own || IsOwn(value(answer, "answerer_id"), memberId)) {
            // Covers the member's own draft once saved, and any answer whose answerer id is the
            // member's.
            row[3] = QStringLiteral("[") + TextElements::GetText(language, Group, QStringLiteral("Me")) +
                     QStringLiteral("] ");
        } else {
            // Other answerers appear by name, falling back to their id when the name is empty.
            const QString name =
                QuestionElement::ReadText(answer, QStringLiteral("answerer_name"), sourceLang, targetLang);
            // Column 3 of another's answer gets no brackets, unlike the member's labels.
            row[3] = name.isEmpty() ? value(answer, "answerer_id") : name;
        }
        result.Rows.append(row);
    }
    // Without rows SelectedRow stays -1. Otherwise the draft wins over the last graded row.
    if (!result.Rows.isEmpty())
        result.SelectedRow = own >= 0 ? own : graded;
    // Padding comes after the rows are built, so the padding slots never get a row.
    padToTwo(result.Nodes);
    return result;
}

void FillAnswerList(PresentationWindow& main, QWidget* AnswerList, const QDomElement& QuestionNode,
                    QDomElement& ActiveAnswerNode, QList<QDomElement>& AnswerNodes, QWidget* AnswererBox,
                    QWidget* TimeAnsweredBox, QWidget* AnswerView, const QString& SourceLang,
                    const QString& TargetLang, QWidget* ViewAnswererButton) {
    // The answer view's boxes are emptied first, so an answer of the previous question never stays
    // shown beside the new list.
    ClearAnswerTextBoxes(AnswererBox, TimeAnsweredBox, AnswerView);
    NamedControls::Clear(AnswerList);
    const AnswerListRows rows = BuildAnswerListRows(
        QuestionNode, main.Account().UserId, TextElements::CurrentMenuLanguage(), SourceLang, TargetLang);
    // The caller's table is replaced as a whole and keeps the padded length, so the list's
    // handlers can index it by row.
    AnswerNodes = rows.Nodes;
    for (const QStringList& row : rows.Rows)
        NamedControls::AddRow(AnswerList, row);
    // With no rows nothing is selected, so nothing would clear the active answer or the button:
    // both are emptied here.
    if (rows.Rows.isEmpty()) {
        ActiveAnswerNode = QDomElement();
        NamedControls::SetRemoteCaption(ViewAnswererButton, QString());
    } else {
        // Selecting after all rows are added keeps the index within the list.
        NamedControls::SelectRow(AnswerList, rows.SelectedRow);
    }
    // Fitted only after the rows are in, since the widths are measured from the new cell texts.
    FitAnswerColumns(AnswerList);
    // AnswerList may be null; the calls above are handed it as it is, and only the focus call is
    // guarded.
    if (AnswerList != nullptr)
        AnswerList->setFocus();
}

// QList::value gives a null element for an index out of range, so a list with no selection (-1)
// yields a null choice.
ElementChoice::ElementChoice(const QWidget* list, const QList<QDomElement>& nodes)
    : m_chosen(nodes.value(NamedControls::SelectedRow(list))), m_listed(NamedControls::RowCount(list) > 0) {}

int ElementChoice::RowIn(const QWidget* list, const QList<QDomElement>& nodes) const {
    // A list that had no rows keeps whatever row its fill selected.
    if (!m_listed)
        return NamedControls::SelectedRow(list);
    // A null choice or one no longer in `nodes` gives -1.
    const qsizetype row = m_chosen.isNull() ? -1 : nodes.indexOf(m_chosen);
    // An index beyond the list's rows, such as a padding slot, gives -1. With 2 rows and the
    // element at index 2, no row is chosen.
    return row < NamedControls::RowCount(list) ? int(row) : -1;
}

void FitAnswerColumns(QWidget* AnswerList) {
    // Only a tree widget has columns to fit; any other widget is left alone.
    auto* list = qobject_cast<QTreeWidget*>(AnswerList);
    if (list == nullptr)
        return;
    QHeaderView* header = list->header();
    const QFontMetrics metrics = list->fontMetrics();
    // An item's text keeps the focus frame's margin and a pixel on either side.
    const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 1;
    // Only a four-column list has a term column (column 2) to absorb the others' changes; other
    // lists just widen their columns.
    const int termColumn = list->columnCount() == 4 ? 2 : -1;
    // An empty list keeps its columns as designed.
    const bool fitted = termColumn >= 0 && list->topLevelItemCount() > 0;
    // The term column is never measured; it only takes up what the others give or take.
    for (int column = 0; column < list->columnCount(); ++column) {
        if (column == termColumn)
            continue;
        int needed = 0;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            needed = qMax(needed, metrics.horizontalAdvance(list->topLevelItem(row)->text(column)) + padding);
        // Example: present 80 and needed 60 in a fitted list shrinks the column to 60. A needed 60
        // with the list not fitted leaves it at 80.
        const int present = header->sectionSize(column);
        // Beside a term column the others take what their texts need and no more: what they
        // leave is the term's.
        if (needed == present || (needed < present && !fitted))
            continue;
        header->resizeSection(column, needed);
        // The view keeps a column at its least width.
        const int grown = header->sectionSize(column) - present;
        // The term column changes by the opposite amount, never below the header's least section
        // size. Here -20 makes it 20 pixels wider.
        if (termColumn >= 0)
            header->resizeSection(
                termColumn, qMax(header->minimumSectionSize(), header->sectionSize(termColumn) - grown));
    }
}

void ShowAnswerDetails(PresentationWindow& main, QWidget* Dialog, const QDomElement& QuestionNode,
                       const QDomElement& AnswerNode, QDomElement& ActiveVoteNode,
                       QList<QDomElement>& VoteNodes, QDomElement& VotesNode, const QString& SourceLang,
                       const QString& TargetLang) {
    // Looks a control up by name in Dialog on every use; every step below is written to be passed
    // over where the control is absent.
    auto control = [Dialog](const char* name) { return NamedControls::Find(Dialog, QLatin1String(name)); };
    auto read = [&](const char* field) {
        return TextForView(AnswerNode, QLatin1String(field), SourceLang, TargetLang);
    };
    const QString me = main.Account().UserId;
    // Taken before the lists are emptied: an emptied list lets go of what its row stood for.
    const QDomElement keptVote = ActiveVoteNode;

    // The review controls are emptied before anything else, so a review of the previous answer
    // never stays beside this one.
    NamedControls::SetRemoteCaption(control("CommandButton_ViewCommentator"), QString());
    NamedControls::SetValue(control("TextBox_User"), QString());
    NamedControls::SetValue(control("TextBox_Comment"), QString());

    // The answerer's id is kept apart from the shown name, since the own/other tests below compare
    // ids.
    const QString answererId = value(AnswerNode, "answerer_id");
    QString answerer = read("answerer_name");
    if (answerer.isEmpty())
        answerer = answererId;
    NamedControls::SetValue(control("TextBox_Answerer"), answerer);
    NamedControls::SetRemoteCaption(control("CommandButton_ViewAnswerer"), answerer);
    NamedControls::SetValue(
        control("TextBox_TimeAnswer"),
        Variables::FormatTimeSpan(value(QuestionNode, "time_asked"), value(AnswerNode, "time_posted")));
    // Computed once for the addendum, rebuttal and review buttons.
    const bool draft = IsOwnDraft(AnswerNode);
    if (QWidget* addendum = control("CommandButton_SendAddendum")) {
        // Shown only on the member's own answer once it is no longer a draft; enabled separately
        // below.
        addendum->setVisible(IsOwn(answererId, me) && !draft);
        // Shown but not offered while the answer lacks the service's id, saying why.
        addendum->setEnabled(MayAddAddendum(AnswerNode));
        // The tooltip is emptied when the button is enabled, so an earlier reason never lingers.
        addendum->setToolTip(addendum->isEnabled()
                                 ? QString()
                                 : TextElements::GetText(TextElements::CurrentMenuLanguage(), Group,
                                                         QStringLiteral("AddendumNotYet")));
    }

    NamedControls::SetValue(control("TextBox_Answer"), read("answer_term"));
    if (QWidget* explanation = control("TextBox_Explanation")) {
        NamedControls::SetValue(
            explanation,
            TextWithNotesForView(AnswerNode, QStringLiteral("answer_explanation"), SourceLang, TargetLang));
        // Each showing starts the explanation at its top.
        FocusAndScrollToTop(explanation, Dialog);
    }
    NamedControls::SetValue(control("TextBox_References1"), read("reference_link1"));
    NamedControls::SetValue(control("TextBox_References2"), read("reference_link2"));

    if (QWidget* gradeBox = control("TextBox_Grade")) {
        QString grade = value(AnswerNode, "grade");
        const QString gradeExplanation = read("grade_explanation");
        if (!gradeExplanation.isEmpty()) {
            // Grade "B" with explanation "clear" gives "B: clear". An explanation without a grade
            // is shown alone, with no separator.
            if (!grade.isEmpty())
                grade += QStringLiteral(": ");
            grade += gradeExplanation;
        }
        NamedControls::SetValue(gradeBox, grade);
    }

    if (auto* bar = qobject_cast<QProgressBar*>(control("ProgressBar_Confidence"))) {
        bool numeric = false;
        // Surrounding blanks are dropped before parsing; a text that is no number leaves `numeric`
        // false.
        const double confidence = value(AnswerNode, "reply_confidence").trimmed().toDouble(&numeric);
        // NaN and infinity disable the bar like a missing value.
        bar->setEnabled(numeric && std::isfinite(confidence));
        // Without a confidence the bar shows no value, not the one before.
        if (bar->isEnabled())
            bar->setValue(int(std::nearbyint(confidence)));
        else
            bar->reset();
    }

    // The list, VotesNode and the table are refilled together, so row i and VoteNodes[i] stay
    // matched.
    QWidget* votesList = control("ListBox_Votes");
    NamedControls::Clear(votesList);
    VotesNode = DOM_XML_parser::GetXMLNode(AnswerNode, QStringLiteral("votes"));
    VoteNodes.clear();
    QWidget* rebuttalButton = control("CommandButton_SendRebuttal");
    QWidget* reviewButton = control("CommandButton_SendReview");
    auto showSendButtons = [&](bool rebuttal, bool review) {
        if (rebuttalButton)
            rebuttalButton->setVisible(rebuttal);
        if (reviewButton)
            reviewButton->setVisible(review);
    };
    if (VotesNode.isNull()) {
        // Without a votes element no rebuttal can be sent; others' sent answers still offer a
        // review.
        showSendButtons(false, !draft && IsOthers(answererId, me));
    } else {
        for (QDomElement vote = VotesNode.firstChildElement(); !vote.isNull();
             vote = vote.nextSiblingElement()) {
            if (vote.tagName() != QLatin1String("vote"))
                continue;
            // Every review gets its row, so that a row's index is always its review's index.
            VoteNodes.append(vote);
            // Each row's text comes from VoteLine, so the list reads as the member's own reviews
            // are marked there.
            NamedControls::AddRow(votesList, {VoteLine(vote, me)});
        }
        // A rebuttal answers a review: an own answer without reviews offers none.
        showSendButtons(!draft && IsOwn(answererId, me) && !VoteNodes.isEmpty(),
                        !draft && IsOthers(answererId, me));
    }
    // Padded after the rows are added, so padding slots have no row.
    padToTwo(VoteNodes);

    // The answer shown again (a follow-up refreshed it, its page was drawn anew) keeps the review
    // the window had chosen of it; another answer starts at its first review.
    const qsizetype chosen = keptVote.isNull() ? -1 : VoteNodes.indexOf(keptVote);
    // Index 0 and -1 both lead to the first row: `chosen > 0` only changes anything for a later
    // review.
    if (NamedControls::RowCount(votesList) > 0)
        NamedControls::SelectRow(votesList, chosen > 0 ? int(chosen) : 0);
    else
        ActiveVoteNode = QDomElement();
}

QString VoteLine(const QDomElement& VoteNode, const QString& MemberId) {
    QString line;
    // The member's own review is marked "[Me:] ", with a colon, before its opinion.
    if (IsOwn(value(VoteNode, "voter_id"), MemberId))
        line = QStringLiteral("[") +
               TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("Me")) +
               QStringLiteral(":] ");
    // A known opinion word is shown through GetAgreementLabel, in the menu language.
    const QString agreement = value(VoteNode, "agreement");
    // An older review's opinion is its own text, read as the service's texts are, on one line.
    if (!agreement.isEmpty())
        return line + GetAgreementLabel(agreement);
    return line +
           QuestionElement::ReadText(VoteNode, QStringLiteral("vote"), QuestionElement::QuestionOf(VoteNode))
               .simplified();
}

QString ReviewerShown(const QDomElement& VoteNode) {
    const QString name = QuestionElement::ReadText(VoteNode, QStringLiteral("voter_name"),
                                                   QuestionElement::QuestionOf(VoteNode));
    // A review without a name shows its voter id.
    return name.isEmpty() ? value(VoteNode, "voter_id") : name;
}

void ShowVoteDetails(QWidget* Dialog, const QDomElement& VoteNode, const QString& SourceLang,
                     const QString& TargetLang) {
    // Stepped in order user box, commentator button, comment box: the first one missing makes the
    // rest receive nullptr.
    StopAtMissing control(Dialog);
    const QString user = ReviewerShown(VoteNode);
    setValue(control, "TextBox_User", user);
    NamedControls::SetRemoteCaption(control("CommandButton_ViewCommentator"), user);
    QWidget* commentBox = control("TextBox_Comment");
    // Returns before any comment text is built when any of the three controls was missing.
    if (control.stopped())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    QString comment;
    // Each part gets its label in the current menu language, followed by a space.
    const QString reviewersComment = TextForView(VoteNode, QStringLiteral("comment"), SourceLang, TargetLang);
    if (!reviewersComment.isEmpty())
        comment = TextElements::GetText(language, Group, QStringLiteral("ReviewersComment")) +
                  QLatin1Char(' ') + reviewersComment;
    const QString rebuttal = TextForView(VoteNode, QStringLiteral("rebuttal"), SourceLang, TargetLang);
    if (!rebuttal.isEmpty()) {
        if (!comment.isEmpty())
            comment += QLatin1Char('\r');
        comment += TextElements::GetText(language, Group, QStringLiteral("AnswerersResponse")) +
                   QLatin1Char(' ') + rebuttal;
    }
    NamedControls::SetValue(commentBox, comment);
    // The comment box starts at its top for each review.
    FocusAndScrollToTop(commentBox, Dialog);
}

void ClearAnswerDetails(QWidget* Dialog, bool MainWindowMode) {
    // The parameter changes nothing: both modes clear the same controls.
    Q_UNUSED(MainWindowMode);
    // The order below matters: once a control is missing, every later control is left as it was.
    StopAtMissing control(Dialog);
    for (const char* button : {"CommandButton_SendAddendum", "CommandButton_GradeThisAnswer",
                               "CommandButton_SendRebuttal", "CommandButton_SendReview"}) {
        if (QWidget* found = control(button))
            found->setVisible(false);
    }
    NamedControls::SetRemoteCaption(control("CommandButton_ViewAnswerer"), QString());
    for (const char* box : {"TextBox_Answerer", "TextBox_TimeAnswer", "TextBox_Answer", "TextBox_Explanation",
                            "TextBox_References1", "TextBox_References2", "TextBox_Grade"})
        setValue(control, box, QString());
    if (auto* bar = qobject_cast<QProgressBar*>(control("ProgressBar_Confidence"))) {
        // Disabled and reset, as ShowAnswerDetails leaves the bar for an answer without a
        // confidence.
        bar->setEnabled(false);
        bar->reset();
    }
    // The review side is cleared last, after the answer's own controls.
    NamedControls::Clear(control("ListBox_Votes"));
    NamedControls::SetRemoteCaption(control("CommandButton_ViewCommentator"), QString());
    setValue(control, "TextBox_User", QString());
    setValue(control, "TextBox_Comment", QString());
}

void ClearAnswerTextBoxes(QWidget* AnswererBox, QWidget* TimeAnsweredBox, QWidget* AnswerView) {
    // Any of the three may be null; each is handed to SetValue as given.
    NamedControls::SetValue(AnswererBox, QString());
    NamedControls::SetValue(TimeAnsweredBox, QString());
    NamedControls::SetValue(AnswerView, QString());
}

} // namespace Miscelleanous
