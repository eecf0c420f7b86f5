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
    // The ANSI code page is Windows-1252: 0x80 is the euro sign, 0xDF a sharp s.
    EXPECT_EQ(Keyboard::KeystrokeKeyText(128, false), QString(QChar(0x20ac)));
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(Keyboard::ShortcutText(c.Code, 0), c.English);
        EXPECT_EQ(Keyboard::ShortcutText(c.Code, 1), QString::fromUtf8(c.German));
    }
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
