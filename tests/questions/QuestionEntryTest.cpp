/*
 * Tests the helpers of question entry: reading the term box and mapping level and field codes to
 * list rows. They also check whether a question can be searched or sent, which buttons are
 * enabled, its lock state, and cutting a term to the word limit. Questions are parsed through
 * Question, and each table test prints the case name on failure.
 */
#include "questions/QuestionEntry.h"

#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QDomElement>
#include <gtest/gtest.h>

namespace {

using QuestionEntry::Lock;

// The document is static, so the returned element outlives the call; each call replaces it, so
// only the latest element is in use.
QDomElement Question(const QString& xml) {
    static QDomDocument doc;
    doc = QDomDocument();
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc.documentElement();
}

class QuestionEntryTest : public TrevaTest {};

TEST_F(QuestionEntryTest, EntryTextDropsPlaceholderAndBlanks) {
    const QString placeholder = "[Enter new term here]";
    // The placeholder check comes before trimming, which is why the blank-prefixed placeholder
    // below survives as text; text of only blanks trims to empty.
    EXPECT_EQ(QuestionEntry::EntryText(placeholder, placeholder), "");
    EXPECT_EQ(QuestionEntry::EntryText("  house  ", placeholder), "house");
    // Only the exact placeholder counts as empty: a user may type something that begins like it.
    EXPECT_EQ(QuestionEntry::EntryText(" [Enter new term here]", placeholder), "[Enter new term here]");
    EXPECT_EQ(QuestionEntry::EntryText("   ", placeholder), "");
}

TEST_F(QuestionEntryTest, LevelAndFieldRows) {
    // LevelCode maps row 0 to easy and every other row to pro. LevelRow gives 0 only for exactly
    // easy, so Easy or an empty code land on row 1.
    EXPECT_EQ(QuestionEntry::LevelCode(0), "easy");
    EXPECT_EQ(QuestionEntry::LevelCode(1), "pro");
    EXPECT_EQ(QuestionEntry::LevelCode(-1), "pro");
    EXPECT_EQ(QuestionEntry::LevelRow("easy"), 0);
    EXPECT_EQ(QuestionEntry::LevelRow("Easy"), 1);
    EXPECT_EQ(QuestionEntry::LevelRow(""), 1);

    // FieldRow turns code n into row n - 1 for codes 1 up to the row count, so 3 gives 2. Code 0
    // gives -1, while codes past the count and empty or non-numeric text give no row at all.
    EXPECT_EQ(QuestionEntry::FieldRow("3", 8), 2);
    EXPECT_EQ(QuestionEntry::FieldRow("8", 8), 7);
    EXPECT_EQ(QuestionEntry::FieldRow("0", 8), -1);
    EXPECT_EQ(QuestionEntry::FieldRow("9", 8), std::nullopt);
    EXPECT_EQ(QuestionEntry::FieldRow("", 8), std::nullopt);
    EXPECT_EQ(QuestionEntry::FieldRow("Tech", 8), std::nullopt);
}

TEST_F(QuestionEntryTest, CompletenessAndButtons) {
    struct Case {
        const char* name;
        QString termBox;
        QString question;
        bool searchable;
        bool complete;
        QuestionEntry::EntryButtons buttons;
    };
    // HasSearchFields needs the term and both languages, and HasAllFields needs the context too.
    // The buttons also depend on the term box: a blank box or the placeholder leaves them all off
    // even when the stored question is complete. An attribute holding one blank counts as content.
    const Case cases[] = {
        {"term and languages",
         "house",
         "<question><term>house</term><source_lang>eng</source_lang><target_lang>deu</target_lang></"
         "question>",
         true,
         false,
         {true, false, false}},
        {"with context",
         "house",
         "<question><term>house</term><context>a home</context><source_lang>eng</source_lang>"
         "<target_lang>deu</target_lang></question>",
         true,
         true,
         {true, true, true}},
        {"no target language",
         "house",
         "<question><term>house</term><context>a home</context><source_lang>eng</source_lang>"
         "<target_lang/></question>",
         false,
         false,
         {}},
        {"no source language",
         "house",
         "<question><term>house</term><target_lang>deu</target_lang></question>",
         false,
         false,
         {}},
        {"placeholder in the term box",
         "[Enter new term here]",
         "<question><term/><context>x</context><source_lang>eng</source_lang><target_lang>deu</target_lang>"
         "</question>",
         false,
         false,
         {}},
        {"blank term box with a stored term",
         "   ",
         "<question><term>house</term><context>x</context><source_lang>eng</source_lang>"
         "<target_lang>deu</target_lang></question>",
         true,
         true,
         {}},
        {"a blank counts as content",
         " ",
         "<question term=' ' context=' ' source_lang='eng' target_lang='deu'/>",
         true,
         true,
         {}},
        {"missing question", "house", "", false, false, {}},
    };
    for (const Case& c : cases) {
        const QDomElement question = c.question.isEmpty() ? QDomElement() : Question(c.question);
        EXPECT_EQ(QuestionEntry::HasSearchFields(question), c.searchable) << c.name;
        EXPECT_EQ(QuestionEntry::HasAllFields(question), c.complete) << c.name;
        const QuestionEntry::EntryButtons buttons = QuestionEntry::EntryButtonStates(c.termBox, question);
        EXPECT_EQ(buttons.add, c.buttons.add) << c.name;
        EXPECT_EQ(buttons.send, c.buttons.send) << c.name;
        EXPECT_EQ(buttons.showSend, c.buttons.showSend) << c.name;
    }
}

TEST_F(QuestionEntryTest, LockStateFollowsWhatTheQuestionWentThrough) {
    // A treva_id means Service, whether or not the question was searched. searched alone means
    // Search; empty values and a null element mean None.
    EXPECT_EQ(QuestionEntry::LockState(Question("<question><term>a</term></question>")), Lock::None);
    EXPECT_EQ(QuestionEntry::LockState(Question("<question searched='1'/>")), Lock::Search);
    EXPECT_EQ(QuestionEntry::LockState(Question("<question searched='1'><treva_id>77</treva_id></question>")),
              Lock::Service);
    EXPECT_EQ(QuestionEntry::LockState(Question("<question><treva_id>77</treva_id></question>")),
              Lock::Service);
    EXPECT_EQ(QuestionEntry::LockState(Question("<question searched=''><treva_id/></question>")), Lock::None);
    EXPECT_EQ(QuestionEntry::LockState(QDomElement()), Lock::None);
}

TEST_F(QuestionEntryTest, CutToWordLimit) {
    struct Case {
        const char* name;
        QString text;
        QString cut;
    };
    // Only the first ten words are kept, with their punctuation and inner line breaks. Blanks and
    // line breaks around them, and everything after the tenth word, are dropped.
    const Case cases[] = {
        {"twelve words", "one two three four five six seven eight nine ten eleven twelve",
         "one two three four five six seven eight nine ten"},
        {"eleven words ending in a line break", "a b c d e f g h i j k\r\n", "a b c d e f g h i j"},
        {"punctuation after the tenth word", "a, b, c, d, e, f, g, h, i, j, k, l",
         "a, b, c, d, e, f, g, h, i, j"},
        {"line breaks between words", "a\r\nb\r\nc d e f g h i j\r\nk l", "a\r\nb\r\nc d e f g h i j"},
        {"ten words are kept", "  a b c d e f g h i j  ", "a b c d e f g h i j"},
        {"blanks before the eleventh word", "a b c d e f g h i j          k", "a b c d e f g h i j"},
    };
    for (const Case& c : cases) {
        const QString cut = QuestionEntry::CutToWordLimit(c.text);
        EXPECT_EQ(cut, c.cut) << c.name;
        // Every cut must also fit TermWordLimit as WordCount counts the words.
        EXPECT_LE(QuestionEntry::WordCount(cut), QuestionEntry::TermWordLimit) << c.name;
    }
}

TEST_F(QuestionEntryTest, CutKeepsTheBeginningOfALongPaste) {
    // However long the paste, the cut keeps the first ten words and never empties the term.
    QString text = "Wort eins zwei drei vier fünf sechs sieben acht neun";
    // The text grows to 20010 words; the expected result is still its first ten.
    for (int i = 0; i < 20000; ++i)
        text += " mehr";
    const QString cut = QuestionEntry::CutToWordLimit(text);
    EXPECT_EQ(cut, "Wort eins zwei drei vier fünf sechs sieben acht neun");
    EXPECT_EQ(QuestionEntry::WordCount(cut), 10);
}

} // namespace
