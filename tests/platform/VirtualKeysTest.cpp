#include "platform/VirtualKeys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

QKeyEvent press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 scanCode) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
}

TEST(VirtualKeysTest, TheKeyBesideTheLeftShiftHasItsOwnCode) {
    // By its place on the keyboard, whatever it types.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::NoModifier, "<", 94)), VirtualKeys::Oem102);
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Greater, Qt::ShiftModifier, ">", 94)), VirtualKeys::Oem102);
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Bar, Qt::NoModifier, "|", 94)), VirtualKeys::Oem102);
    // A synthesized key has no place: it is known by what it types.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::AltModifier, "<", 0)), VirtualKeys::Oem102);
    // "<" typed with Shift and the comma key of a US keyboard is another key.
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Less, Qt::ShiftModifier, "<", 59)), 0);
    EXPECT_EQ(VirtualKeys::KeyCode(press(Qt::Key_Down, Qt::AltModifier, "", 116)), 40);
}

} // namespace
