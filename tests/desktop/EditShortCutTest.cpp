/*
 * Drives the shortcut editor with real key and mouse events on its input box and buttons. It
 * checks the codes the editor collects, the text it shows, the programs it names as already using
 * a code, and what it writes back into the list. The fixture fills a three-row list, selects the
 * last row, hands the list to the editor and shows it with focus on the input box, so every test
 * starts from the same rows. Results reach the list only when OK accepts the dialog; Cancel and
 * Escape leave it as it was.
 */
#include "desktop/EditShortCut.h"
#include "desktop/ProgramListBox.h"
#include "tests/desktop/DesktopFakes.h"
#include "tests/support/HelpTopicRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

class EditShortCutTest : public TrevaTest {
protected:
    // Row 2 ("Edited", code 1107) is selected before the editor takes the list, so OK and Cancel
    // are checked against that row. "Other" holds 113 and 1089 so that whole-code matching can be
    // tested.
    void SetUp() override {
        TrevaTest::SetUp();
        addRow("Other", "113;1089");
        addRow("Mine", "89;598");
        addRow("Edited", "1107");
        list.SetListIndex(2);
        // The editor is deleted in TearDown.
        editor = new EditShortCut(&host);
        editor->ListeÜbernehmen(&list);
        editor->show();
        editor->activateWindow();
        // Focus goes to the input box because press() sends its keys there.
        editor->TextBox_New->setFocus();
    }
    void TearDown() override {
        delete editor;
        TrevaTest::TearDown();
    }

    void addRow(const QString& name, const QString& codes) {
        const int row = list.AddItem(name);
        // Every row starts with the shown text "shown", so a test can tell whether OK rewrote it.
        list.SetList(row, ProgramListBox::ShortcutTextColumn, "shown");
        list.SetList(row, ProgramListBox::CodesColumn, codes);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(editor->TextBox_New, key, modifiers);
    }

    ProgramListBox list;
    RecordingHost host;
    EditShortCut* editor = nullptr;
};

TEST_F(EditShortCutTest, PressedCombinationsBecomeCodesOnceEach) {
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_F5);
    // Pressing Ctrl+V a second time adds nothing: each combination is collected once, in the order
    // first pressed, and no key closes the dialog here.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->NewShortcutCodes(), "598;116");
    EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+V;F5");
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditShortCutTest, ReturnPressesOkWithoutBecomingPartOfTheShortcut) {
    // Both keys use the same editor. After OK hides it, it is shown again and handed the list
    // afresh, and each round expects the same codes, text and row contents.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        editor->show();
        editor->TextBox_New->setFocus();
        press(Qt::Key_V, Qt::ControlModifier);
        press(key);
        EXPECT_EQ(editor->NewShortcutCodes(), "598");
        EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+V");
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "598");
        EXPECT_EQ(list.List(2, ProgramListBox::ShortcutTextColumn), "Ctrl+V");
        editor->ListeÜbernehmen(&list);
    }
}

// Return on a focused button presses that button, not the default OK.
TEST_F(EditShortCutTest, ReturnOnAFocusedButtonPressesThatButton) {
    // Help requests are recorded while the recorder lives, so its count shows whether Return on
    // the focused Help button opened help exactly once.
    HelpTopicRecorder help(programDir());
    press(Qt::Key_V, Qt::ControlModifier);
    editor->CommandButton_Help->setFocus();
    QTest::keyClick(editor->CommandButton_Help, Qt::Key_Return);
    EXPECT_EQ(help.contexts.size(), 1);
    EXPECT_TRUE(editor->isVisible());
    editor->CommandButton_Cancel->setFocus();
    // Return on the focused Cancel button rejects the dialog, so the selected row keeps 1107.
    QTest::keyClick(editor->CommandButton_Cancel, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "1107");
}

// Keys without a key code (umlauts, ß, dead keys, AltGr's characters) make no shortcut: they would
// all share one.
TEST_F(EditShortCutTest, KeysWithoutAKeyCodeMakeNoShortcut) {
    // Each key is sent together with the text a keyboard layout delivers for it. The dead key
    // comes with no text.
    const std::pair<Qt::Key, QString> keys[] = {
        {Qt::Key_Adiaeresis, "ä"}, {Qt::Key_ssharp, "ß"}, {Qt::Key_Dead_Circumflex, ""}, {Qt::Key_At, "@"}};
    for (const auto& [key, text] : keys)
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::ControlModifier | Qt::AltModifier})
            QTest::sendKeyEvent(QTest::Click, editor->TextBox_New, key, text, modifiers);
    // The four keys, each with Ctrl, Alt and both together, are twelve events that leave neither a
    // code nor text.
    EXPECT_EQ(editor->NewShortcutCodes(), "");
    EXPECT_EQ(editor->TextBox_New->text(), "");
}

TEST_F(EditShortCutTest, PunctuationAndKeypadKeysBecomeShortcuts) {
    press(Qt::Key_Comma, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::AltModifier);
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // The codes pair with the shown text in order: 700 with "Ctrl+,", 1213 with "Alt+-", 733 with
    // "Ctrl+]" and 619 with "Ctrl+Num +". The keypad modifier makes the plus the keypad's own.
    EXPECT_EQ(editor->NewShortcutCodes(), "700;1213;733;619");
    EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+,;Alt+-;Ctrl+];Ctrl+Num +");
}

TEST_F(EditShortCutTest, EscapeStillClosesTheDialogAndChangesNothing) {
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "1107");
    EXPECT_EQ(list.List(2, ProgramListBox::ShortcutTextColumn), "shown");
}

TEST_F(EditShortCutTest, ShiftedKeysAreNamedByTheirKey) {
    press(Qt::Key_Exclam, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor->NewShortcutCodes(), "305;265");
    // The text names the key that was pressed, not the shifted character: Shift+! shows as
    // "Shift+1" and Shift+Backtab as "Shift+TAB".
    EXPECT_EQ(editor->TextBox_New->text(), "Shift+1;Shift+TAB");
}

TEST_F(EditShortCutTest, BackspaceRemovesTheLastCombination) {
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_F5);
    // Each Backspace drops only the last collected combination, from both the codes and the text.
    press(Qt::Key_Backspace);
    EXPECT_EQ(editor->NewShortcutCodes(), "598");
    EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+V");
    press(Qt::Key_Backspace);
    EXPECT_EQ(editor->NewShortcutCodes(), "");
    EXPECT_EQ(editor->TextBox_New->text(), "");
}

TEST_F(EditShortCutTest, F1OpensHelpAndCapturesNothing) {
    HelpTopicRecorder help(programDir());
    // F1 opens help instead of being collected. It does so from the input box and from the focused
    // OK button alike.
    press(Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 1);
    EXPECT_EQ(editor->NewShortcutCodes(), "");
    QTest::keyClick(editor->CommandButton_OK, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 2);
}

TEST_F(EditShortCutTest, AssignmentsNameTheProgramsThatUseAWholeCode) {
    // F2 gives 113, a whole code of "Other".
    press(Qt::Key_F2);
    EXPECT_EQ(editor->TextBox_Assignment->text(), "Treva.NET: Other");
    // Assignments accumulate: each pressed code appends the programs that use it, separated by ";
    // ".
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(editor->TextBox_Assignment->text(), "Treva.NET: Other; Treva.NET: Edited");
    EXPECT_TRUE(editor->ShortcutExists("113"));
    // Matching works on whole codes between separators, so "11" is not found even though "113"
    // contains it.
    EXPECT_FALSE(editor->ShortcutExists("11"));
    // Y (89) is found in "Mine" only, not in the 1089 of "Other".
    press(Qt::Key_Y);
    EXPECT_EQ(editor->TextBox_Assignment->text(), "Treva.NET: Other; Treva.NET: Edited; Treva.NET: Mine");
}

TEST_F(EditShortCutTest, OkWritesTheCodesAndTheirTextIntoTheSelectedRow) {
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_S, Qt::AltModifier);
    // OK writes the codes joined by ";" and their text joined by " OR " into the selected row
    // only. Row 1 keeps its codes.
    QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "598;1107");
    EXPECT_EQ(list.List(2, ProgramListBox::ShortcutTextColumn), "Ctrl+V OR Alt+S");
    EXPECT_EQ(list.List(1, ProgramListBox::CodesColumn), "89;598");
}

TEST_F(EditShortCutTest, OkWithoutKeysClearsTheShortcut) {
    // With nothing pressed, OK empties both columns of the selected row instead of leaving them
    // unchanged.
    QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "");
    EXPECT_EQ(list.List(2, ProgramListBox::ShortcutTextColumn), "");
}

TEST_F(EditShortCutTest, CancelLeavesTheListAsItWas) {
    press(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(editor->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(list.List(2, ProgramListBox::CodesColumn), "1107");
    EXPECT_EQ(list.List(2, ProgramListBox::ShortcutTextColumn), "shown");
}

TEST_F(EditShortCutTest, CaptionsInEnglishAndGerman) {
    EXPECT_EQ(editor->windowTitle(), "Edit shortcut");
    EXPECT_EQ(editor->Label_Assignment->text(), "Currently assigned to:");
    int german = 1;
    // ChangeLang takes an int, and the expected captions show that 1 selects German.
    editor->ChangeLang(german);
    EXPECT_EQ(editor->windowTitle(), "Tastenkürzel bearbeiten");
    EXPECT_EQ(editor->Label_Old->text(), "Alter Tastenkürzel:");
}

} // namespace
