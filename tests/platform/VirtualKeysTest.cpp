/*
 * These tests pin down how VirtualKeys turns Qt key presses into key codes, and how it routes
 * presses between a window and its widgets. KeyCode is checked in two ways: keys with a scan code
 * are matched by where they sit on the keyboard, and keys without one are matched by what they
 * type or by the US layout. AnyKeyDown is checked to answer with whatever probe was last set.
 * ForwardKeyDowns and CaptureKeyDowns are checked against real widgets: which handler sees each
 * press, which presses still reach the field or dialog, and that a press is not counted twice when
 * focus moves.
 */
#include "platform/VirtualKeys.h"

#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds a press with the given scan code but a native virtual key and native modifiers of zero,
// so KeyCode can only go by the Qt key, the modifiers, the text and the scan code.
QKeyEvent press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 scanCode) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
}

// Scan code 0 stands for a key with no place on the keyboard, and the later cases depend on that.
TEST(VirtualKeysTest, TheKeyBesideTheLeftShiftHasItsOwnCode) {
    // By its place on the keyboard, whatever it types.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::NoModifier, "<", 94)), VirtualKeys::Oem102);
    // Scan code 94 with a different Qt key and text still gives Oem102, so the scan code takes
    // priority over the character typed.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Greater, Qt::ShiftModifier, ">", 94)), VirtualKeys::Oem102);
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Bar, Qt::NoModifier, "|", 94)), VirtualKeys::Oem102);
    // A synthesized key has no place: it is known by what it types.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::AltModifier, "<", 0)), VirtualKeys::Oem102);
    // "<" typed with Shift and the comma key of a US keyboard is the comma key.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::ShiftModifier, "<", 59)), VirtualKeys::OemComma);
    // The Down arrow still gives its expected code, 40, even with Alt held and no text typed.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Down, Qt::AltModifier, "", 116)), 40);
}

// Key holds a Qt::Key value. Code is the expected result, and 0 means KeyCode must report that the
// key has no code.
struct KeyCase {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    quint32 ScanCode;
    int Code;
};

// Each group of cases shows one rule. The same Qt key can expect different codes depending on the
// scan code and modifiers, as with Key_Slash giving '7', Oem2 or Divide.
TEST(VirtualKeysTest, KeysAreNamedByTheirKeyNotByTheCharacterTheyType) {
    const KeyCase cases[] = {
        {Qt::Key_V, Qt::ControlModifier, 0, 86},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, 9},
        {Qt::Key_Tab, Qt::NoModifier, 0, 9},
        {Qt::Key_Pause, Qt::NoModifier, 0, 19},
        {Qt::Key_CapsLock, Qt::NoModifier, 0, 20},
        {Qt::Key_Print, Qt::NoModifier, 0, 42},
        {Qt::Key_Help, Qt::NoModifier, 0, 47},
        {Qt::Key_NumLock, Qt::NoModifier, 0, 144},
        {Qt::Key_ScrollLock, Qt::NoModifier, 0, 145},
        {Qt::Key_F16, Qt::NoModifier, 0, 127},
        // Shifted digits: by the US layout without a scan code...
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, '1'},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 0, '0'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0, '8'},
        // ...and by the key's place with one: "/" is Shift+7 on a German keyboard.
        {Qt::Key_Slash, Qt::ShiftModifier, 16, '7'},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, '1'},
        {Qt::Key_Equal, Qt::ShiftModifier, 19, '0'},
        // Punctuation keys: unshifted by what they type, on any layout...
        {Qt::Key_Comma, Qt::ControlModifier, 0, VirtualKeys::OemComma},
        {Qt::Key_Minus, Qt::AltModifier, 61, VirtualKeys::OemMinus}, // the German "-" key
        {Qt::Key_Period, Qt::NoModifier, 60, VirtualKeys::OemPeriod},
        {Qt::Key_Plus, Qt::ControlModifier, 35, VirtualKeys::OemPlus}, // the German "+" key
        {Qt::Key_Equal, Qt::NoModifier, 0, VirtualKeys::OemPlus},
        {Qt::Key_BracketLeft, Qt::ControlModifier, 0, VirtualKeys::Oem4},
        {Qt::Key_BracketRight, Qt::NoModifier, 0, VirtualKeys::Oem6},
        {Qt::Key_Semicolon, Qt::NoModifier, 0, VirtualKeys::Oem1},
        {Qt::Key_Apostrophe, Qt::NoModifier, 0, VirtualKeys::Oem7},
        {Qt::Key_Backslash, Qt::NoModifier, 0, VirtualKeys::Oem5},
        {Qt::Key_QuoteLeft, Qt::NoModifier, 0, VirtualKeys::Oem3},
        {Qt::Key_Slash, Qt::ShiftModifier, 0, VirtualKeys::Oem2},
        // ...shifted by the key's place, else by the US layout.
        {Qt::Key_Semicolon, Qt::ShiftModifier, 59, VirtualKeys::OemComma}, // Shift+, on German
        {Qt::Key_Underscore, Qt::ShiftModifier | Qt::ControlModifier, 20, VirtualKeys::OemMinus},
        {Qt::Key_Question, Qt::ShiftModifier, 0, VirtualKeys::Oem2},
        {Qt::Key_BraceRight, Qt::ShiftModifier, 0, VirtualKeys::Oem6},
        // The keypad's operators, by the keypad flag or by their place.
        {Qt::Key_Plus, Qt::KeypadModifier, 0, VirtualKeys::Add},
        {Qt::Key_Minus, Qt::KeypadModifier | Qt::AltModifier, 0, VirtualKeys::Subtract},
        {Qt::Key_Asterisk, Qt::NoModifier, 63, VirtualKeys::Multiply},
        {Qt::Key_Slash, Qt::KeypadModifier, 0, VirtualKeys::Divide},
        {Qt::Key_Comma, Qt::KeypadModifier, 0, VirtualKeys::Decimal},
        {Qt::Key_Period, Qt::NoModifier, 91, VirtualKeys::Decimal},
        // A symbol elsewhere, or a bare shifted symbol, has no code.
        {Qt::Key_Exclam, Qt::NoModifier, 0, 0},
        {Qt::Key_NumberSign, Qt::NoModifier, 51, 0},
        {Qt::Key_section, Qt::ShiftModifier, 0, 0},
        {Qt::Key_Colon, Qt::NoModifier, 0, 0},
    };
    for (const KeyCase& c : cases) {
        // Prints the Qt key in hex and the scan code in decimal, so a failing row in the table can
        // be found.
        SCOPED_TRACE(testing::Message() << std::hex << c.Key << " scan " << std::dec << c.ScanCode);
        // Unlike the press helper, these events carry no text, so every case here rests on the
        // key, the modifiers and the scan code alone.
        const QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers, c.ScanCode, 0, 0);
        EXPECT_EQ(VirtualKeys::KeyCode(event), c.Code);
    }
}

TEST(VirtualKeysTest, TheKeyStateProbeAnswersForTheKeyboard) {
    VirtualKeys::SetKeyStateProbe([] { return true; });
    EXPECT_TRUE(VirtualKeys::AnyKeyDown());
    VirtualKeys::SetKeyStateProbe([] { return false; });
    EXPECT_FALSE(VirtualKeys::AnyKeyDown());
    // Sets an empty probe so that the stubs installed above are not left in place.
    VirtualKeys::SetKeyStateProbe({});
}

// The field captures every press it receives. Only Tab goes on to the window's forwarder, and
// focus then moves to the next field.
TEST(VirtualKeysTest, ACapturingFieldKeepsKeysFromTheWindowButLetsTabMoveOn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(next);
    QList<int> windowKeys;
    QList<int> fieldKeys;
    VirtualKeys::ForwardKeyDowns(&window, [&](int keyCode, int) { windowKeys << keyCode; });
    VirtualKeys::CaptureKeyDowns(field, [&](int keyCode, int) { fieldKeys << keyCode; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Return);
    // The captured 'A' was never typed into the field, and Return did not reach it either.
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(fieldKeys, QList<int>({'A', 13, 9}));
    // Tab is the only press that reaches both handlers, which shows that capturing Tab does not
    // stop it moving the focus.
    EXPECT_EQ(windowKeys, QList<int>({9}));
    EXPECT_EQ(window.focusWidget(), next);
}

TEST(VirtualKeysTest, AFieldThatLetsDialogKeysThroughLeavesThemToTheDialog) {
    // A new dialog is built for each key, because each key closes the dialog it is sent to.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        field->setReadOnly(true);
        auto* ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QList<int> fieldKeys;
        VirtualKeys::CaptureKeyDowns(
            field, [&](int keyCode, int) { fieldKeys << keyCode; }, VirtualKeys::AfterCapture::DialogKeys);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_TRUE(dialog.isVisible()) << key;
        QTest::keyClick(field, key);
        // With DialogKeys, Return, Enter and Escape are not handed to the capture handler but are
        // left to the dialog. Return and Enter click the default OK button and accept; Escape
        // rejects.
        EXPECT_EQ(fieldKeys, QList<int>({'A'})) << key;
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_EQ(dialog.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted) << key;
    }
}

// The handler clears the focus when it gets 'V'. The test checks that this change of focus does
// not make the same press get forwarded again.
TEST(VirtualKeysTest, EachPressIsForwardedOnceEvenWhenTheHandlerMovesTheFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Launch", &window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(field);
    QList<int> keys;
    VirtualKeys::ForwardKeyDowns(&window, [&](int keyCode, int) {
        keys << keyCode;
        // As when the handler brings another program to the front.
        if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && keyCode == 'V')
            focus->clearFocus();
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The button passes Ctrl+V on to the window, where the focus has gone meanwhile.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_V, Qt::ControlModifier);
    // QTest sends a Control press before 'V', and the test expects that press to arrive as 17.
    // Each press appears exactly once, even though the focus was cleared partway through.
    EXPECT_EQ(keys, QList<int>({17, 'V'}));
    // Keys the field takes, one after the other, are each forwarded.
    keys.clear();
    // Two 'A' presses in a row check that identical consecutive presses are forwarded separately
    // and not merged into one.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_A, Qt::Key_B}) {
        field->setFocus();
        QTest::keyClick(field, key);
    }
    EXPECT_EQ(keys, QList<int>({'A', 'A', 'B'}));
}

} // namespace
