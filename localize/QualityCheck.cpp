/*
 * Checks a translation against its source text in two layers: ratio and count tests that fill a
 * Results record, and mark tests on "{p}" and "{vN}" that scan each text once.
 * CheckTranslationQuality trims both texts and runs the length test only when asked. Its word and
 * number tests share one lazy Counts per text. Report and NeedsEditing build their Results from
 * Options, so their length test never runs. Report writes one localized block per problem, while
 * NeedsEditing stops at the first one.
 */
#include "localize/QualityCheck.h"

#include "common/StringsFunctions.h"
#include "common/TextElements.h"

#include <QLocale>

#include <array>

namespace QualityCheck {

namespace {

const QString CR = QStringLiteral("\r");
// Highest placeholder number counted; it also sizes the counts array, whose slot 0 stays unused
// since a number may not begin with 0.
constexpr int MaxPlaceholder = 20;

// Drops trailing CRLF pairs first, then trailing lone CRs; a final LF on its own stays. Example:
// "Hi\r\n\r\n" becomes "Hi".
QString withoutTrailingLineBreaks(QString text) {
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    while (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Words and numbers of a text, counted once however many tests ask.
class Counts {
public:
    // Keeps only a reference, so the text must outlive the object; in CheckTranslationQuality the
    // trimmed copies do.
    explicit Counts(const QString& text) : m_text(text) {}
    int words() {
        count();
        return m_words;
    }
    int numbers() {
        count();
        return m_numbers;
    }

private:
    // One call of CountTextStatistics yields both values, the word count as its result and the
    // numbers in the statistics, so asking for either fills both.
    void count() {
        if (m_counted)
            return;
        StringsFunctions::TextStatistics stats;
        m_words = StringsFunctions::CountTextStatistics(0, m_text, true, stats);
        m_numbers = stats.numbers;
        m_counted = true;
    }
    const QString& m_text;
    bool m_counted = false;
    int m_words = 0;
    int m_numbers = 0;
};

// Does nothing, not even counting, when neither flag is asked, so the ratio keeps its old value. A
// ratio equal to a limit clears the flag. Example: 10 source words, 4 translation words, lower
// limit 50: the ratio is 40, so a requested tooFew stays set.
void wordRatio(Counts& source, Counts& translation, bool& tooFew, bool& tooMany, int lower, int upper,
               float& ratio) {
    if (!tooFew && !tooMany)
        return;
    const int sourceWords = source.words();
    const int translationWords = translation.words();
    if (sourceWords > 0)
        ratio = float(translationWords) / float(sourceWords) * 100.0f;
    // With no words on either side both flags clear, yet the ratio is still written when only the
    // translation is empty, and then it is 0.
    if (sourceWords > 0 && translationWords > 0) {
        tooFew = tooFew && ratio < float(lower);
        tooMany = tooMany && ratio > float(upper);
    } else {
        tooFew = false;
        tooMany = false;
    }
}

// Words are counted first although only numbers are compared; with an empty side numberTest clears
// and both counts keep their old values.
void numberCount(Counts& source, Counts& translation, bool& numberTest, int& inSource, int& inTranslation) {
    if (source.words() == 0 || translation.words() == 0) {
        numberTest = false;
        return;
    }
    inSource = source.numbers();
    inTranslation = translation.numbers();
    numberTest = inSource != inTranslation;
}

// The counts of "{p}" and of "{v1}" to "{v20}", case ignored, in one pass.
struct Marks {
    int paragraphs = 0;
    std::array<int, MaxPlaceholder + 1> placeholders{};
};

Marks marksOf(const QString& text) {
    Marks marks;
    const qsizetype size = text.size();
    // A mark needs "{" and at least two more characters, hence the bound i + 2 < size; "{p}" then
    // skips its three characters.
    for (qsizetype i = 0; i + 2 < size; ++i) {
        if (text.at(i) != u'{')
            continue;
        const QChar kind = text.at(i + 1);
        if ((kind == u'p' || kind == u'P') && text.at(i + 2) == u'}') {
            ++marks.paragraphs;
            i += 2;
        } else if (kind == u'v' || kind == u'V') {
            qsizetype end = i + 2;
            while (end < size && end - (i + 2) < 3 && text.at(end) >= u'0' && text.at(end) <= u'9')
                ++end;
            const QStringView digits = QStringView(text).mid(i + 2, end - (i + 2));
            if (end < size && text.at(end) == u'}' && !digits.isEmpty() && digits.front() != u'0') {
                const int n = digits.toInt();
                if (n <= MaxPlaceholder) {
                    ++marks.placeholders[n];
                    i = end;
                }
            }
        }
    }
    return marks;
}

// Every report text comes from the editor's group "Dialog_LocalizeEdit" in the given language.
QString editorText(int language, const char* key) {
    return TextElements::GetText(language, QStringLiteral("Dialog_LocalizeEdit"), QString::fromLatin1(key));
}

// LengthTest keeps its default false, so texts checked through Options get no length test; the
// word limits are percent of the source's words.
Results resultsFor(const Options& options) {
    Results r;
    r.WordTest = options.WordTest;
    r.TooFewWords = options.LowerLimitCheck;
    r.TooManyWords = options.UpperLimitCheck;
    r.LowerWordLimit = options.LowerLimit;
    r.UpperWordLimit = options.UpperLimit;
    r.NumberTest = options.NumberTest;
    return r;
}

} // namespace

// The two Counts refer to the trimmed copies s and t and are shared by the word and number tests,
// so each text is counted at most once. NumberTest is read as the request and overwritten with the
// outcome.
bool CheckTranslationQuality(const QString& source, const QString& translation, Results& r) {
    const QString s = withoutTrailingLineBreaks(source);
    const QString t = withoutTrailingLineBreaks(translation);
    Counts sourceCounts(s);
    Counts translationCounts(t);
    if (!r.WordTest) {
        r.TooFewWords = false;
        r.TooManyWords = false;
    } else {
        wordRatio(sourceCounts, translationCounts, r.TooFewWords, r.TooManyWords, r.LowerWordLimit,
                  r.UpperWordLimit, r.WordRatio);
    }
    if (!r.LengthTest) {
        r.TooShort = false;
        r.TooLong = false;
    } else {
        CheckLengthRatio(s, t, r.TooShort, r.TooLong, r.LowerLengthLimit, r.UpperLengthLimit, r.LengthRatio);
    }
    if (r.NumberTest)
        numberCount(sourceCounts, translationCounts, r.NumberTest, r.NumbersInSource, r.NumbersInTranslation);
    return r.TooFewWords || r.TooManyWords || r.TooShort || r.TooLong || r.NumberTest;
}

void CheckWordRatio(const QString& source, const QString& translation, bool& tooFewWords, bool& tooManyWords,
                    int lowerLimit, int upperLimit, float& ratio) {
    Counts s(source);
    Counts t(translation);
    wordRatio(s, t, tooFewWords, tooManyWords, lowerLimit, upperLimit, ratio);
}

// Length is counted in QString's UTF-16 units. Example: 200 source and 300 translation characters
// give 150; with an upper limit of 200, tooLong clears.
void CheckLengthRatio(const QString& source, const QString& translation, bool& tooShort, bool& tooLong,
                      int lowerLimit, int upperLimit, float& ratio) {
    if (!tooShort && !tooLong)
        return;
    const qsizetype sourceLength = source.size();
    const qsizetype translationLength = translation.size();
    if (sourceLength > 0)
        ratio = float(translationLength) / float(sourceLength) * 100.0f;
    if (sourceLength > 0 && translationLength > 0) {
        tooShort = tooShort && ratio < float(lowerLimit);
        tooLong = tooLong && ratio > float(upperLimit);
    } else {
        tooShort = false;
        tooLong = false;
    }
}

void CheckNumberCount(const QString& source, const QString& translation, bool& numberTest,
                      int& numbersInSource, int& numbersInTranslation) {
    Counts s(source);
    Counts t(translation);
    numberCount(s, t, numberTest, numbersInSource, numbersInTranslation);
}

QString Report(const QString& source, const QString& translation, const Options& options, int language) {
    // An empty translation yields only the "NoText" block, with no further tests.
    if (translation.isEmpty())
        return editorText(language, "NoText") + CR + CR;

    QString report;
    const Marks sourceMarks = marksOf(source);
    const Marks translationMarks = marksOf(translation);
    // Example: a source with two "{p}" and a translation with three give the "MorePars" text
    // followed by ": 2/3".
    if (options.ParagraphTest && sourceMarks.paragraphs != translationMarks.paragraphs) {
        report += editorText(language,
                             translationMarks.paragraphs > sourceMarks.paragraphs ? "MorePars" : "LessPars") +
                  QStringLiteral(": ") + QString::number(sourceMarks.paragraphs) + u'/' +
                  QString::number(translationMarks.paragraphs) + CR + CR;
    }
    // Runs whatever the options say; each number whose counts differ is named once, e.g. "{v1},
    // {v3}" after the "VarIncons" text.
    QString placeholders;
    for (int n = 1; n <= MaxPlaceholder; ++n) {
        if (sourceMarks.placeholders[n] == translationMarks.placeholders[n])
            continue;
        placeholders += placeholders.isEmpty() ? editorText(language, "VarIncons") + QStringLiteral(": ")
                                               : QStringLiteral(", ");
        placeholders += QStringLiteral("{v%1}").arg(n);
    }
    if (!placeholders.isEmpty())
        report += placeholders + CR + CR;

    Results r = resultsFor(options);
    if (CheckTranslationQuality(source, translation, r)) {
        // The default QLocale formats the ratio with one decimal, so a ratio of 40 shows as "40.0
        // %" in an English locale.
        const QLocale locale;
        if (r.TooFewWords)
            report += editorText(language, "LessWords") + QStringLiteral(": ") +
                      locale.toString(double(r.WordRatio), 'f', 1) + QStringLiteral(" %") + CR + CR;
        if (r.TooManyWords)
            report += editorText(language, "MoreWords") + QStringLiteral(": ") +
                      locale.toString(double(r.WordRatio), 'f', 1) + QStringLiteral(" %") + CR + CR;
        if (r.NumberTest)
            report += editorText(language, "NoOfNumbersDifferent") + QStringLiteral(": ") +
                      QString::number(r.NumbersInSource) + u'/' + QString::number(r.NumbersInTranslation) +
                      CR + CR;
    }
    // "OK" comes back only when no block was written.
    if (report.isEmpty())
        return QStringLiteral("OK");
    while (report.endsWith(QStringLiteral("\r\n")))
        report.chop(2);
    return report;
}

// Runs the same tests as Report in the same order, but returns at the first problem without
// building text.
bool NeedsEditing(const QString& source, const QString& translation, const Options& options) {
    if (translation.isEmpty())
        return true;
    const Marks sourceMarks = marksOf(source);
    const Marks translationMarks = marksOf(translation);
    if (options.ParagraphTest && sourceMarks.paragraphs != translationMarks.paragraphs)
        return true;
    // Compares all twenty counts at once, regardless of the options; slot 0 is equal on both
    // sides.
    if (sourceMarks.placeholders != translationMarks.placeholders)
        return true;
    Results r = resultsFor(options);
    return CheckTranslationQuality(source, translation, r);
}

} // namespace QualityCheck
