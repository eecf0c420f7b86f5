#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidgetItem;

// Qt breaks a line inside a word only after it looked for the word's end from the line's start, in
// time that grows with the square of the word's length: a text with a word of a few hundred thousand
// characters holds the program for seconds. A word is any run of characters at which no line surely
// breaks; where a text shown holds a run longer than the bound, its lines break anywhere, in time
// that grows with the length alone. The link browser and every text box count runs so.
namespace UnbrokenRuns {

constexpr qsizetype Bound = 10000;

// The characters at which a line surely may break: an ASCII blank, a tab, a line break. Every other
// one may hold a line together, whatever Unicode calls it: the layout breaks no line at a no-break,
// narrow no-break or figure space, nor at a joiner.
constexpr bool EndsRun(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

// Counts the runs of a text given in pieces.
class Counter {
public:
    // Counts `text` as continuing the run before it. Where `blanksBreak` is false (text shown with
    // its blanks kept, which hold its lines together) no character ends a run.
    void Take(QStringView text, bool blanksBreak = true);
    // Whether some run is longer than the bound.
    bool TooLong() const { return m_longest > Bound; }

private:
    qsizetype m_run = 0;
    qsizetype m_longest = 0;
};

bool HoldsAbsurdWord(QStringView text);

// A letter with the marks and joiners that go with it is one cluster, which no line breaks inside
// and which Qt shapes in time that grows with it faster than with its length: a letter carrying
// tens of thousands of accents holds a box for seconds. No script needs more than a few characters
// in one cluster (a letter with its marks, an emoji sequence): past this many, the rest of a
// cluster is left out of what a box or a page shows, never out of what is kept.
constexpr qsizetype MaxClusterCharacters = 16;

// Where a text shown leaves characters of the text given out: from `at` on, `length` of them.
struct LeftOut {
    qsizetype at;
    qsizetype length;
};

// `text` as it is shown: each cluster cut to its first MaxClusterCharacters characters, and what
// would go on with a cluster so cut left out with its rest; where `leftOut` is given, it receives
// what was left out, in order.
QString WithinClusterBound(const QString& text, QList<LeftOut>* leftOut = nullptr);

// Where a position of the text shown stands in the text given.
qsizetype GivenPosition(qsizetype shown, const QList<LeftOut>& leftOut);

} // namespace UnbrokenRuns

// Qt lays out a text in time that grows with its length at the least: a few hundred thousand
// characters on one line take a second, a text of megabytes minutes. What a box or a message shows
// of a text is bounded in size: no real answer, context, message or log comes near the bound, and
// past it the first part is shown with a note that says how much is left out. What is stored
// stays whole.
namespace ShownText {

// The most characters of a text a box shows, some fifty pages.
constexpr qsizetype Bound = 100000;

// How many characters of `text`, from its start, are shown of it: all up to `bound`; past it its
// first `bound` characters, a character of two halves kept whole.
qsizetype ShownLength(const QString& text, qsizetype bound = Bound);

// `text` as it is shown: whole up to `bound`; past it its first ShownLength characters, a blank
// line and the note that says how many are left out.
QString Bounded(const QString& text, qsizetype bound = Bound);

// The note that says how many characters of a text are left out, in the interface language: the
// text table, which lies above this layer, makes it. Without a maker the note is "[…]" and the
// number.
void SetLeftOutNote(std::function<QString(qsizetype leftOut)> note);

// The most characters of a text shown on one line (a row of a list, a caption, a label), more than
// the widest screen shows. Qt measures a line's whole text to lay it out and to size its list's
// column, in time that grows with its length: one row holding a name of megabytes holds its list
// for many seconds.
constexpr qsizetype LineBound = 1000;

// `text` as one line shows it: each of its clusters within UnbrokenRuns::MaxClusterCharacters,
// and whole up to LineBound characters so shown; past the bound its first ShownLength characters
// and "…".
// Every text from outside that a row, a caption or a label shows is shown so; what identifies a
// row (an id in a hidden column) is kept whole.
QString Line(const QString& text);

// A text from outside (a name, a field) shown within a line of the program's own (a row, a line of
// a view, a name button, a line of a log, a caption a host shows): as Line shows it, each of its
// line breaks a blank, and each direction it sets (an override, an embedding, an isolate) ended
// where it ends; a field that sets an embedding or an override is an isolate of its own, and an
// end of an isolate that ends none of the field's is left out. What follows it on its line reads
// as it would without it, and no line of it stands apart as the program's own. Where two fields
// share a line, each is given here on its own.
QString FieldLine(const QString& text);

// The same field with nothing of it left out, for a box that keeps what it is given whole and
// bounds only what it shows (a one-line box, the content viewer, which shows a field whole).
QString WholeField(const QString& text);

// A row's column that shows a text from outside shows it as FieldLine does, and keeps it whole
// beside what it shows: WholeCell gives it whole, for what a command takes of the row.
void SetCell(QTreeWidgetItem* row, int column, const QString& text);
QString WholeCell(const QTreeWidgetItem* row, int column);

// The text a box was last given by SetPlainTextWithinBounds, whole also where it shows only its
// first part; else what the box holds. Every command that opens, sends, compares or hands on what
// such a box shows takes this, or the element it came from, never what the box shows.
QString WholeText(const QPlainTextEdit* box);
QString WholeText(const QTextEdit* box);
QString WholeText(const QLineEdit* box);

} // namespace ShownText

// Shows `text` in a plain text box whose lines break anywhere when the text holds a word of absurd
// length, which Qt would lay out in time that grows with its square, and word by word otherwise.
// A read-only box shows at most ShownText::Bound characters of it (ShownText::Bounded), each of
// its clusters within UnbrokenRuns::MaxClusterCharacters; a box the
// member edits holds it whole, as he saves what the box holds, and so does a box that becomes
// editable after it was cut (once control is back in the event loop, or as soon as the member
// reaches it), unless it is given another text before. Every text from outside (another member's,
// a page's, a service's) is shown so. What the member copies of a box that shows part of a text
// (Ctrl+C, the context menu's Copy) is what his selection stands for in the whole text: where it
// reaches "…" or the note that ends what is shown, the text to its end.
void SetPlainTextWithinBounds(QPlainTextEdit* box, const QString& text);
// The same for a rich-text box that shows a text as plain text.
void SetPlainTextWithinBounds(QTextEdit* box, const QString& text);
// The same for a one-line box, whose time to lay out and shape its line grows with its text as a
// row's does: it shows the text as a line shows it (ShownText::Line), from its start, and
// ShownText::WholeText gives the text whole while the box shows that. A text the member typed
// himself is set whole, as he saves what the box holds; where he edits a text given so, he edits
// what he sees. A read-only box given a text so holds it whole when it becomes editable, as a box
// of many lines does.
void SetPlainTextWithinBounds(QLineEdit* box, const QString& text);

// Gives a box the member edits `text` as an edit of its own, as his typing and the box's own undo do:
// only the part that differs from what the box holds is replaced, as one step that the box's undo
// takes back where the box keeps a history, the caret at the end of that part and the view where it
// was unless the caret must be brought into it. A box the member cannot edit, or one that shows only
// part of a text, is given the text as SetPlainTextWithinBounds gives it.
void EditPlainText(QPlainTextEdit* box, const QString& text);
void EditPlainText(QLineEdit* box, const QString& text);

// Gives a one-line box the member edits `text` whole, past the characters Qt cuts a line at too,
// from its start. What the box held beside what it showed before ends here, also where the box
// already shows the very same characters.
void SetWholeLine(QLineEdit* box, const QString& text);
