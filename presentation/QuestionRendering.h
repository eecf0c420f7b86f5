#pragma once

#include "presentation/ActionLinks.h"
#include "presentation/AnswerLists.h"
#include "presentation/ViewText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class PresentationWindow;
class TextView;
class QWidget;

// A question written into a page's question view (one text with links to the asker and to
// requesting or sending information), or into the separate controls of a question window.
namespace Miscelleanous {

struct QuestionRendering {
    QString Text;          // lines separated by single CRs
    TextCommands Commands; // records 0 to 10; 1 is the asker link, 2 the information link
    QString AskerCaption;  // the asker's name as stored, for the view-asker button
    QString Asker;         // the asker as the view names him: name, else id, else "Guest"
    QString SourceLang;    // the question's "source_lang"
    QString TargetLang;    // the question's "target_lang"
    QString GlossaryText;  // the glossary entry made at grading, or ""
};

QuestionRendering RenderQuestion(const QDomElement& question, const QDomDocument& sourceDOM, QWidget* dialog,
                                 const ViewContext& context);

// The glossary entry of a question: term, "  >  ", translation; "" without one.
QString GlossaryLine(const QDomElement& question);

// The rows of a question window's answers list: "(+n) " or "(n) ", "[grade] ", "[Not yet sent:] "
// or "[Me:] ", the answer term; the selected row is the last graded one, else 0.
AnswerListRows BuildDetailsAnswerRows(const QDomElement& question, const QString& memberId, int language,
                                      const QString& sourceLang, const QString& targetLang);

// Renders the question into a page's view (which takes the links as its table), empties the
// page's time and information boxes (the view holds both), names the asker in the page's asker
// box (whose text the asker-history button passes on), sets the view-asker button's caption, hands the
// question's languages back and shows the glossary entry under the view, whose design height
// is `ViewHeight` points. A null question leaves the view empty and the button without a caption.
void BuildQuestionRichText(PresentationWindow& main, const QDomElement& QuestionNode,
                           const QDomDocument& SourceDOM, QWidget* AskerBox, QWidget* TimeAskedBox,
                           QWidget* InfoBox, TextView* QuestionBox, QWidget* GlossaryEntryBox,
                           float ViewHeight, QString& SourceLang, QString& TargetLang,
                           QWidget* ViewAskerButton);

// The members of a window that shows one answer at a time in separate controls.
struct AnswerWindowMembers {
    QDomElement ActiveAnswerNode;
    QDomElement VotesNode;
    QDomElement ActiveVoteNode;
};

// Fills a question window's named controls (those it lacks are skipped), lists the answers in
// its `ListBox_Answers` with `AnswerNodes` indexed like the rows, empties the answer controls
// and then selects the last graded answer, which the window's answers-list handler shows.
// `Members` may be null for a window without answer members.
void ShowQuestionDetails(PresentationWindow& main, QWidget* Dialog, bool MainWindowMode,
                         const QDomElement& QuestionNode, QList<QDomElement>& AnswerNodes,
                         QString& SourceLang, QString& TargetLang, bool UseDetailsDialogLayout,
                         bool KeepInfoButtons, AnswerWindowMembers* Members);

// Lays out a details dialog with or without its glossary entry box.
void ArrangeGlossaryEntryControls(const QString& GlossaryText, QWidget* Dialog);

} // namespace Miscelleanous
