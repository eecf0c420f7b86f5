/*
 * Tests the parsing of a keystroke step into its modifiers and one key, and that SendStep passes
 * only steps that parse to the sender. The prefixes ^, % and + set Ctrl, Alt and Shift; then comes
 * one key, either a name in braces, taken without regard to case, or a single character. With Ctrl
 * or Alt, a letter or digit becomes its upper-case key code, while other characters stay
 * characters.
 */
#include "platform/KeystrokeInjector.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One table row: the step text, whether it parses, the expected modifier flags, and either the key
// code or the character, with the other left 0.
struct ParseCase {
    const char* Step;
    bool Valid;
    bool Shift;
    bool Ctrl;
    bool Alt;
    int KeyCode;
    char32_t Character;
};

TEST(KeystrokeInjectorTest, StepsAreParsedIntoModifiersAndOneKey) {
    // Modifiers combine in any order, but one given twice ("^^v") is refused; {F16} is 127 and
    // {F17} 128, so {F24} gives 135 and {F25} is refused; a lone "{" is a character, while an
    // unclosed or empty brace is refused.
    const ParseCase cases[] = {
        {"^V", true, false, true, false, 'V', 0},
        {"^v", true, false, true, false, 'V', 0},
        {"%s", true, false, false, true, 'S', 0},
        {"%S", true, false, false, true, 'S', 0},
        {"%^+A", true, true, true, true, 'A', 0},
        {"+^{end}", true, true, true, false, 35, 0},
        {"{Enter}", true, false, false, false, 13, 0},
        {"{ENTER}", true, false, false, false, 13, 0},
        {"{F16}", true, false, false, false, 127, 0},
        {"{F17}", true, false, false, false, 128, 0},
        {"+{f24}", true, true, false, false, 135, 0},
        {"^;", true, false, true, false, 0, U';'},
        {"^<", true, false, true, false, 0, U'<'},
        {"+{BACKSPACE}", true, true, false, false, 8, 0},
        {"^1", true, false, true, false, '1', 0},
        {"^{ADD}", true, false, true, false, 107, 0},
        {"%{subtract}", true, false, false, true, 109, 0},
        {"^,", true, false, true, false, 0, U','},
        // Without Ctrl or Alt a character is typed as it is.
        {"a", true, false, false, false, 0, U'a'},
        {"A", true, false, false, false, 0, U'A'},
        {"+a", true, true, false, false, 0, U'a'},
        {" ", true, false, false, false, 0, U' '},
        {"{", true, false, false, false, 0, U'{'},
        {"^\xc3\xa4", true, false, true, false, 0, U'\u00e4'},
        // Malformed steps.
        {"", false, false, false, false, 0, 0},
        {"^", false, false, false, false, 0, 0},
        {"^^v", false, false, false, false, 0, 0},
        {"ab", false, false, false, false, 0, 0},
        {"{NOSUCHKEY}", false, false, false, false, 0, 0},
        {"{ENTER", false, false, false, false, 0, 0},
        {"{}", false, false, false, false, 0, 0},
        {"{F25}", false, false, false, false, 0, 0},
        {"\x01", false, false, false, false, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.Step);
        const std::optional<KeystrokeInjector::Keystroke> keystroke =
            KeystrokeInjector::Parse(QString::fromUtf8(c.Step));
        // A fatal check, since the fields below are read from the optional only when it holds a
        // value.
        ASSERT_EQ(keystroke.has_value(), c.Valid);
        if (!c.Valid)
            continue;
        EXPECT_EQ(keystroke->Shift, c.Shift);
        EXPECT_EQ(keystroke->Ctrl, c.Ctrl);
        EXPECT_EQ(keystroke->Alt, c.Alt);
        EXPECT_EQ(keystroke->KeyCode, c.KeyCode);
        EXPECT_EQ(keystroke->Character, c.Character);
    }
}

TEST(KeystrokeInjectorTest, MalformedStepsNeverReachTheWindowSystem) {
    QStringList typed;
    // The sender records each step instead of typing it and reports success.
    KeystrokeInjector::SetSender([&](const QString& step) {
        typed << step;
        return true;
    });
    EXPECT_TRUE(KeystrokeInjector::SendStep("%s"));
    // "{WHAT}" does not parse, so SendStep fails without calling the sender, and only "%s" is
    // recorded.
    EXPECT_FALSE(KeystrokeInjector::SendStep("{WHAT}"));
    // An empty sender undoes the replacement for later tests.
    KeystrokeInjector::SetSender({});
    EXPECT_EQ(typed, QStringList({"%s"}));
}

} // namespace
