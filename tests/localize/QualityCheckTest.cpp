/*
 * Checks how a translated text is judged against its source. Report gives a text listing each
 * failed test, or "OK", and NeedsEditing gives only the yes or no. CheckTranslationQuality and
 * CheckWordRatio are also called directly, for trailing line breaks and for a source without
 * words. Most cases sit in tables, and each row carries its name or texts into the failure
 * message, so a failure points to its row.
 */
#include "localize/QualityCheck.h"

#include "common/TextElements.h"
#include "tests/localize/LanguageFileFixture.h"

#include <vector>

namespace {

using QualityCheck::NeedsEditing;
using QualityCheck::Options;
using QualityCheck::Report;

// Builds n copies of `word` joined by single spaces, so words(4) is "word word word word". The
// word-ratio cases use it to set exact word counts.
QString words(int n, const QString& word = "word") {
    return QStringList(n, word).join(' ');
}

using QualityCheckTest = TrevaTest;

TEST_F(QualityCheckTest, ReportListsEachProblemInItsOrder) {
    struct Case {
        const char* name;
        QString source;
        QString translation;
        Options options;
        QString report;
    };
    // lowerOnly keeps every default option, while wordsOff and parsOff each switch off one test.
    Options lowerOnly;
    Options wordsOff;
    wordsOff.WordTest = false;
    Options parsOff;
    parsOff.ParagraphTest = false;
    // A report lists its findings in a fixed order: paragraphs, placeholders, words, numbers. Each
    // finding ends in "\r\r". With the default limits, 49 words against 100 gives 49.0 % and
    // fails, 50 passes, 20 against 10 (200 %) passes, and 21 against 10 gives 210.0 % and fails.
    const std::vector<Case> cases = {
        {"paragraphs, placeholders and words at once", "Check {v1} and {v2}{p}" + words(4),
         "Prüfe {v1} jetzt", lowerOnly,
         "Less paragraphs in translation: 1/0\r\rCheck these Variables: {v2}\r\rFew words in translation: "
         "33.3 %\r\r"},
        {"more paragraphs", "one two", "eins{p}zwei", lowerOnly, "More paragraphs in translation: 0/1\r\r"},
        {"the paragraph test can be off", "one two", "eins{p}zwei", parsOff, "OK"},
        {"every differing placeholder is listed", "{v1} {v2} {v3} x", "{v2} {v2} {v3} x", lowerOnly,
         "Check these Variables: {v1}, {v2}\r\r"},
        {"a capital V is the same placeholder", "{v1} x", "{V1} y", lowerOnly, "OK"},
        {"placeholders above 20 are not compared", "{v21} x", "y", lowerOnly, "OK"},
        {"49 words for 100", words(100), words(49), lowerOnly, "Few words in translation: 49.0 %\r\r"},
        {"half the words is the limit itself", words(100), words(50), lowerOnly, "OK"},
        {"twice the words is the upper limit itself", words(10), words(20), lowerOnly, "OK"},
        {"one word more than twice", words(10), words(21), lowerOnly,
         "Many words in translation: 210.0 %\r\r"},
        {"the word test can be off", words(100), words(10), wordsOff, "OK"},
        {"numbers counted on both sides", "3 apples", "three apples", lowerOnly,
         "Number of Numbers different: 1/0\r\r"},
        {"no words on either side", "!!", "?", lowerOnly, "OK"},
        {"nothing to report", "Cancel", "Abbrechen", lowerOnly, "OK"},
        {"an empty translation", "Cancel", "", lowerOnly, "No text\r\r"},
    };
    // The last argument 0 gives the English report texts that the expected strings hold.
    for (const Case& c : cases)
        EXPECT_EQ(Report(c.source, c.translation, c.options, 0), c.report) << c.name;
}

TEST_F(QualityCheckTest, RatioIsShownInTheUsersLocaleAndTextsInTheInterfaceLanguage) {
    // The German locale turns the ratio's decimal point into a comma (33,3), and the argument 1
    // gives the German texts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Report(words(3), words(1), Options{}, 1), "Wenige Wörter in der Übersetzung: 33,3 %\r\r");
}

// Equal counts give 100 %, which lies below a lower limit of 101. Switching off LowerLimitCheck
// silences that even though the limit stays. 16 words against 10 gives 160 %, above 150.
TEST_F(QualityCheckTest, TheToleranceLimitsAreTheOptionsLimits) {
    Options options;
    options.LowerLimit = 101;
    options.UpperLimit = 101;
    EXPECT_EQ(Report(words(10), words(10), options, 0), "Few words in translation: 100.0 %\r\r");
    options.LowerLimitCheck = false;
    EXPECT_EQ(Report(words(10), words(10), options, 0), "OK");
    options.LowerLimit = 10;
    options.UpperLimit = 150;
    EXPECT_EQ(Report(words(10), words(16), options, 0), "Many words in translation: 160.0 %\r\r");
    options.UpperLimitCheck = false;
    EXPECT_EQ(Report(words(10), words(16), options, 0), "OK");
}

// A translation needs editing when it is empty or when any switched-on test fails. With the
// paragraph test off, "a{p}b" against "a b" passes, but a missing placeholder still fails.
TEST_F(QualityCheckTest, AnElementNeedsEditingWhenEmptyOrWhenATestFails) {
    struct Case {
        QString source;
        QString translation;
        bool paragraphTest;
        bool needsEditing;
    };
    const std::vector<Case> cases = {
        {"Cancel", "", true, true},
        {"Cancel", "Abbrechen", true, false},
        {"a{p}b", "a b", true, true},
        {"a{p}b", "a b", false, false},
        {"{v1} x", "x", false, true},
        {words(100), words(49), true, true},
        {"3 apples", "three apples", true, true},
    };
    for (const Case& c : cases) {
        Options options;
        options.ParagraphTest = c.paragraphTest;
        EXPECT_EQ(NeedsEditing(c.source, c.translation, options), c.needsEditing)
            << c.source.toStdString() << " / " << c.translation.toStdString();
    }
}

TEST_F(QualityCheckTest, TrailingLineBreaksDoNotCount) {
    // Only the number test is switched on in r. The trailing CRLF pairs in the source and CR pairs
    // in the translation are not counted, so each side holds exactly one number.
    QualityCheck::Results r;
    r.NumberTest = true;
    EXPECT_FALSE(QualityCheck::CheckTranslationQuality("1 x\r\n\r\n", "1 y\r\r", r));
    EXPECT_EQ(r.NumbersInSource, 1);
    EXPECT_EQ(r.NumbersInTranslation, 1);
}

TEST_F(QualityCheckTest, WordRatioKeepsItsValueWithoutSourceWords) {
    // Without source words no ratio is computed: both flags are cleared and the ratio keeps the 42
    // it was given.
    bool tooFew = true;
    bool tooMany = true;
    float ratio = 42;
    QualityCheck::CheckWordRatio("!!", "eins zwei", tooFew, tooMany, 50, 200, ratio);
    EXPECT_FALSE(tooFew);
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(ratio, 42.0f);
}

} // namespace
