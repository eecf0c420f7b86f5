#pragma once

#include <QString>

// The formal checks of a translation against its reference text (the source): the same
// paragraph marks "{p}", the same placeholders "{v1}" to "{v20}" (case ignored), a
// plausible number of words and the same number of numbers.
namespace QualityCheck {

// In and out values of CheckTranslationQuality. A test runs when its flag is set; a
// "too ..." flag asks for that problem to be reported and stays set only when it is.
struct Results {
    bool WordTest = false;
    bool TooFewWords = false;
    bool TooManyWords = false;
    int LowerWordLimit = 0; // percent of the source's words
    int UpperWordLimit = 0;
    float WordRatio = 0; // translation's words per 100 words of the source, when computed
    bool LengthTest = false;
    bool TooShort = false;
    bool TooLong = false;
    int LowerLengthLimit = 100;
    int UpperLengthLimit = 100;
    float LengthRatio = 0;
    bool NumberTest = false; // out: the counts of numbers differ
    int NumbersInSource = 0;
    int NumbersInTranslation = 0;
};

// Runs the asked tests on the texts without their trailing line breaks; true when one of
// them reports a problem.
bool CheckTranslationQuality(const QString& source, const QString& translation, Results& results);

// The word test: a ratio equal to a limit is no problem; without words on either side
// nothing is reported, and without source words the ratio keeps its value.
void CheckWordRatio(const QString& source, const QString& translation, bool& tooFewWords, bool& tooManyWords,
                    int lowerLimit, int upperLimit, float& wordRatio);
// The same with characters.
void CheckLengthRatio(const QString& source, const QString& translation, bool& tooShort, bool& tooLong,
                      int lowerLimit, int upperLimit, float& lengthRatio);
// Sets `numberTest` when both texts have words and their counts of numbers differ.
void CheckNumberCount(const QString& source, const QString& translation, bool& numberTest,
                      int& numbersInSource, int& numbersInTranslation);

// The check options of the language file editor.
struct Options {
    bool ParagraphTest = true;
    bool WordTest = true;
    bool LowerLimitCheck = true;
    bool UpperLimitCheck = true;
    int LowerLimit = 50;
    int UpperLimit = 200;
    bool NumberTest = true;
};

// The report on one translation in `language`: one block per problem, each ended by two
// CR, or exactly "OK"; "No text" (and two CR) for an empty translation. Ratios are shown
// with one decimal in the user's locale.
QString Report(const QString& source, const QString& translation, const Options& options, int language);

// Whether the translation still needs editing: it is empty, or a test of `options` (the
// placeholder test always) finds a problem.
bool NeedsEditing(const QString& source, const QString& translation, const Options& options);

} // namespace QualityCheck
