/*
 * Text helpers built around one character classifier. ClassOf gives every UTF-16 unit a class,
 * which drives the character tallies and the word and number counts. CountTextStatistics and
 * CountNumbers share WordScan's in-word and numeric state and both scan with 1-based positions.
 * ScrambleText is a reversible scrambler keyed by four byte fields: it runs ScrambleShiftStep and
 * then ScrambleChainStep to scramble, and runs them in the reverse order to restore, each step
 * undoing itself when called with the other direction. Splitting, replacing, trimming,
 * capitalising and digit grouping complete the set.
 */
#include "common/StringsFunctions.h"

#include "common/Variables.h"

#include <stdexcept>

namespace StringsFunctions {

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

// Classifies by code range, in a fixed order. Blanks and the carriage return come first, then the
// range up to 0xFF by its ASCII ranges, then range tables up to 0x2E7F, then an East Asian band up
// to 0xFAFF, then the full-width forms. Any unit no test matches is a letter.
int ClassOf(char16_t c) {
    if (c == 0x0020 || c == 0x3000)
        return Blank;
    if (c == 0x000D)
        return ParagraphEnd;
    if (c <= 0x00FF) {
        if (InRange(c, 0x30, 0x39))
            return Digit;
        if (c <= 0x2F || InRange(c, 0x3A, 0x40) || InRange(c, 0x5B, 0x60) || InRange(c, 0x7B, 0xBF) ||
            c == 0xD7 || c == 0xF7)
            return Punctuation;
        return Letter;
    }
    if (c <= 0x2E7F) {
        static constexpr char16_t punctuation[][2] = {
            {0x037E, 0x0385}, {0x0559, 0x055F}, {0x0589, 0x058A}, {0x05BE, 0x05BE},
            {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05F3, 0x05F4}, {0x060C, 0x061F},
            {0x066B, 0x066D}, {0x06D4, 0x06D4}, {0x06FD, 0x06FD}, {0x0700, 0x070F},
            {0x073F, 0x0742}, {0x2000, 0x206F}, {0x20A0, 0x214F}, {0x2190, 0x2E7F}};
        static constexpr char16_t digits[][2] = {
            {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0x09E6, 0x09EF}, {0x09F4, 0x09F9},
            {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0BE7, 0x0BF2}, {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF},
            {0x0D66, 0x0D6F}, {0x0E50, 0x0E59}, {0x0ED0, 0x0ED9}, {0x1040, 0x1049}, {0x1369, 0x137C},
            {0x17E0, 0x17E9}, {0x1810, 0x1819}};
        // Punctuation ranges are tested before digit ranges; a unit in neither is a letter.
        for (const auto& range : punctuation)
            if (InRange(c, range[0], range[1]))
                return Punctuation;
        for (const auto& range : digits)
            if (InRange(c, range[0], range[1]))
                return Digit;
        return Letter;
    }
    if (c <= 0xFAFF) {
        // Numerals are tested before the wider range 0x3001 to 0x303F, which contains them.
        if (InRange(c, 0x3021, 0x3029) || InRange(c, 0x3038, 0x303A))
            return EastAsianNumeral;
        if (InRange(c, 0x3001, 0x303F))
            return EastAsianPunctuation;
        return EastAsianIdeograph;
    }
    if (InRange(c, 0xFF01, 0xFF0F) || InRange(c, 0xFF1A, 0xFF20) || InRange(c, 0xFF3B, 0xFF40) ||
        InRange(c, 0xFF5B, 0xFF5E) || InRange(c, 0xFFE0, 0xFFEE))
        return Punctuation;
    if (InRange(c, 0xFE30, 0xFE4F) || InRange(c, 0xFF61, 0xFF65))
        return EastAsianPunctuation;
    if (InRange(c, 0xFF10, 0xFF19))
        return Digit;
    return Letter;
}

bool IsWordChar(int c) {
    return c >= 1;
}
bool IsDigitChar(int c) {
    return c == Digit || c == EastAsianNumeral;
}
bool IsEastAsian(int c) {
    return c == EastAsianIdeograph || c == EastAsianNumeral;
}

// A "." or "," between digits keeps a number together (thousands commas, decimal point).
bool ContinuesNumber(const QString& text, qsizetype index) {
    const QChar c = text[index];
    return (c == u'.' || c == u',') && index + 1 < text.size() &&
           IsDigitChar(ClassOf(text[index + 1].unicode()));
}

// Scan state shared by the word and number counts. Positions are 1-based as in the
// rules they implement: the scan is inside a word while wordStart < wordEnd.
struct WordScan {
    // Both positions start at -1, so the scan begins outside a word.
    qsizetype wordStart = -1;
    qsizetype wordEnd = -1;
    bool numeric = false;

    bool inWord() const { return wordStart < wordEnd; }

    // On entering a word, the word is numeric when its first character is a digit class. Inside a
    // word, any non-digit word character clears the flag, so "12a" is no number, while separators
    // leave the flag as it is.
    void updateNumeric(int c) {
        if (inWord()) {
            if (IsWordChar(c) && !IsDigitChar(c))
                numeric = false;
        } else {
            numeric = IsDigitChar(c);
        }
    }
};

// The sign of both scrambler steps at 1-based position i: blocks of blockLength units
// alternate between adding and subtracting; restoring uses the opposite sign.
int ScrambleSign(int direction, qsizetype i, quint8 blockLength) {
    // With blockLength 3, positions 1 and 2 get +1 (i / 3 is 0), positions 3 to 5 get -1 and
    // positions 6 to 8 get +1 again. A block length of 0 gives +1 everywhere.
    const int sign = blockLength == 0 || (i / blockLength) % 2 == 0 ? 1 : -1;
    return direction == 1 ? sign : -sign;
}

quint8 KeyByte(const QString& key, int field) {
    bool ok = false;
    // Reads the field-th part of the key between "|" separators, with surrounding blanks trimmed.
    const int value = Variables::GetField(key, field, QStringLiteral("|")).trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 255)
        throw std::invalid_argument("scrambler key field is not a number from 0 to 255");
    return static_cast<quint8>(value);
}

} // namespace

QString TrimWhitespace(const QString& text) {
    // Only CR, LF, space and tab are trimmed, from both ends; an all-white text gives an empty
    // one.
    const auto isWhite = [](QChar c) { return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhite(text[begin]))
        ++begin;
    while (end > begin && isWhite(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

int CountOccurrences(const QString& text, const QString& substring, bool matchCase) {
    // An empty substring counts 0 rather than a match at every position.
    if (substring.isEmpty())
        return 0;
    const QString haystack = matchCase ? text : text.toLower();
    const QString needle = matchCase ? substring : substring.toLower();
    int count = 0;
    // The search resumes after each match, so matches do not overlap: "aa" occurs once in "aaa".
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

int GetCharClass(const QString& text) {
    return text.isEmpty() ? EmptyText : ClassOf(text[0].unicode());
}

int CountTextStatistics(int mode, const QString& text, bool hyphenSplits, TextStatistics& stats,
                        const std::function<void(int wordCount)>& showCount) {
    // Mode 1 also counts each separator other than a blank as a word of its own. Modes 1 and 2
    // count a non-word first or last character as a word. Other modes do neither.
    const bool separatorWords = mode == 1;
    const bool firstCharacterWord = mode == 1 || mode == 2;
    const bool lastCharacterWord = firstCharacterWord;

    // Every tally is reset first; characters is the number of UTF-16 units.
    stats = TextStatistics{};
    const qsizetype length = text.size();
    stats.characters = static_cast<int>(length);
    WordScan scan;
    int words = 0;

    const auto countWord = [&] {
        ++words;
        if (scan.numeric)
            ++stats.numbers;
        // When showCount is set, it is called every 1000 words and once more at the end with the
        // total.
        if (showCount && words % 1000 == 0)
            showCount(words);
    };
    const auto countOwnWord = [&](qsizetype i) {
        countWord();
        scan.wordStart = scan.wordEnd = i + 1;
    };

    for (qsizetype i = 1; i <= length; ++i) {
        const QChar ch = text[i - 1];
        const int c = ClassOf(ch.unicode());
        // Each unit goes to exactly one tally. Digit is tested first, so digits never reach the
        // letter or East Asian tallies; whatever no earlier test takes counts as punctuation.
        if (c == Digit)
            ++stats.digits;
        else if (IsWordChar(c))
            ++(IsEastAsian(c) ? stats.eastAsian : stats.letters);
        else if (c == Blank)
            ++stats.blanks;
        else if (c == ParagraphEnd)
            ++stats.carriageReturns;
        else if (c == EastAsianPunctuation)
            ++stats.eastAsianPunctuation;
        else
            ++stats.punctuation;

        // A one-unit text returns at once, after its tally is kept. It is one word when it is a
        // word character, and one number when it is a digit class.
        if (length == 1) {
            stats.numbers = IsDigitChar(c) ? 1 : 0;
            return IsWordChar(c) ? 1 : 0;
        }

        scan.updateNumeric(c);
        // East Asian word characters never extend a word: each counts as a word of its own.
        const bool extendsWord = IsWordChar(c) && !IsEastAsian(c);

        // At the first position a word either starts, or the character is counted as its own word
        // (modes 1 and 2, or when East Asian), or the scan waits for a word from position 2.
        if (i == 1) {
            if (extendsWord) {
                scan.wordStart = 1;
                scan.wordEnd = 2;
            } else if (firstCharacterWord || IsEastAsian(c)) {
                countOwnWord(i);
            } else {
                scan.wordStart = scan.wordEnd = 2;
            }
        } else if (i == length) {
            if (extendsWord) {
                scan.wordEnd = i + 1;
                countWord();
            } else {
                if (scan.inWord())
                    countWord();
                if (lastCharacterWord || IsEastAsian(c))
                    countOwnWord(i);
            }
        } else if (extendsWord) {
            scan.wordEnd = i + 1;
        } else if (!scan.inWord()) {
            // Between words a separator starts nothing, except that an East Asian character, or in
            // mode 1 any separator but a space, counts as its own word.
            if (IsEastAsian(c) || (separatorWords && ch != u' '))
                countOwnWord(i);
            scan.wordStart = i + 1;
        } else if (scan.numeric && ContinuesNumber(text, i - 1)) {
            // the number goes on after its separator
        } else if (!hyphenSplits && !scan.numeric && ch == u'-' && IsWordChar(ClassOf(text[i].unicode()))) {
            // Unless hyphenSplits is set, a "-" inside a non-numeric word that is followed by a
            // word character keeps the word going, so "well-known" counts once.
            scan.wordEnd = i + 1;
        } else {
            // Any other non-extending character ends the word, which is counted. The character
            // itself also counts when it is East Asian or, in mode 1, when it is not a blank.
            countWord();
            if (IsEastAsian(c) || (separatorWords && c != Blank))
                countOwnWord(i);
            else
                scan.wordStart = i + 1;
        }
    }
    if (showCount)
        showCount(words);
    return words;
}

// Counts the words that are numbers, with the same scan as CountTextStatistics. Here, though,
// every word character extends a word, East Asian ones included, and no character counts alone.
// Traced, "3.5 and 1,000" gives 2.
int CountNumbers(const QString& text) {
    const qsizetype length = text.size();
    if (length == 1)
        return IsDigitChar(ClassOf(text[0].unicode())) ? 1 : 0;
    WordScan scan;
    int numbers = 0;
    for (qsizetype i = 1; i <= length; ++i) {
        const int c = ClassOf(text[i - 1].unicode());
        scan.updateNumeric(c);
        if (i == 1) {
            scan.wordStart = IsWordChar(c) ? 1 : 2;
            scan.wordEnd = 2;
        } else if (i == length) {
            if (IsWordChar(c))
                scan.wordEnd = i + 1;
            if (scan.inWord() && scan.numeric)
                ++numbers;
        } else if (IsWordChar(c)) {
            scan.wordEnd = i + 1;
        } else if (!scan.inWord()) {
            scan.wordStart = i + 1;
        } else if (scan.numeric && ContinuesNumber(text, i - 1)) {
            // the number goes on after its separator
        } else {
            if (scan.numeric)
                ++numbers;
            scan.wordStart = i + 1;
        }
    }
    return numbers;
}

// The text is first padded with zero units up to minimumLength. Because both steps use the same
// key fields in opposite order and direction, ScrambleText(0, ScrambleText(1, t, 0, k), 0, k)
// gives t back. An empty text returns before the key is read; a bad key field throws
// std::invalid_argument.
QString ScrambleText(int direction, const QString& text, int minimumLength, const QString& key) {
    if (text.isEmpty())
        return text;
    const quint8 shiftAmount = KeyByte(key, 1);
    const quint8 shiftBlock = KeyByte(key, 2);
    const quint8 chainWindow = KeyByte(key, 3);
    const quint8 chainBlock = KeyByte(key, 4);
    QString padded = text;
    if (minimumLength > padded.size())
        padded.resize(minimumLength, QChar(u'\0'));
    if (direction == 1)
        return ScrambleChainStep(1, ScrambleShiftStep(1, padded, shiftAmount, shiftBlock), chainWindow,
                                 chainBlock);
    return ScrambleShiftStep(0, ScrambleChainStep(0, padded, chainWindow, chainBlock), shiftAmount,
                             shiftBlock);
}

QString ScrambleShiftStep(int direction, const QString& text, quint8 amount, quint8 blockLength) {
    if (amount == 0)
        return text;
    QString result = text;
    for (qsizetype i = 1; i <= result.size(); ++i) {
        const int sign = ScrambleSign(direction, i, blockLength);
        // The arithmetic wraps within 16 bits, so the opposite sign undoes it exactly. With amount
        // 3, a unit 0xFFFE becomes 0x0001 and then returns to 0xFFFE.
        result[i - 1] = QChar(static_cast<char16_t>(result[i - 1].unicode() + sign * amount));
    }
    return result;
}

QString ScrambleChainStep(int direction, const QString& text, quint8 window, quint8 blockLength) {
    if (window == 0)
        return text;
    QString result = text;
    const qsizetype length = result.size();
    // Scrambling runs forwards over already scrambled units; restoring runs backwards,
    // so each window still holds the values it had when the unit was scrambled.
    const auto step = [&](qsizetype i) {
        // The window holds up to `window` units before i, fewer near the start. With window 3,
        // unit 2 adds unit 1, while unit 5 adds units 2 to 4.
        const qsizetype w = std::min<qsizetype>(window, i - 1);
        unsigned sum = 0;
        for (qsizetype k = i - w; k < i; ++k)
            sum += result[k - 1].unicode();
        const int sign = ScrambleSign(direction, i, blockLength);
        // 0u - sum subtracts modulo 2^32 and the cast keeps 16 bits, so the addition and the
        // subtraction cancel.
        result[i - 1] = QChar(static_cast<char16_t>(result[i - 1].unicode() + (sign > 0 ? sum : 0u - sum)));
    };
    if (direction == 1)
        for (qsizetype i = 2; i <= length; ++i)
            step(i);
    else
        for (qsizetype i = length; i >= 1; --i)
            step(i);
    return result;
}

QString ReplaceAll(const QString& text, QStringView what, QStringView with) {
    if (what.isEmpty())
        return QString(text).replace(what.toString(), with.toString());
    const QStringView view(text);
    qsizetype at = view.indexOf(what);
    if (at < 0)
        return text;
    QString result;
    // Reserves the text's length when the replacement is not longer, else room for the most
    // matches that could fit. A 10-unit text with `what` of 2 and `with` of 5 reserves 10 + 5 * 3
    // = 25.
    result.reserve(what.size() >= with.size()
                       ? view.size()
                       : view.size() + view.size() / what.size() * (with.size() - what.size()));
    qsizetype copied = 0;
    // The search resumes after each match, so replaced text is never searched again.
    for (; at >= 0; at = view.indexOf(what, copied)) {
        result.append(view.mid(copied, at - copied));
        result.append(with);
        copied = at + what.size();
    }
    result.append(view.mid(copied));
    return result;
}

QStringList SplitText(const QString& text, const QString& delimiter, int limit, int compareMode) {
    // An empty text or a zero limit gives no parts; an empty delimiter gives the whole text as one
    // part.
    if (text.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty())
        return {text};
    const Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // A negative limit allows as many splits as the delimiter could fit. A positive one stops
    // after limit - 1, leaving the rest in the last part, so "a,b,c" with limit 2 gives "a" and
    // "b,c". Adjacent delimiters give empty parts.
    const qsizetype maxDelimiters = limit < 0 ? text.size() / delimiter.size() : limit - 1;
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype used = 0; used < maxDelimiters; ++used) {
        const qsizetype found = text.indexOf(delimiter, start, cs);
        if (found < 0)
            break;
        parts.append(text.mid(start, found - start));
        start = found + delimiter.size();
    }
    parts.append(text.mid(start));
    return parts;
}

QString CapitalizeFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    // Only the first UTF-16 unit is upper-cased; the rest stays as it is.
    return text[0].toUpper() + text.mid(1);
}

QString FormatDigitGroups(qint64 number) {
    // Zero gives an empty text, not "0".
    if (number == 0)
        return {};
    // The magnitude as text; the lowest 64-bit number has no positive counterpart.
    QString digits = QString::number(number);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype n = digits.size();
    QString grouped;
    // Groups of three digits are split by spaces from the right, in at most three groups: 1234567
    // gives "1 234 567", and -1234 gives "-1 234".
    if (n <= 3)
        grouped = digits;
    else if (n <= 6)
        grouped = digits.left(n - 3) + QLatin1Char(' ') + digits.right(3);
    else
        grouped =
            digits.left(n - 6) + QLatin1Char(' ') + digits.mid(n - 6, 3) + QLatin1Char(' ') + digits.right(3);
    return negative ? QLatin1Char('-') + grouped : grouped;
}

} // namespace StringsFunctions
