#pragma once

#include "presentation/ActionLinks.h"

#include <QString>

class DialogHost;
class PresentationWindow;
class QWidget;

// The openers of the content viewer and the two small routines that go with it.
namespace Miscelleanous {

// The action links of the viewer, replaced by each opening through the two display openers.
TextCommands& ContentCommands();

// Shows `Text` read-only under `Caption`; Enter and Esc close it.
void ShowTextInContentDialog(const QString& Text, const QString& Caption, DialogHost* host);
// Shows a view's text read-only with the view's action links, which run as in the view.
void ShowRichTextInContentDialog(const QString& Text, const QString& Caption, const TextCommands& Commands,
                                 PresentationWindow& main, DialogHost* host);
// Edits the text of `TextBox` in the larger box; OK and Esc write it back, Cancel and the
// close box do not. `Name` names the field in the caption line. A box that is read-only is only
// shown (ShowTextInContentDialog).
void EditTextInContentDialog(QWidget* TextBox, const QString& Name, DialogHost* host);
// Edits the localisation editor's header text `Text` under the window caption `Caption` and
// the caption line `Label`, and gives back the text as the user left it: edited on OK, `Text`
// itself on Esc, Cancel or the close box. It is the editor's header editor.
QString EditHeaderInContentDialog(const QString& Caption, const QString& Label, const QString& Text,
                                  DialogHost* host);

// Opens an answer's reference in the browser: a text without a "." or of blanks only is no
// address. Member texts go only through the allow-listed opener, trimmed; one that it refuses
// is named to the user as not opened.
void OpenReferenceLink(const QString& Reference);

// Which kind of question view a window is, for refreshing it after sending: 0 the main
// window, 1 the question details dialog, 2 the history question details dialog (and any
// other window).
enum QuestionViewKind : qint32 {
    MainWindowView = 0,
    QuestionDetailsView = 1,
    HistoryQuestionDetailsView = 2
};
// Each question window declares its kind once it is built; the main window is known by the
// interface it implements.
void DeclareQuestionViewKind(QWidget* window, QuestionViewKind kind);
qint32 GetQuestionViewKind(const QWidget* Dialog);

} // namespace Miscelleanous
