#pragma once

#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>

class PresentationWindow;
class QWidget;

// What writing a question or answer into a text view depends on besides the element itself.
namespace Miscelleanous {

struct ViewContext {
    QString MemberId;       // the member's service user id
    int Language = 0;       // the interface language
    QDomElement TeamsNode;  // the teams document's body, for the names of addressed teams
    double ViewWidth = 330; // width of the view in points
    double FontSize = 8;    // font size of the view in points
    // How many "-" and "=" one line of the view holds (0: no limit). The rules are measured in
    // the width of the forms' own font; a wider one would break them over two lines.
    int DashesPerLine = 0;
    int EqualsPerLine = 0;

    // A page's view shows a line's worth of each field from outside; the content viewer, which
    // shows the view for reading it whole, shows every field whole.
    bool WholeFields = false;
    // With WholeFields, the most characters of each field from outside the view shows: past it a
    // field shows its first part and the note that says how many are left out
    // (ShownText::Bounded). -1: no bound.
    qsizetype FieldBound = -1;

    // What a field from outside took of the view: its characters as given and as shown.
    struct FieldSize {
        qsizetype Given = 0;
        qsizetype Shown = 0;
    };
    // Where given, each field written adds what it took (Whole measures a view so).
    QList<FieldSize>* Sizes = nullptr;

    // A rule of n characters `c` for this view: f * n of them (see WidthFactor), at most a line.
    QString Rule(QChar c, int n) const;
    // A field from outside (a name, a time, a grade, a reference, a review's opinion) on a line
    // of the view, as ShownText::FieldLine shows it, or ShownText::WholeField with WholeFields.
    QString Field(const QString& text) const;
    // A text from outside of many lines (a term, a context, an explanation, a note): whole, within
    // FieldBound with WholeFields.
    QString Text(const QString& text) const;
};

// The context of the same view as the content viewer shows it, `render` rendering the view in the
// context it is given and returning its text: every field whole where the viewer shows the whole
// view within ShownText::Bound; else each field bounded on its own, all to the same bound, as
// far as the room the view's own words leave lets them, so that one long field never leaves out
// the fields after it.
ViewContext Whole(ViewContext context, const std::function<QString(const ViewContext&)>& render);

// The most characters each of fields `given` long may show so that together they take at most
// `room`: each field up to the bound whole, each longer one its first part and a note of about
// `note` characters; at least 0.
qsizetype FieldShare(QList<qsizetype> given, qsizetype room, qsizetype note);

// The context of rendering into `view` (its width and font) for the member of `main`.
ViewContext ContextOf(PresentationWindow& main, const QWidget* view);

// The rules of a view scale with its width and font: f = (width / 330) * (8 / font size).
double WidthFactor(double viewWidth, double fontSize);
// `c` repeated f * n times, rounded to the nearest whole number (a half to the even neighbour).
QString Rule(QChar c, int n, double factor);

// A text field of a question, answer, review or note as the member reads it
// (QuestionElement::ReadText, with the question's languages), its line breaks made single CRs.
QString TextForView(const QDomNode& element, const QString& field, const QString& sourceLang,
                    const QString& targetLang);
// The same for a text with appended notes (QuestionElement::ReadTextWithNotes).
QString TextWithNotesForView(const QDomNode& element, const QString& field, const QString& sourceLang,
                             const QString& targetLang);
// CR LF pairs and LFs as single CRs.
QString SingleBreaks(QString text);
// Appends `text` to `out` so.
void AppendSingleBreaks(QString& out, const QString& text);

// The vertical scale of a window's layout: the main window's current height over its design
// height; 1 for every other window.
double WindowScale(const QWidget* window);

} // namespace Miscelleanous
