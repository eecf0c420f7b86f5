#pragma once

#include "presentation/ActionLinks.h"
#include "presentation/ViewText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class PresentationWindow;
class TextView;
class QWidget;

// An answer written into a page's answer view: answerer and time, confidence, agreement,
// grade, the links the member may follow (review or addendum, grade, rebuttals, profiles),
// the answer term, explanation, references and reviews.
namespace Miscelleanous {

struct AnswerRendering {
    QString Text; // lines separated by single CRs
    TextCommands Commands;
    QString AnswererText;    // the answerer's name, or id when the answer has no name
    QString AnswererCaption; // the name as stored, for the view-answerer button
    QString TimeText;        // the time from the question to the answer
};

// `answer` is a child of the question's "answers" or its "my_answer"; `answerNodes` the page's
// answers in list order (copied into a grade link); `dialog` and `sourceDOM` go into the links.
// Texts are decoded with the language pair (target, source).
AnswerRendering RenderAnswer(const QDomElement& question, const QDomElement& answer,
                             const QList<QDomElement>& answerNodes, const QDomDocument& sourceDOM,
                             QWidget* dialog, const ViewContext& context, const QString& sourceLang,
                             const QString& targetLang);

// Renders the answer into the page's view (which takes the links as its table) and fills the
// answerer and time boxes and the view-answerer button's caption. The links name the main
// window as their Dialog. Without an answer all of them are emptied.
void BuildAnswerRichText(PresentationWindow& main, const QDomDocument& SourceDOM,
                         const QDomElement& QuestionNode, const QDomElement& AnswerNode,
                         const QList<QDomElement>& AnswerNodes, QWidget* AnswererBox,
                         QWidget* TimeAnsweredBox, TextView* AnswerView, const QString& SourceLang,
                         const QString& TargetLang, QWidget* ViewAnswererButton);

// The word for a review's opinion "agree", "neutral" or "disagree" (group "Miscellaneous");
// "Error" for anything else.
QString GetAgreementLabel(const QString& agreement);

// Shows a question's glossary entry under its view and gives the view the height left of
// `ViewHeight` points (times the window's scale).
void ShowGlossaryEntry(const QString& GlossaryText, const QWidget* Dialog, QWidget* GlossaryEntryBox,
                       QWidget* QuestionBox, float ViewHeight);

} // namespace Miscelleanous
