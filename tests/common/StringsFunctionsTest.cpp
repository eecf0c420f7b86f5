/*
 * Pins down the behaviour of the text helpers in StringsFunctions through table-driven cases, in
 * which the edge cases are the point. Covered are trimming, counting occurrences, character
 * classes and text statistics, number counting, the reversible scramble, splitting, capitalising,
 * digit grouping and a one-pass replace. The replace is compared with Qt's own replace on fixed
 * and random inputs, and its cost is measured as the text grows. Random inputs use fixed seeds, so
 * any failure repeats.
 */
#include "common/StringsFunctions.h"

#include "tests/support/CostGrowth.h"
#include "tests/support/QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

namespace SF = StringsFunctions;

// Builds a string from raw UTF-16 code units, including values such as 0 or 0xFFFF that literals
// cannot easily carry and the scrambled results.
QString Units(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t u : units)
        text.append(QChar(u));
    return text;
}

TEST(StringsFunctions, TrimWhitespace) {
    // Only CR, LF, tab and space are stripped, and only at the ends; the inner "\r\n" and blanks
    // stay.
    EXPECT_EQ(SF::TrimWhitespace(u"\r\n\r\n  \tinner \r\ntext \t "_s), u"inner \r\ntext"_s);
    EXPECT_EQ(SF::TrimWhitespace("\t"), "");
    EXPECT_EQ(SF::TrimWhitespace(" \r\n "), "");
    EXPECT_EQ(SF::TrimWhitespace("abc"), "abc");
    // A no-break space and an ideographic space at the ends are not trimmed.
    EXPECT_EQ(SF::TrimWhitespace(u"\u00A0x\u3000"_s), u"\u00A0x\u3000"_s);
}

TEST(StringsFunctions, CountOccurrences) {
    // Matches do not overlap: "aaaaa" gives 2, because the fifth 'a' is left over after two
    // matches of "aa".
    EXPECT_EQ(SF::CountOccurrences("aaaaaa", "aa", true), 3);
    EXPECT_EQ(SF::CountOccurrences("aaaaa", "aa", true), 2);
    // The third argument decides case: with true "{P}" is not counted, with false it is, giving 3.
    EXPECT_EQ(SF::CountOccurrences("{p}x{P}y{p}", "{p}", true), 2);
    EXPECT_EQ(SF::CountOccurrences("{p}x{P}y{p}", "{p}", false), 3);
    // An empty pattern counts 0 rather than looping.
    EXPECT_EQ(SF::CountOccurrences("abc", "", true), 0);
    EXPECT_EQ(SF::CountOccurrences("", "a", false), 0);
}

// The cases sit on both sides of range edges, such as 0x2E7F punctuation against 0x2E80 ideograph,
// and 0x3029 numeral against 0x302A punctuation. '\r' is ParagraphEnd while '\n' is plain
// punctuation.
TEST(StringsFunctions, GetCharClass) {
    const struct {
        char16_t unit;
        int cls;
    } cases[] = {
        {u' ', SF::Blank},
        {0x3000, SF::Blank},
        {u'\r', SF::ParagraphEnd},
        {u'\n', SF::Punctuation},
        {u'\0', SF::Punctuation},
        {u'/', SF::Punctuation},
        {u'0', SF::Digit},
        {u'9', SF::Digit},
        {u':', SF::Punctuation},
        {u'@', SF::Punctuation},
        {u'A', SF::Letter},
        {u'[', SF::Punctuation},
        {u'`', SF::Punctuation},
        {u'z', SF::Letter},
        {u'{', SF::Punctuation},
        {0x00BF, SF::Punctuation},
        {0x00C0, SF::Letter},
        {0x00D7, SF::Punctuation},
        {0x00E9, SF::Letter},
        {0x00F7, SF::Punctuation},
        {0x0416, SF::Letter},
        {0x037E, SF::Punctuation},
        {0x0661, SF::Digit},
        {0x0BF2, SF::Digit},
        {0x2014, SF::Punctuation},
        {0x20AC, SF::Punctuation},
        {0x2E7F, SF::Punctuation},
        {0x2E80, SF::EastAsianIdeograph},
        {0x3002, SF::EastAsianPunctuation},
        {0x3021, SF::EastAsianNumeral},
        {0x3029, SF::EastAsianNumeral},
        {0x302A, SF::EastAsianPunctuation},
        {0x303A, SF::EastAsianNumeral},
        {0x3041, SF::EastAsianIdeograph},
        {0x4E00, SF::EastAsianIdeograph},
        {0xFAFF, SF::EastAsianIdeograph},
        {0xFB01, SF::Letter},
        {0xFE30, SF::EastAsianPunctuation},
        {0xFF01, SF::Punctuation},
        {0xFF10, SF::Digit},
        {0xFF21, SF::Letter},
        {0xFF61, SF::EastAsianPunctuation},
        {0xFFE0, SF::Punctuation},
        {0xFFFF, SF::Letter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SF::GetCharClass(Units({c.unit, u'a'})), c.cls) << std::hex << int(c.unit);
    // An empty text has its own class rather than the class of some default character.
    EXPECT_EQ(SF::GetCharClass(""), SF::EmptyText);
}

// A hyphen splits words only when hyphenSplits is true, yet "12-13" is two words and two numbers
// even with false. A comma or point between digits keeps a number whole, as in "1,234.5".
// Ideographs count as one word each. Modes 1 and 2 count some punctuation as words: "a, b" gives 3
// in mode 1 and 2 in mode 0.
TEST(StringsFunctions, CountTextStatistics) {
    const struct {
        int mode;
        bool hyphenSplits;
        QString text;
        int words;
        int numbers;
    } cases[] = {
        {0, true, "", 0, 0},
        {0, true, "   ", 0, 0},
        {0, true, "7", 1, 1},
        {0, true, ".", 0, 0},
        {0, true, "Hello world", 2, 0},
        {0, true, "  Hello,  world!  ", 2, 0},
        {0, true, "well-known", 2, 0},
        {0, false, "well-known", 1, 0},
        {0, false, "12-13", 2, 2},
        {0, true, "1,234.5 kg", 2, 1},
        {0, true, "1,234.", 1, 1},
        {0, true, "3.5 abc 42", 3, 2},
        {0, true, "a1 1a", 2, 0},
        {0, true, u"\u6F22\u5B57\u8A9E"_s, 3, 0},
        {0, true, u"ab\u6F22cd"_s, 3, 0},
        {0, true, u"\u3021\u3022"_s, 2, 2},
        {1, true, "a, b", 3, 0},
        {0, true, "a, b", 2, 0},
        {2, true, ".a.", 3, 0},
        {0, true, ".a.", 1, 0},
    };
    for (const auto& c : cases) {
        SF::TextStatistics stats;
        EXPECT_EQ(SF::CountTextStatistics(c.mode, c.text, c.hyphenSplits, stats), c.words)
            << c.mode << " " << c.text.toStdString();
        EXPECT_EQ(stats.numbers, c.numbers) << c.mode << " " << c.text.toStdString();
    }
}

TEST(StringsFunctions, CountTextStatisticsTallies) {
    SF::TextStatistics stats;
    // Presetting 99 shows that every counter is reset rather than added to.
    stats.letters = 99; // every counter starts again from 0
    // Trace of the 8 units: 'A' and 'b' are letters, then one blank, digit '1', '\r', the
    // ideographic full stop, one ideograph and '-'. The three words are "Ab", "1" and the
    // ideograph.
    EXPECT_EQ(SF::CountTextStatistics(0, u"Ab 1\r\u3002\u6F22-"_s, true, stats), 3);
    EXPECT_EQ(stats.characters, 8);
    EXPECT_EQ(stats.letters, 2);
    EXPECT_EQ(stats.blanks, 1);
    EXPECT_EQ(stats.digits, 1);
    EXPECT_EQ(stats.carriageReturns, 1);
    EXPECT_EQ(stats.eastAsianPunctuation, 1);
    EXPECT_EQ(stats.eastAsian, 1);
    EXPECT_EQ(stats.punctuation, 1);
    EXPECT_EQ(stats.numbers, 1);
}

TEST(StringsFunctions, CountTextStatisticsShowsProgress) {
    QList<int> shown;
    SF::TextStatistics stats;
    // The callback gets the running word count at every 1000 words and once more with the final
    // total, so 2500 words report 1000, 2000 and 2500.
    const int words = SF::CountTextStatistics(0, QString("a ").repeated(2500), true, stats,
                                              [&shown](int count) { shown.append(count); });
    EXPECT_EQ(words, 2500);
    EXPECT_EQ(shown, (QList<int>{1000, 2000, 2500}));
}

TEST(StringsFunctions, CountNumbers) {
    const struct {
        const char* text;
        int numbers;
    } cases[] = {
        {"", 0},     {"5", 1},           {"a", 0},         {"3.5 abc 42", 2}, {"a1", 0},
        {"1a 2", 1}, {"1,000 and 2", 2}, {"(12), 13.", 2}, {"1.a", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SF::CountNumbers(c.text), c.numbers) << c.text;
}

TEST(StringsFunctions, ScrambleKnownValues) {
    // Shift by 3 with signs + - - + (blocks of 2), then add the sum of the two units
    // before each one.
    EXPECT_EQ(SF::ScrambleText(1, "ABCD", 0, "3|2|2|0"), Units({68, 131, 263, 465}));
    // Subtraction wraps modulo 65536.
    EXPECT_EQ(SF::ScrambleText(1, Units({0, 0}), 0, "1|1|0|0"), Units({65535, 1}));
    // An empty text stays empty even with padding 5.
    EXPECT_EQ(SF::ScrambleText(1, "", 5, "1|1|1|1"), "");
    EXPECT_EQ(SF::ScrambleText(1, "abc", 0, "0|0|0|0"), "abc");
}

TEST(StringsFunctions, ScrambleRestoresAnyText) {
    // The fixed seed makes the random texts the same on every run; they use the full 16-bit range,
    // lone surrogates included.
    QRandomGenerator random(20261213);
    // Blanks around a key field, as in " 5 |3|0|1", are accepted, and so is 255 in every field.
    const char* keys[] = {"3|2|2|0", "0|0|7|3", "255|255|255|255", "1|0|1|0", "9|1|4|7", " 5 |3|0|1"};
    for (const char* key : keys) {
        // Lengths 1 to 3 sit around the two-unit blocks; 17 gives an odd tail, and 300 gives a
        // long chain of running sums.
        for (const int length : {1, 2, 3, 17, 300}) {
            QString text;
            for (int i = 0; i < length; ++i)
                text.append(QChar(static_cast<char16_t>(random.bounded(65536))));
            const QString scrambled = SF::ScrambleText(1, text, 0, key);
            EXPECT_EQ(scrambled.size(), length);
            // Mode 0 reverses mode 1 exactly when given the same key and no padding.
            EXPECT_EQ(SF::ScrambleText(0, scrambled, 0, key), text) << key << " " << length;
        }
    }
    // Padding 3 extends the one-unit text to three units, and unscrambling returns the padding as
    // zero units, which are not stripped.
    const QString padded = SF::ScrambleText(1, u"\u00E4"_s, 3, "4|1|2|1");
    EXPECT_EQ(padded.size(), 3);
    EXPECT_EQ(SF::ScrambleText(0, padded, 0, "4|1|2|1"), Units({0x00E4, 0, 0}));
}

TEST(StringsFunctions, ScrambleRejectsBadKeys) {
    // Too few fields, a field above 255, and non-numeric, negative, empty or fractional fields
    // each throw std::invalid_argument.
    for (const char* key : {"1|2|3", "1|2|3|256", "x|2|3|4", "1|-1|3|4", "", "1.5|2|3|4"})
        EXPECT_THROW(SF::ScrambleText(1, "secret", 0, key), std::invalid_argument) << key;
}

TEST(StringsFunctions, SplitText) {
    const struct {
        const char* text;
        const char* delimiter;
        int limit;
        int compareMode;
        QStringList parts;
    } cases[] = {
        {"a,,b", ",", -1, 0, {"a", "", "b"}},
        {"a,b,c", ",", 2, 0, {"a", "b,c"}},
        {"a,b,c", ",", 1, 0, {"a,b,c"}},
        {"a,b,c", ",", 5, 0, {"a", "b", "c"}},
        {"a,", ",", -1, 0, {"a", ""}},
        {",", ",", -1, 0, {"", ""}},
        {"", ",", -1, 0, {}},
        {"a,b", ",", 0, 0, {}},
        {"a,b", "", -1, 0, {"a,b"}},
        {"aXbxc", "x", -1, 0, {"aXb", "c"}},
        {"aXbxc", "x", -1, 1, {"a", "b", "c"}},
        {"a||b|||c", "||", -1, 0, {"a", "b", "|c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SF::SplitText(c.text, c.delimiter, c.limit, c.compareMode), c.parts)
            << c.text << " / " << c.delimiter << " / " << c.limit;
}

TEST(StringsFunctions, CapitalizeFirst) {
    EXPECT_EQ(SF::CapitalizeFirst(""), "");
    EXPECT_EQ(SF::CapitalizeFirst("x"), "X");
    EXPECT_EQ(SF::CapitalizeFirst(u"\u00E9lan vital"_s), u"\u00C9lan vital"_s);
    // Only a letter at the first position changes, non-ASCII letters included; a leading digit
    // leaves the text as it was.
    EXPECT_EQ(SF::CapitalizeFirst("1st"), "1st");
}

} // namespace

namespace {

TEST(StringsFunctions, FormatDigitGroups) {
    const struct {
        qint64 number;
        const char* expected;
    } cases[] = {
        {0, ""},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {123456789, "123 456 789"},
        {1234567890, "1234 567 890"}, // the pattern has three groups
        {-1234, "-1 234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SF::FormatDigitGroups(c.number), QString::fromLatin1(c.expected)) << c.number;
}

// The one-pass replace gives what Qt's replace gives, for replacements shorter, as long and longer
// than what they replace, overlapping candidates and the edges of the text.
TEST(StringsFunctions, ReplaceAllGivesWhatQtsReplaceGives) {
    const struct {
        const char* text;
        const char* what;
        const char* with;
    } cases[] = {
        {"", "a", "b"},
        {"abc", "x", "y"},
        {"aaa", "aa", "b"},
        {"aaaa", "aa", ""},
        {"<br>x<br><br>", "<br>", "\r"},
        {"a\r\nb\r\n", "\r\n", "\n"},
        {"abab", "ab", "abab"},
        {"xaby", "ab", "ab"},
        {"ab", "ab", ""},
        {"</td></td>x", "</td>", "\r\n"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QString what = QString::fromLatin1(c.what);
        const QString with = QString::fromLatin1(c.with);
        // Qt's replace runs on a copy so that text stays unchanged for the message.
        EXPECT_EQ(SF::ReplaceAll(text, what, with), QString(text).replace(what, with)) << c.text;
    }
    // Texts of 0 to 19 pieces; `with` is a piece cut to 0 to 2 units, so empty and shortened
    // replacements are covered too.
    QRandomGenerator random(7);
    const QStringList pieces = {"a", "b", "ab", "ba", "\r\n", "\r", "<br>"};
    for (int sample = 0; sample < 2000; ++sample) {
        QString text;
        for (int i = random.bounded(20); i > 0; --i)
            text += pieces[random.bounded(int(pieces.size()))];
        const QString what = pieces[random.bounded(int(pieces.size()))];
        const QString with = pieces[random.bounded(int(pieces.size()))].left(random.bounded(3));
        ASSERT_EQ(SF::ReplaceAll(text, what, with), QString(text).replace(what, with))
            << text.toStdString() << " / " << what.toStdString();
    }
}

// A page of hundreds of thousands of line breaks or tags to replace by something shorter costs what its length
// costs: eight times as much text costs about eight times as much, where Qt's replace, moving the
// rest of the text after every thousand occurrences, costs thirty times as much or more.
TEST(StringsFunctions, ReplaceAllCostGrowsWithTheTextOnly) {
    // The page is built in the outer lambda, so only ReplaceAll itself sits in the work that is
    // measured.
    const auto replacing = [](int tags) {
        return [tags]() -> CostWork {
            return [page = QString("</td>").repeated(tags)] { SF::ReplaceAll(page, u"</td>", u"\r\n"); };
        };
    };
    constexpr double bound = 20.0;
    // 200000 tags are eight times 25000, and CostGrowth must report a growth below 20 for them,
    // above the eightfold of linear cost and below the thirtyfold noted above.
    EXPECT_LT(CostGrowth(replacing(25000), replacing(200000), bound), bound);
}

} // namespace
