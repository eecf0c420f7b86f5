#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The program's text routines. Everything works on UTF-16 code units.
namespace StringsFunctions {

// Character classes returned by GetCharClass.
enum CharClass : int {
    EmptyText = 0,
    Blank = -32,        // U+0020, U+3000
    ParagraphEnd = -13, // CR
    Punctuation = -1,   // punctuation, symbols and control characters
    EastAsianPunctuation = -2,
    Digit = 10,
    EastAsianNumeral = 12,
    EastAsianIdeograph = 2,
    Letter = 1, // every other code unit
};

// Without leading and trailing CR, LF, blank and TAB.
QString TrimWhitespace(const QString& text);

// Non-overlapping occurrences of substring; without matchCase both are lower-cased
// first. An empty substring occurs 0 times.
int CountOccurrences(const QString& text, const QString& substring, bool matchCase);

// The class of the text's first code unit (EmptyText for an empty text). A class of 1
// or more is a word character; Digit and EastAsianNumeral are digit characters;
// EastAsianIdeograph and EastAsianNumeral are East Asian.
int GetCharClass(const QString& text);

// The tallies of CountTextStatistics.
struct TextStatistics {
    int carriageReturns = 0;
    int characters = 0;
    int blanks = 0;
    int letters = 0;
    int eastAsian = 0;
    int punctuation = 0;
    int eastAsianPunctuation = 0;
    int digits = 0;
    int numbers = 0;
};

// Counts the words of a text and fills stats. Mode 0 (what the program uses) counts
// only words; mode 1 also counts separators and the first and last character as words
// of their own, mode 2 only the first and last character. Each East Asian character is
// a word by itself; a number is a word made only of digit characters, with thousands
// commas and a decimal point inside. Without hyphenSplits a hyphen between letters
// joins two words. showCount, when given, is told the running count at every
// thousandth word and the final count at the end.
int CountTextStatistics(int mode, const QString& text, bool hyphenSplits, TextStatistics& stats,
                        const std::function<void(int wordCount)>& showCount = {});

// The number of numbers in the text, counted as CountTextStatistics counts them.
int CountNumbers(const QString& text);

// The reversible scrambler under which the login data are stored in the settings.
// direction 1 scrambles, any other value restores; restoring with the same key gives
// back exactly what was scrambled, for any code units. key is four byte values
// "a1|b1|a2|b2"; a field that is not a whole number from 0 to 255 throws
// std::invalid_argument. A text shorter than minimumLength is first padded with NULs.
QString ScrambleText(int direction, const QString& text, int minimumLength, const QString& key);

// The two steps of ScrambleText: adding a fixed amount, and adding the sum of a window
// of the preceding code units; the sign alternates in blocks of blockLength units.
QString ScrambleShiftStep(int direction, const QString& text, quint8 amount, quint8 blockLength);
QString ScrambleChainStep(int direction, const QString& text, quint8 window, quint8 blockLength);

// Splits at delimiter, keeping empty elements. limit n > 0 gives at most n elements
// (the last one holds the rest), a negative limit means no limit, 0 gives none.
// compareMode 1 compares without case, 0 plainly. An empty text gives an empty
// list, an empty delimiter the whole text as the one element.
QStringList SplitText(const QString& text, const QString& delimiter, int limit, int compareMode);

// The text with each occurrence of `what` (not empty), found from left to right without overlap,
// replaced by `with`, as QString::replace gives it, in one pass that copies as it goes. Qt's own
// replace moves the rest of the text after every thousand occurrences when the replacement is
// shorter: over a page of millions of them, a time that grows with their square.
QString ReplaceAll(const QString& text, QStringView what, QStringView with);

// The text with its first character in upper case.
QString CapitalizeFirst(const QString& text);

// The number in the pattern "### ### ###": its digits without leading zeros, a blank
// between groups of three counted from the right, the digits beyond nine in the first
// group ("1 234 567", "1234 567 890"); 0 gives the empty text.
QString FormatDigitGroups(qint64 number);

} // namespace StringsFunctions
