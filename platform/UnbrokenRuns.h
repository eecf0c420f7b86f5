#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

class QPlainTextEdit;
class QTextEdit;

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

// `text` as it is shown: each cluster cut to its first MaxClusterCharacters characters; where
// `leftOut` is given, it receives what was left out, in order.
QString WithinClusterBound(const QString& text, QList<LeftOut>* leftOut = nullptr);

// Where a position of the text shown stands in the text given.
qsizetype GivenPosition(qsizetype shown, const QList<LeftOut>& leftOut);

} // namespace UnbrokenRuns

// Shows `text` in a plain text box whose lines break anywhere when the text holds a word of absurd
// length, which Qt would lay out in time that grows with its square, and word by word otherwise;
// in a read-only box each of its clusters within UnbrokenRuns::MaxClusterCharacters (an editable
// box shows the text it is to keep whole). Every text from outside (another member's, a page's, a
// service's) is shown so.
void SetPlainTextWithinBounds(QPlainTextEdit* box, const QString& text);
// The same for a rich-text box that shows a text as plain text.
void SetPlainTextWithinBounds(QTextEdit* box, const QString& text);
