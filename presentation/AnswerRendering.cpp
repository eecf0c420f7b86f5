/*
 * Renders one answer, with its confidence, agreement tally, grade, references and reviews, as one
 * text with link records, and puts that rendering into a page's answer view. RenderAnswer appends
 * to a single string. Around each clickable span it records a TextCommand whose Start and End are
 * offsets into that string and whose fields carry the nodes its action needs. BuildAnswerRichText
 * fills the answerer and time boxes from the same rendering and hands the view a callback that
 * renders the answer anew under another context. GetAgreementLabel gives an opinion's word, and
 * ShowGlossaryEntry sizes the question box beside a glossary entry.
 */
#include "presentation/AnswerRendering.h"

#include "common/DOM_XML_parser.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "presentation/ActionLinks.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/TextView.h"
#include "presentation/ViewText.h"
#include "service/QuestionElement.h"

#include <cmath>
#include <utility>

namespace Miscelleanous {

namespace {

// Separates the lines of the rendered text.
const QChar CR = QLatin1Char('\r');
// Text group under which the labels of this file are looked up.
const QString Group = QStringLiteral("Dialog_MorvTreva");
// More "+" than the highest confidence say nothing more, and a huge number would never end.
constexpr int MostConfidenceMarks = 5;

QString value(const QDomNode& node, const char* path) {
    // Reads the first value found at `path`; an empty result counts as an absent field.
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path), 0);
}

// The number of a confidence as text, or nothing when it is no number.
bool confidenceMarks(const QString& text, int& marks) {
    bool numeric = false;
    // Blanks around the number are dropped; NaN and infinity count as no number.
    const double number = text.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(number))
        return false;
    // Rounded to the nearest whole and held between 0 and MostConfidenceMarks: "3.6" gives 4, "12"
    // gives 5, "-2" gives 0. On failure `marks` is left as it was.
    marks = int(std::clamp(std::nearbyint(number), 0.0, double(MostConfidenceMarks)));
    return true;
}

} // namespace

AnswerRendering RenderAnswer(const QDomElement& question, const QDomElement& answer,
                             const QList<QDomElement>& answerNodes, const QDomDocument& sourceDOM,
                             QWidget* dialog, const ViewContext& context, const QString& sourceLang,
                             const QString& targetLang) {
    auto text = [&](const char* key) {
        return TextElements::GetText(context.Language, Group, QLatin1String(key));
    };
    auto read = [&](const QDomElement& element, const char* field) {
        return TextForView(element, QLatin1String(field), sourceLang, targetLang);
    };
    AnswerRendering result;
    QString& out = result.Text;
    TextCommands& commands = result.Commands;
    // Link records are appended from index 1 onward.
    commands.append(TextCommand()); // record 0 stays unused
    auto begin = [&](const QString& action) -> TextCommand& {
        // Each span is closed by `end` before the next `begin`, since another emplaceBack may move
        // the list and leave this reference dangling.
        TextCommand& command = commands.emplaceBack();
        command.Action = action;
        // Start and End are offsets into `out`, so every text of a span must be appended between
        // its `begin` and `end`.
        command.Start = qint32(out.size());
        return command;
    };
    auto end = [&](TextCommand& command) { command.End = qint32(out.size()); };

    // The member's mark in reviews, without the colon VoteLine uses.
    const QString me = QStringLiteral("[") + text("Me") + QStringLiteral("]");
    // The caption keeps only the name and may be empty, while the shown text falls back to the
    // answerer's id.
    result.AnswererCaption = read(answer, "answerer_name");
    const QString answererId = value(answer, "answerer_id");
    result.AnswererText = result.AnswererCaption.isEmpty() ? answererId : result.AnswererCaption;
    result.TimeText = Variables::FormatTimeSpan(value(question, "time_asked"), value(answer, "time_posted"));

    const QDomElement votes = DOM_XML_parser::GetXMLNode(answer, QStringLiteral("votes"));
    // An explanation may be long and the reviews many: the text is built in one piece.
    const bool explained = !value(answer, "answer_explanation").isEmpty();
    const QString explanation =
        explained ? QuestionElement::ReadTextWithNotes(answer, QStringLiteral("answer_explanation"),
                                                       sourceLang, targetLang)
                  : QString();
    // Counts every child node, reviews or not; it only sizes the reservations below.
    const int reviews = votes.childNodes().size();
    // Room for the explanation, about 160 characters per review, and 1024 for the rest.
    out.reserve(explanation.size() + 160 * reviews + 1024);
    commands.reserve(2 * reviews + 4);

    {
        // The link covers the bracketed name and carries the answerer's id.
        TextCommand& link = begin(Actions::ViewUser);
        link.UserID = answererId;
        // A name, an id, a time, a grade or a reference is one line of the view: a long one never
        // hides the answer.
        out += QLatin1Char('[') + context.Field(result.AnswererText) + QLatin1Char(']');
        end(link);
    }
    // An answer without a time (not yet sent) says nothing of when it was given.
    if (!result.TimeText.isEmpty())
        out += QLatin1Char(' ') + text("AnsweredAfter") + QLatin1Char(' ') + context.Field(result.TimeText);
    out += QLatin1Char(':');
    // A rule of 100 '-' closes the heading line.
    out += CR + context.Rule(u'-', 100);

    int marks = 0;
    // Only a parsable confidence gets a line: "3.6" shows "++++".
    if (confidenceMarks(value(answer, "reply_confidence"), marks))
        out += CR + text("Confidence") + QStringLiteral(": ") + QString(marks, u'+');

    // Reviews with no opinion or an unknown one count as `other`, and children not tagged "vote"
    // are skipped.
    int agree = 0, disagree = 0, other = 0;
    for (QDomElement vote = votes.firstChildElement(); !vote.isNull(); vote = vote.nextSiblingElement()) {
        if (vote.tagName() != QLatin1String("vote"))
            continue;
        const QString agreement = value(vote, "agreement");
        if (agreement == QLatin1String("agree"))
            ++agree;
        else if (agreement == QLatin1String("disagree"))
            ++disagree;
        else
            ++other;
    }
    // Two agrees, one neutral and one disagree show "++ | -"; with no reviews only the blanks
    // remain.
    out += CR + text("Agrees") + QStringLiteral(": ") + QString(agree, u'+') + QLatin1Char(' ') +
           QString(other, u'|') + QLatin1Char(' ') + QString(disagree, u'-');

    const QString grade = value(answer, "grade");
    if (!grade.isEmpty())
        out += CR + text("Grade") + QStringLiteral(": ") + context.Field(grade);
    const QString gradeExplanation = read(answer, "grade_explanation");
    if (!gradeExplanation.isEmpty()) {
        // Without a grade the quoted explanation follows the agreement line.
        out += QStringLiteral(" (\"") + context.Field(gradeExplanation) + QStringLiteral("\")");
    }
    out += CR + context.Rule(u'-', 100) + CR;

    // The member's own unsent answer has no links; while the member is not known, an answer is
    // neither his own nor another's.
    const bool othersAnswer = IsOthers(answererId, context.MemberId);
    // The member's own sent answer that cannot yet take an addendum gets a note in its place
    // instead of a link.
    if (!IsOwnDraft(answer) && IsOwn(answererId, context.MemberId) && !MayAddAddendum(answer)) {
        out += QLatin1Char('(') + text("AddendumNotYet") + QLatin1Char(')');
    } else if (!IsOwnDraft(answer) && (othersAnswer || IsOwn(answererId, context.MemberId))) {
        // A review link carries the votes node; an addendum link carries the question instead.
        TextCommand& link = begin(othersAnswer ? Actions::SendReview : Actions::SendAddendum);
        link.Dialog = dialog;
        link.SourceDOM = sourceDOM;
        link.AnswerNode = answer;
        if (othersAnswer)
            link.VotesNode = votes;
        else
            link.QuestionNode = question;
        out += QLatin1Char('[') + text(othersAnswer ? "Button_SendReview" : "Button_SendAddendum").toUpper() +
               QLatin1Char(']');
        end(link);
        // The grade link is offered only beside a review or addendum link.
        if (MayGrade(question, answer, context.MemberId)) {
            out += QLatin1Char(' ');
            TextCommand& gradeLink = begin(Actions::SendGrade);
            gradeLink.Dialog = dialog;
            gradeLink.SourceDOM = sourceDOM;
            gradeLink.QuestionNode = question;
            gradeLink.AnswerNode = answer;
            // The grade link takes the answer table, unlike the other links.
            gradeLink.AnswerNodes = answerNodes;
            out += QLatin1Char('[') + text("Button_GradeAnswer").toUpper() + QLatin1Char(']');
            end(gradeLink);
        }
    }

    // The answer term stands between two rules of 50 '='.
    out += CR + context.Rule(u'=', 50) + CR + context.Text(read(answer, "answer_term")) + CR +
           context.Rule(u'=', 50);

    if (explained) {
        out += CR;
        AppendSingleBreaks(out, context.Text(explanation));
    }

    const QString reference1 = read(answer, "reference_link1");
    const QString reference2 = read(answer, "reference_link2");
    // The references part and its rule appear only when at least one reference is given.
    if (!reference1.isEmpty() || !reference2.isEmpty()) {
        out += CR + context.Rule(u'-', 100);
        if (!reference1.isEmpty())
            out += CR + text("Reference") + QStringLiteral(" 1: ") + context.Field(reference1);
        if (!reference2.isEmpty())
            out += CR + text("Reference") + QStringLiteral(" 2: ") + context.Field(reference2);
    }

    if (!votes.isNull()) {
        // A votes element gets the reviews heading even when it holds no "vote" children.
        out += CR + context.Rule(u'-', 100) + CR + text("Reviews") + QStringLiteral(": ");
        for (QDomElement vote = votes.firstChildElement(); !vote.isNull(); vote = vote.nextSiblingElement()) {
            if (vote.tagName() != QLatin1String("vote"))
                continue;
            const QString voterId = value(vote, "voter_id");
            out += CR + QStringLiteral("- ");
            // The member's own review gets "[Me]" before its opinion.
            if (IsOwn(voterId, context.MemberId))
                out += me;
            const QString agreement = value(vote, "agreement");
            // An opinion of the service's own words is a field like the name after it: a line
            // break in it would write a line that reads as another review.
            out += context.Field(agreement.isEmpty() ? read(vote, "vote") : GetAgreementLabel(agreement));
            {
                // The link spans the bracketed name, including the blank before it, and carries
                // the voter's id.
                TextCommand& link = begin(Actions::ViewUser);
                link.UserID = voterId;
                const QString voterName = read(vote, "voter_name");
                out += QStringLiteral(" [") + context.Field(voterName.isEmpty() ? voterId : voterName) +
                       QLatin1Char(']');
                end(link);
            }
            const QString comment = read(vote, "comment");
            if (!comment.isEmpty())
                out += CR + QStringLiteral("  \"") + context.Field(comment) + QLatin1Char('"');
            const QString rebuttal = read(vote, "rebuttal");
            // A rebuttal is shown in braces; a review without one offers the member a rebuttal
            // link only on his own answer.
            if (!rebuttal.isEmpty()) {
                out += CR + QStringLiteral("  {\"") + context.Field(rebuttal) + QStringLiteral("\"}");
            } else if (IsOwn(answererId, context.MemberId)) {
                out += CR;
                TextCommand& link = begin(Actions::SendRebuttal);
                link.Dialog = dialog;
                link.SourceDOM = sourceDOM;
                link.QuestionNode = question;
                link.AnswerNode = answer;
                // The link carries the review itself and its votes node, so the action knows which
                // review it answers.
                link.VoteNode = vote;
                link.VotesNode = votes;
                out += QStringLiteral("  [") + text("Button_SendRebuttal").toUpper() + QLatin1Char(']');
                end(link);
            }
        }
    }
    // Text and link records are returned together; the offsets hold only for this text.
    return result;
}

void BuildAnswerRichText(PresentationWindow& main, const QDomDocument& SourceDOM,
                         const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                         const QList<QDomElement>& AnswerNodes, QWidget* AnswererBox,
                         QWidget* TimeAnsweredBox, TextView* AnswerView, const QString& SourceLang,
                         const QString& TargetLang, QWidget* ViewAnswererButton) {
    // Both boxes are emptied before the null check, so a null answer leaves them empty.
    NamedControls::SetValue(AnswererBox, QString());
    NamedControls::SetValue(TimeAnsweredBox, QString());
    // A null answer empties the caption and the view and renders nothing.
    if (AnswerNode.isNull()) {
        NamedControls::SetRemoteCaption(ViewAnswererButton, QString());
        if (AnswerView != nullptr)
            AnswerView->SetContent(QString());
        return;
    }
    const ViewContext context = ContextOf(main, AnswerView);
    // Links are given the main widget as their dialog.
    const AnswerRendering rendering = RenderAnswer(QuestionNode, AnswerNode, AnswerNodes, SourceDOM,
                                                   main.MainWidget(), context, SourceLang, TargetLang);
    NamedControls::SetValue(AnswererBox, rendering.AnswererText);
    NamedControls::SetRemoteCaption(ViewAnswererButton, rendering.AnswererCaption);
    NamedControls::SetValue(TimeAnsweredBox, rendering.TimeText);
    if (AnswerView != nullptr) {
        AnswerView->setVisible(true);
        // The callback copies the nodes, languages and context by value, since the view may call
        // it after this function has returned.
        AnswerView->SetContent(
            rendering.Text, rendering.Commands, [=, dialog = main.MainWidget()]() -> TextView::Content {
                // Gives Whole a way to render the answer's text under another context.
                const auto render = [&](const ViewContext& in) {
                    return RenderAnswer(QuestionNode, AnswerNode, AnswerNodes, SourceDOM, dialog, in,
                                        SourceLang, TargetLang)
                        .Text;
                };
                // The returned content is rendered with the context Whole makes, and keeps its own
                // link records.
                AnswerRendering whole = RenderAnswer(QuestionNode, AnswerNode, AnswerNodes, SourceDOM, dialog,
                                                     Whole(context, render), SourceLang, TargetLang);
                return {std::move(whole.Text), std::move(whole.Commands)};
            });
        // Each shown answer starts at the top of the view.
        FocusAndScrollToTop(AnswerView, main.MainWidget());
    }
}

QString GetAgreementLabel(const QString& agreement) {
    const int language = TextElements::CurrentMenuLanguage();
    // The labels are the main group's: looked up elsewhere they would read as their English keys
    // in every language.
    const QString group = QStringLiteral("Dialog_MorvTreva");
    // "agree", "neutral" and "disagree" get their words; any other value, empty included, gets the
    // error title from "MsgBoxTitles".
    if (agreement == QLatin1String("agree"))
        return TextElements::GetText(language, group, QStringLiteral("Agree"));
    if (agreement == QLatin1String("neutral"))
        return TextElements::GetText(language, group, QStringLiteral("Neutral"));
    if (agreement == QLatin1String("disagree"))
        return TextElements::GetText(language, group, QStringLiteral("Disagree"));
    return TextElements::GetText(language, QStringLiteral("MsgBoxTitles"), QStringLiteral("Error"));
}

void ShowGlossaryEntry(const QString& GlossaryText, const QWidget* Dialog, QWidget* GlossaryEntryBox,
                       QWidget* QuestionBox, float ViewHeight) {
    // The window's scale applies to the given view height and to the 5-point gap.
    const double s = WindowScale(Dialog);
    // The entry box is filled even when there is no question box to resize.
    NamedControls::SetValue(GlossaryEntryBox, GlossaryText);
    if (QuestionBox == nullptr)
        return;
    // Without an entry the question box takes the whole view height.
    if (GlossaryText.isEmpty())
        NamedControls::SetHeightPoints(QuestionBox, s * ViewHeight);
    else
        NamedControls::SetHeightPoints(
            QuestionBox, s * ViewHeight - (NamedControls::HeightPoints(GlossaryEntryBox) + 5 * s));
}

} // namespace Miscelleanous
