/*
 * Tests the add-in's keyboard shortcuts: the bindings in its template, the saved ShortKeys list,
 * and turning key codes into display text and back. A code is a key code plus 256 for Shift, 512
 * for Ctrl and 1024 for Alt, so Alt+Ctrl+Shift+S is 1792 + 83 = 1875. At start the host restores
 * the template's bindings from the saved list. The saved list holds entries separated by "|-|",
 * each entry being one or more codes and then "|.|" and a command. The cases also cover codes that
 * no key can produce, keys the shortcut editor cannot record, and a cache of bindings that is read
 * again only when asked to refresh.
 */
#include "tests/Add-ins/Word/WordAddinFixture.h"

#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/ShortcutFunctions.h"

namespace {

using namespace ShortcutFunctions;

// Adds one helper that reads the bindings held in the add-in's template.
class WordShortcutsTest : public WordAddinTest {
protected:
    // Returns pairs of code and command, with the command cut to the text after its last dot and
    // the list sorted, so the order of bindings in the template does not matter.
    QList<std::pair<qint32, QString>> templateKeys() const {
        QList<std::pair<qint32, QString>> keys;
        for (const Word::KeyBinding& binding : host->TemplateKeyBindings(addinTemplate()))
            keys.append({binding.KeyCode, Variables::TextAfterLast(binding.Command, ".")});
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

using Keys = QList<std::pair<qint32, QString>>;

// The four shipped bindings are 1871 (O), 1875 (S), 1876 (T) and 1904 (F1, 112), each with
// Alt+Ctrl+Shift, which is 1792.
TEST_F(WordShortcutsTest, TheTemplatesKeysRunTheCommands) {
    startWord();
    EXPECT_EQ(templateKeys(), Keys({{1871, "ShowOptions"},
                                    {1875, "SearchSelection"},
                                    {1876, "ActivateTrevaNET"},
                                    {1904, "StartHelp"}}));
    // `KeyBindingsText` writes the list in the form saved to ShortKeys, in the template's own
    // order and not sorted.
    EXPECT_EQ(KeyBindingsText(*host),
              "1876|.|ActivateTrevaNET|-|1875|.|SearchSelection|-|1871|.|ShowOptions|-|1904|.|StartHelp");
}

// For each saved list, a fresh host starts, an extra binding on 75 is added, and the bindings are
// restored again.
TEST_F(WordShortcutsTest, StartMakesTheTemplatesBindingsThoseOfTheSavedList) {
    struct Case {
        QString saved;
        Keys expected;
    };
    const Keys shipped = {
        {1871, "ShowOptions"}, {1875, "SearchSelection"}, {1876, "ActivateTrevaNET"}, {1904, "StartHelp"}};
    // An empty list leaves the template as it is. A list with codes makes the bindings exactly
    // those codes, and entries that are not numbers or have no command are dropped.
    const std::vector<Case> cases = {
        {"", shipped},
        {"1875|.|SearchSelection", {{1875, "SearchSelection"}}},
        {"1876|1875|.|SearchSelection", {{1875, "SearchSelection"}, {1876, "SearchSelection"}}},
        {"1876|.|ActivateTrevaNET|-|600|.|StartHelp", {{600, "StartHelp"}, {1876, "ActivateTrevaNET"}}},
        // Whole codes count: 75 is not kept because 1875 is saved.
        {"1875|.|SearchSelection|-|x|.|StartHelp|-|garbage", {{1875, "SearchSelection"}}},
    };
    for (const Case& c : cases) {
        saveAddinSetting("ShortKeys", c.saved);
        // Replacing the host drops the previous case's session before the next one starts.
        host = std::make_unique<WordTestHost>("10.0.6612", wordFolder());
        // A binding of an earlier session on 75, which only a text search would keep.
        ASSERT_EQ(host->Start(&WordAddinServer::GetClassObject), 1);
        host->SetCustomizationContext(addinTemplate());
        // 75 is the code an earlier session left behind. It is added after start, so only the
        // later restore decides whether it survives.
        host->AddKeyBinding(Word::KeyCategoryMacro, "StartHelp", 75);
        ShortcutFunctions::RestoreKeyBindings(*host, addinTemplate());
        Keys expected = c.expected;
        // With nothing saved, the restore changes nothing, so the extra 75 binding stays and sorts
        // first.
        if (c.saved.isEmpty())
            expected.prepend({75, "StartHelp"});
        EXPECT_EQ(templateKeys(), expected) << c.saved.toStdString();
        host.reset();
    }
}

// A list saved before keys without a key code were refused: what the shortcut editor cannot record
// (Ctrl, Alt+Ctrl+Shift or nothing held with the code 0 that every key without a code shares, a
// modifier key alone, a number past every modifier) is not bound at start, nor kept where the
// template had it, and shows nowhere; Ctrl+ä runs nothing.
TEST_F(WordShortcutsTest, ASavedCodeWithoutAKeyIsNotRestored) {
    // 512 is Ctrl with code 0, 1792 is Alt+Ctrl+Shift with code 0, 1810 is Alt+Ctrl+Shift plus 18
    // (the Alt key itself), and 2131 is 2048 + 83, past all three modifiers. Only 601 (Ctrl+Y) and
    // 1875 are valid.
    saveAddinSetting("ShortKeys",
                     "512|.|StartHelp|-|1875|512|.|SearchSelection|-|1792|.|ShowOptions|-|"
                     "0|.|StartHelp|-|1810|.|ShowOptions|-|2131|.|AboutTrevanet|-|601|.|StartHelp");
    startWord();
    // The 512 listed beside 1875 is dropped, while 1875 keeps SearchSelection.
    EXPECT_EQ(templateKeys(), Keys({{601, "StartHelp"}, {1875, "SearchSelection"}}));
    // A false result from `PressKey` means the host ran no command for that key.
    for (const qint32 code : {512, 1792, 0, 1810, 2131})
        EXPECT_FALSE(host->PressKey(code)) << code;
    // The shortcut cache must agree, showing only 601 for StartHelp and nothing for ShowOptions.
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "StartHelp", true), "601");
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "ShowOptions", true), "");
}

// A list saved by an older version may bind the keys that work the shortcut editor, which it cannot
// record: restored, Return would search instead of starting a paragraph. They are not restored; the
// same keys with what the editor does record are.
TEST_F(WordShortcutsTest, KeysTheEditorCannotRecordAreNotRestored) {
    // Each case names a key, its code as modifier bits plus key code, and whether the code may be
    // restored.
    const struct {
        const char* name;
        qint32 code;
        bool restored;
    } cases[] = {
        {"Return", 13, false},
        {"Shift+Return", 256 + 13, false},
        {"Ctrl+Return", 512 + 13, false},
        {"Esc", 27, false},
        {"Alt+Esc", 1024 + 27, false},
        {"Tab", 9, false},
        {"Shift+Tab", 256 + 9, false},
        {"Ctrl+Tab", 512 + 9, true},
        {"Backspace", 8, false},
        {"Ctrl+Backspace", 512 + 8, true},
        {"F12", 123, true},
    };
    // The 601 StartHelp entry in each list checks that one refused code does not drop the rest of
    // the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run saves the case's code bound to SearchSelection, followed by a valid entry.
        saveAddinSetting("ShortKeys", QString::number(c.code) + "|.|SearchSelection|-|601|.|StartHelp");
        startWord();
        EXPECT_EQ(templateKeys().contains({c.code, "SearchSelection"}), c.restored);
        EXPECT_EQ(host->PressKey(c.code), c.restored);
        EXPECT_TRUE(templateKeys().contains({601, "StartHelp"}));
        // `SavedKeyCodes` applies the same refusal, so no refused code reaches anything that reads
        // the saved list.
        EXPECT_EQ(SavedKeyCodes(QString::number(c.code) + "|.|SearchSelection").contains(c.code), c.restored);
        host.reset();
    }
}

// Template id 0 stands for no template, and the restore then changes no binding.
TEST_F(WordShortcutsTest, RestoringWithoutTheTemplateChangesNothing) {
    saveAddinSetting("ShortKeys", "1875|.|SearchSelection");
    startWord();
    const auto before = host->KeyBindings();
    RestoreKeyBindings(*host, 0);
    EXPECT_EQ(host->KeyBindings().size(), before.size());
}

// `SavedKeyCodes` gathers every code of every entry, including the second code of a two-code
// entry, and skips fields that are not numbers.
TEST_F(WordShortcutsTest, SavedCodesAreWholeNumbers) {
    EXPECT_EQ(SavedKeyCodes("1875|.|A|-|1876|75|.|B|-|x|.|C"), QSet<qint32>({1875, 1876, 75}));
    EXPECT_TRUE(SavedKeyCodes("").isEmpty());
    // A field on its own, with no "|.|" and command, counts as no entry.
    EXPECT_TRUE(SavedKeyCodes("1875").isEmpty()) << "an entry without a command binds nothing";
}

// Language 1 gives German key names, and presentation 1 puts Alt last instead of first.
TEST_F(WordShortcutsTest, ShortcutTexts) {
    startWord();
    struct Case {
        qint32 code;
        int language;
        int presentation;
        QString text;
    };
    // 1280 + 35 is Alt+Shift with key 35, and 512 + 127 is Ctrl with key 127, shown as F16. A code
    // of 0 or below has no text.
    const std::vector<Case> cases = {
        {1876, 0, 0, "Alt+Ctrl+Shift+T"},
        {1876, 1, 0, "Alt+Strg+Umsch+T"},
        {1876, 0, 1, "Ctrl+Shift+Alt+T"},
        {1904, 0, 0, "Alt+Ctrl+Shift+F1"},
        {1536 + 'X', 0, 0, "Alt+Ctrl+X"},
        {1280 + 35, 1, 0, "Alt+Umsch+EndID"},
        {1024 + 46, 0, 0, "Alt+Delete"},
        {768 + 33, 0, 0, "Ctrl+Shift+Page-Up"},
        {512 + 127, 0, 0, "Ctrl+F16"},
        {256 + 9, 0, 0, "Shift+TAB"},
        {8, 1, 0, "Rück"},
        {13, 0, 0, "Return"},
        {'A', 0, 0, "A"},
        {0, 0, 0, ""},
        {-5, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutDisplayText(*host, c.code, c.language, c.presentation), c.text) << c.code;
    // Codes are separated by ';', a field that is not a number is skipped, and the rest are joined
    // by " OR ", or " ODER " in language 1.
    EXPECT_EQ(DescribeShortcuts(*host, "1876;x;1904", 0, 0), "Alt+Ctrl+Shift+T OR Alt+Ctrl+Shift+F1");
    EXPECT_EQ(DescribeShortcuts(*host, "1876;1904", 1, 0), "Alt+Strg+Umsch+T ODER Alt+Strg+Umsch+F1");
    EXPECT_EQ(DescribeShortcuts(*host, "1876;;1904", 0, 0), "Alt+Ctrl+Shift+T")
        << "an empty field ends the list";
    EXPECT_EQ(DescribeShortcuts(*host, "", 0, 0), "");
}

// The second value holds the modifiers as bits (1 Shift, 2 Ctrl, 4 Alt) and is multiplied by 256,
// so 'S' with 7 gives 1792 + 83 = 1875.
TEST_F(WordShortcutsTest, KeyPressesMakeShortcuts) {
    startWord();
    struct Case {
        int key;
        int shift;
        qint32 code;
    };
    // Key 112 alone stays 112, the code shown elsewhere as F1 with modifiers added.
    const std::vector<Case> cases = {
        {'S', 7, 1875},
        {'S', 5, 1024 + 256 + 'S'},
        {'S', 3, 768 + 'S'},
        {'S', 6, 1536 + 'S'},
        {'S', 1, 256 + 'S'},
        {'S', 4, 1024 + 'S'},
        {'S', 2, 512 + 'S'},
        {'S', 0, 'S'},
        {112, 0, 112},
        {13, 0, 13},
        // No shortcut: a modifier key alone, Backspace alone, keys the word processor has no name for.
        {18, 4, 0},
        {18, 7, 0},
        {17, 2, 0},
        {16, 1, 0},
        {8, 0, 0},
        {7, 0, 0},
        {7, 1, 0},
        // Nor a key without a key code (ä, ß, a dead key), whatever is held: all such keys share 0.
        {0, 2, 0},
        {0, 4, 0},
        {0, 6, 0},
        {0, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutFromKeyEvent(*host, c.key, c.shift), c.code) << c.key << "/" << c.shift;
}

// Bindings are made in the template, so the customization context is set to it first.
TEST_F(WordShortcutsTest, BindKeyBindsOnlyWhatIsNotBoundAlready) {
    startWord();
    host->SetCustomizationContext(addinTemplate());
    // A new binding on 600 takes effect, and `FindKey` then reports its command.
    BindKey(*host, 1, 600, Word::KeyCategoryMacro, "StartHelp");
    EXPECT_EQ(host->FindKey(600), "StartHelp");
    BindKey(*host, 1, 1876, Word::KeyCategoryMacro, "TrevanetMacros.ActivateTrevaNET");
    EXPECT_EQ(host->FindKey(1876), "TrevanetMacros.ActivateTrevaNET");
    // With a first argument of 0 and an empty command, the binding on 600 is removed.
    BindKey(*host, 0, 600, Word::KeyCategoryMacro, QString());
    EXPECT_EQ(host->FindKey(600), "");
    // The saved text shows only the last part of the full macro name, and 600 no longer appears
    // because its binding was removed.
    SaveKeyBindings(*host);
    EXPECT_EQ(addinSetting("ShortKeys"),
              "1876|.|ActivateTrevaNET|-|1875|.|SearchSelection|-|1871|.|ShowOptions|-|1904|.|StartHelp");
}

// The third argument asks for a fresh read of the template's bindings. Without it, the value from
// the last read is returned.
TEST_F(WordShortcutsTest, KeyCacheFollowsTheTemplateWhenRefreshed) {
    startWord();
    host->SetCustomizationContext(addinTemplate());
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "SearchSelection", true), "1875");
    host->AddKeyBinding(Word::KeyCategoryMacro, "SearchSelection", 600);
    // Without a refresh, the binding added on 600 is not yet seen.
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "SearchSelection", false), "1875");
    // With a refresh, several codes for one command are joined by ';' in binding order.
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "SearchSelection", true), "1875;600");
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "", true), "");
    // The command is matched case-sensitively, so the lower-case name finds nothing.
    EXPECT_EQ(Menu::CacheTemplateKeyBindings(*host, "searchselection", false), "");
}

} // namespace
