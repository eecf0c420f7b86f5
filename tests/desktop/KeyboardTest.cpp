#include "desktop/Keyboard.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

namespace {

using KeyboardTest = TrevaTest;

struct EventCase {
    qint16 KeyCode;
    qint16 Shift;
    const char* Keys;
    qint32 Code;
    const char* Display; // the display text of the code in English
};

TEST_F(KeyboardTest, KeyEventsGiveKeystrokeTextAndShortcutCode) {
    const EventCase cases[] = {
        {86, 2, "^V", 598, "Ctrl+V"},
        {65, 7, "%^+A", 1857, "Alt+Ctrl+Shift+A"},
        {116, 1, "+{F5}", 372, "Shift+F5"},
        {83, 4, "%S", 1107, "Alt+S"},
        {35, 3, "^+{END}", 803, "Ctrl+Shift+End"},
        {65, 5, "%+A", 1345, "Alt+Shift+A"},
        {65, 6, "%^A", 1601, "Alt+Ctrl+A"},
        {13, 0, "{ENTER}", 13, "Return"},
        // Modifier keys alone, also while another modifier is held, make nothing.
        {17, 2, "", 0, ""},
        {16, 3, "", 0, ""},
        {16, 5, "", 0, ""},
        {18, 5, "", 0, ""},
        // A bare letter has a code but no keystroke; a bare F1 has both.
        {65, 0, "", 65, "A"},
        {112, 0, "{F1}", 112, "F1"},
        // A bare Backspace deletes in the recorders; with Shift it is a keystroke.
        {8, 0, "", 0, ""},
        {8, 1, "+{BACKSPACE}", 264, "Shift+Back"},
        {9, 1, "+{TAB}", 265, "Shift+TAB"},
        {49, 1, "+1", 305, "Shift+1"},
        // Punctuation keys are their characters, the keypad's operators braced names.
        {188, 2, "^,", 700, "Ctrl+,"},
        {189, 4, "%-", 1213, "Alt+-"},
        {220, 2, "^\\", 732, "Ctrl+\\"},
        {107, 2, "^{ADD}", 619, "Ctrl+Num +"},
        {111, 0, "{DIVIDE}", 111, "Num /"},
        // The key beside the left Shift types "<"; F17 to F24 are named as F1 to F16 are.
        {226, 2, "^<", 738, "Ctrl+<"},
        {226, 0, "", 226, "<"},
        {128, 0, "{F17}", 128, "F17"},
        {135, 1, "+{F24}", 391, "Shift+F24"},
        // The ";" key is its character, though ";" also joins the steps of a sequence.
        {186, 2, "^;", 698, "Ctrl+;"},
        {27, 2, "^{ESC}", 539, "Ctrl+Esc"},
        {32, 4, "% ", 1056, "Alt+Space"},
        // A key the platform could not name.
        {0, 2, "", 0, ""},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.KeyCode << "/" << c.Shift);
        const Keyboard::KeyShortcut shortcut = Keyboard::ShortcutFromKeyEvent(c.KeyCode, c.Shift);
        EXPECT_EQ(shortcut.Keys, c.Keys);
        EXPECT_EQ(shortcut.Code, c.Code);
        EXPECT_EQ(Keyboard::ShortcutText(shortcut.Code, 0), c.Display);
    }
}

TEST_F(KeyboardTest, KeyTextsAreBracedNamesOrTheCodePagesCharacter) {
    EXPECT_EQ(Keyboard::KeystrokeKeyText(42, true), "{PRTSC}");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(127, true), "{F16}");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(145, false), "{SCROLLLOCK}");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(86, true), "");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(86, false), "V");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(128, true), "{F17}");
    EXPECT_EQ(Keyboard::KeystrokeKeyText(226, false), "<");
    // Other codes are the ANSI code page's characters, Windows-1252: 0xDF is a sharp s.
    EXPECT_EQ(Keyboard::KeystrokeKeyText(223, false), QString(QChar(0xdf)));
}

TEST_F(KeyboardTest, ShortcutTextsInEnglishAndGerman) {
    struct Case {
        qint32 Code;
        const char* English;
        const char* German;
    };
    const Case cases[] = {
        {0, "", ""},
        {-5, "", ""},
        {1107, "Alt+S", "Alt+S"},
        {803, "Ctrl+Shift+End", "Strg+Umsch+EndID"},
        {256, "Shift", "Umsch"},
        {512, "Shift+Shift", "Umsch+Umsch"},
        {577, "Ctrl+A", "Strg+A"},
        {116, "F5", "F5"},
        {9, "TAB", "TAB"},
        {1573, "Alt+Ctrl+Left", "Alt+Strg+Links"},
        {1792 + 46, "Alt+Ctrl+Shift+Delete", "Alt+Strg+Umsch+Lösch"},
        {34 + 256, "Shift+Page-Down", "Umsch+Bild-Ab"},
        // Keys that are no character are named as keys.
        {226 + 512, "Ctrl+<", "Strg+<"},
        {128, "F17", "F17"},
        {135 + 1024, "Alt+F24", "Alt+F24"},
        {20, "Caps Lock", "Feststell"},
        {27 + 512, "Ctrl+Esc", "Strg+Esc"},
        {32 + 512, "Ctrl+Space", "Strg+Leertaste"},
        {47, "Help", "Hilfe"},
        {144, "Num Lock", "Num"},
        {145, "Scroll Lock", "Rollen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(Keyboard::ShortcutText(c.Code, 0), c.English);
        EXPECT_EQ(Keyboard::ShortcutText(c.Code, 1), QString::fromUtf8(c.German));
    }
}

// The ";" key records steps that hold the steps' separator; they are read back whole, also from
// sequences stored before.
TEST_F(KeyboardTest, StepsHoldingTheSemicolonKeyAreReadWhole) {
    const struct {
        const char* Sequence;
        QStringList Steps;
    } sequences[] = {
        {"%S;^;;{ENTER}", {"%S", "^;", "{ENTER}"}},
        {"^+;", {"^+;"}},
        {"%^;;^;", {"%^;", "^;"}},
        {"%s;^v;{Enter}", {"%s", "^v", "{Enter}"}},
        {"a;;b", {"a"}},
        {";b", {}},
        {"^;b", {"^;b"}},
        {"", {}},
    };
    for (const auto& c : sequences)
        EXPECT_EQ(Keyboard::KeystrokeSteps(c.Sequence), c.Steps) << c.Sequence;

    const struct {
        const char* Shown;
        QStringList Steps;
    } shown[] = {
        {"Alt+S;Ctrl+;;Return", {"Alt+S", "Ctrl+;", "Return"}},
        {"Alt+S;Strg+;", {"Alt+S", "Strg+;"}},
        {"Ctrl+Num +;Return", {"Ctrl+Num +", "Return"}},
        {"Ctrl+;;Ctrl+;", {"Ctrl+;", "Ctrl+;"}},
        {"F5", {"F5"}},
        {"", {}},
    };
    for (const auto& c : shown)
        EXPECT_EQ(Keyboard::ShownSteps(c.Shown), c.Steps) << c.Shown;
}

TEST_F(KeyboardTest, ShortcutListsStopAtTheFirstEmptyFieldAndSkipWhatIsNoNumber) {
    EXPECT_EQ(Keyboard::ShortcutListText("598;1107", 0), "Ctrl+V OR Alt+S");
    EXPECT_EQ(Keyboard::ShortcutListText("598;1107", 1), "Strg+V ODER Alt+S");
    EXPECT_EQ(Keyboard::ShortcutListText("598;;1107", 0), "Ctrl+V");
    EXPECT_EQ(Keyboard::ShortcutListText("598;x;13", 0), "Ctrl+V OR Return");
    EXPECT_EQ(Keyboard::ShortcutListText("", 0), "");
    EXPECT_EQ(Keyboard::ShortcutListText(";598", 0), "");
}

TEST_F(KeyboardTest, CombiningTakesModifiersInAnyOrderAndTheFirstOtherValueAsKey) {
    struct Case {
        qint16 Values[4];
        qint32 Code;
    };
    const Case cases[] = {
        {{256, 512, 35, 0}, 803},    {{113, 0, 0, 0}, 113},    {{0, 0, 0, 0}, 0},
        {{35, 512, 256, 0}, 803},    {{1024, 83, 0, 0}, 1107}, {{512, 512, 86, 0}, 598},
        {{256, 512, 1024, 0}, 1792}, {{-3, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Values[0] << "," << c.Values[1] << "," << c.Values[2]);
        EXPECT_EQ(Keyboard::CombineShortcutCode(c.Values[0], c.Values[1], c.Values[2], c.Values[3]), c.Code);
    }
}

} // namespace
