/*
 * Checks the widget message layer in four ways: numeric handles that map to widgets and back only
 * while the widget exists, messages delivered as an event whose filter can set a return value, key
 * messages that act as typed keys, and key codes that round-trip to Qt keys. The ResultSetter
 * filter records each message event it sees and answers 42, so a test can read back both the
 * parameters and the result of SendMessage.
 */
#include "platform/WindowMessages.h"

#include "platform/VirtualKeys.h"
#include "tests/support/TrevaTest.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

namespace {

class WindowMessagesTest : public TrevaTest {};

class ResultSetter : public QObject {
public:
    QList<std::tuple<quint32, quintptr, qintptr>> seen;

protected:
    // Only message events are claimed. Returning false for other events leaves the widget's normal
    // handling alone, and returning true stops the message here, so the 42 set below is what
    // SendMessage returns.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != WindowMessages::MessageEvent::EventType())
            return false;
        auto* message = static_cast<WindowMessages::MessageEvent*>(event);
        seen.append({message->msg, message->wParam, message->lParam});
        message->result = 42;
        return true;
    }
};

TEST_F(WindowMessagesTest, HandlesNameWidgetsOnlyWhileTheyLive) {
    auto widget = std::make_unique<QWidget>();
    // The handle is stable per widget: asking twice gives the same number, and a second widget
    // gets a different one. Zero stands for no widget in both directions.
    const quint32 handle = WindowMessages::HandleOf(widget.get());
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(WindowMessages::HandleOf(widget.get()), handle);
    EXPECT_EQ(WindowMessages::WidgetOf(handle), widget.get());
    QWidget other;
    EXPECT_NE(WindowMessages::HandleOf(&other), handle);
    // Destroying the widget retires its handle, so looking up the old handle then gives nullptr.
    widget.reset();
    EXPECT_EQ(WindowMessages::WidgetOf(handle), nullptr);
    EXPECT_EQ(WindowMessages::WidgetOf(0), nullptr);
    EXPECT_EQ(WindowMessages::HandleOf(nullptr), 0u);
}

TEST_F(WindowMessagesTest, AMessageReachesTheWidgetWithItsParametersAndGivesItsResult) {
    QWidget widget;
    ResultSetter setter;
    widget.installEventFilter(&setter);
    EXPECT_EQ(WindowMessages::SendMessage(&widget, WindowMessages::WM_COMMAND,
                                          WindowMessages::MakeCommandParam(7, 256), -5),
              42);
    ASSERT_EQ(setter.seen.size(), 1);
    // MakeCommandParam(7, 256) puts 256 in the high 16 bits and 7 in the low ones: (256 << 16) | 7
    // = 16777223. WM_COMMAND arrives as 273, and the negative lParam keeps its sign.
    EXPECT_EQ(setter.seen[0], std::make_tuple(273u, quintptr((256 << 16) | 7), qintptr(-5)));
    QWidget unwatched;
    // With no filter to answer it, a message comes back with 0.
    EXPECT_EQ(WindowMessages::SendMessage(&unwatched, 273, 1, 0), 0);
}

TEST_F(WindowMessagesTest, KeyMessagesActAsTypedKeys) {
    QLineEdit field("abc");
    // Message 258 carries a character: 'd' is appended, and 8 removes the last character as a
    // typed backspace would.
    EXPECT_TRUE(WindowMessages::SendKeyMessage(&field, 258, 'd'));
    EXPECT_EQ(field.text(), "abcd");
    EXPECT_TRUE(WindowMessages::SendKeyMessage(&field, 258, 8));
    EXPECT_EQ(field.text(), "abc");
    EXPECT_TRUE(WindowMessages::SendKeyMessage(&field, 256, 36)); // Home
    EXPECT_EQ(field.cursorPosition(), 0);
    EXPECT_TRUE(WindowMessages::SendKeyMessage(&field, 256, 46)); // Delete
    EXPECT_EQ(field.text(), "bc");
    // A key code with no Qt key, and a message that is not a key message, both report false.
    EXPECT_FALSE(WindowMessages::SendKeyMessage(&field, 256, 0xFF));
    EXPECT_FALSE(WindowMessages::SendKeyMessage(&field, 273, 1));
}

TEST_F(WindowMessagesTest, KeyCodesTurnBackIntoTheirKeys) {
    const int codes[] = {8,   9,   13,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45,  46,  'A',
                         'Z', '0', '9', 112, 135, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    // Each code must map to a known Qt key and back to the same code, so the two mappings stay
    // inverse for every listed key.
    for (const int code : codes) {
        const Qt::Key key = VirtualKeys::QtKey(code);
        ASSERT_NE(key, Qt::Key_unknown) << code;
        EXPECT_EQ(VirtualKeys::KeyCode(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)), code);
    }
    EXPECT_EQ(VirtualKeys::QtKey(0), Qt::Key_unknown);
    EXPECT_EQ(VirtualKeys::QtKey(255), Qt::Key_unknown);
}

} // namespace
