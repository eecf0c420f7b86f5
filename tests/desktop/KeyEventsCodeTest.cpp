/*
 * Tests the text of keyboard handlers made for a window. The expected text is a banner with the
 * window's object name, then a "UserForm" handler, then one handler for each named control in
 * widget-tree order. Each handler is followed by a blank line (CRLF CRLF). Handler and Banner
 * build the expected pieces, so each test compares whole strings. The last test builds the text
 * for the whole program from `FormSources`, using an open instance or a factory for each window,
 * in the order given by `FormNames`.
 */
#include "desktop/KeyEventsCode.h"

#include "common/NamedControl.h"
#include "desktop/Info.h"
#include "desktop/InstallAddins.h"
#include "tests/desktop/DesktopTest.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The handler ends without a line break, so callers add the "\r\n\r\n" separator. For example,
// "CommandButton_OK" gives "void CommandButton_OK_KeyDown(int KeyCode, int Shift)", then a braced
// body calling CommonShortcuts, with the lines joined by CRLF.
QString Handler(const QString& name) {
    return "void " + name +
           "_KeyDown(int KeyCode, int Shift)\r\n{\r\n"
           "    CommonShortcuts(static_cast<qint16>(KeyCode), Shift);\r\n}";
}

QString Banner(const QString& name) {
    // The banner has a leading CRLF, then the name between two rules of 60 '=' characters, and no
    // trailing break.
    const QString rule(60, '=');
    return "\r\n" + rule + "\r\n" + name + "\r\n" + rule;
}

using KeyEventsCodeTest = DesktopTest;

// Labels are skipped by their class, not by their name. "LABELTEXT" is dropped while
// "ListBox_Labels" stays.
TEST_F(KeyEventsCodeTest, HandlersForEveryControlButLabels) {
    QDialog window;
    window.setObjectName("Sample");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(NamedControl<QLabel>(&window, "Label_X"));
    layout->addWidget(NamedControl<QLabel>(&window, "LABELTEXT"));
    layout->addWidget(NamedControl<QListWidget>(&window, "ListBox_Labels"));
    layout->addWidget(NamedControl<QPushButton>(&window, "CommandButton_OK"));
    // Not controls of the form: what Qt names or leaves unnamed, and another window.
    layout->addWidget(new QPushButton(&window));
    // A dialog that is a child of the window is another window, so none of its handlers appear
    // here.
    NamedControl<QDialog>(&window, "OtherWindow");

    EXPECT_EQ(KeyEventsCode::MakeKeyEventsCodeForm(&window),
              Banner("Sample") + "\r\n\r\n" + Handler("UserForm") + "\r\n\r\n" + Handler("ListBox_Labels") +
                  "\r\n\r\n" + Handler("CommandButton_OK") + "\r\n\r\n");
}

// The frame's inner button comes right after the frame and before the later sibling. The scroll
// area gets a handler, but its unnamed viewport and scroll bars do not.
TEST_F(KeyEventsCodeTest, ControlsInsideFramesFollowTheirFrame) {
    QWidget window;
    window.setObjectName("Framed");
    auto* frame = NamedControl<QWidget>(&window, "Frame_One");
    NamedControl<QPushButton>(frame, "CommandButton_Inner");
    NamedControl<QPushButton>(&window, "CommandButton_After");
    // A scroll area's own parts are Qt's.
    NamedControl<QScrollArea>(&window, "ScrollArea_List");

    EXPECT_EQ(KeyEventsCode::MakeKeyEventsCodeForm(&window),
              Banner("Framed") + "\r\n\r\n" + Handler("UserForm") + "\r\n\r\n" + Handler("Frame_One") +
                  "\r\n\r\n" + Handler("CommandButton_Inner") + "\r\n\r\n" + Handler("CommandButton_After") +
                  "\r\n\r\n" + Handler("ScrollArea_List") + "\r\n\r\n");
}

TEST_F(KeyEventsCodeTest, AWindowWithoutControlsAndAnAbsentOne) {
    QWidget window;
    window.setObjectName("Empty");
    EXPECT_EQ(KeyEventsCode::MakeKeyEventsCodeForm(&window),
              Banner("Empty") + "\r\n\r\n" + Handler("UserForm") + "\r\n\r\n");
    // A null window gives an empty string, not a banner.
    EXPECT_EQ(KeyEventsCode::MakeKeyEventsCodeForm(nullptr), "");
}

// The combined text follows the order of `FormNames`, not the order in which the sources were
// filled in. That is why Info comes before InstallAddins and TrevaMain below.
TEST_F(KeyEventsCodeTest, AllWindowsInTheirOrderFromInstancesAndFactories) {
    EXPECT_EQ(KeyEventsCode::FormNames().size(), 33);
    EXPECT_EQ(KeyEventsCode::FormNames().indexOf("TrevaMain"), 16);

    QWidget main;
    main.setObjectName("TrevaMain");
    NamedControl<QPushButton>(&main, "CommandButton_About");
    QPointer<QWidget> built;
    KeyEventsCode::FormSources sources;
    sources["TrevaMain"].Instance = &main;
    sources["InstallAddins"].Create = [] { return std::make_unique<InstallAddins>(nullptr); };
    sources["Info"].Create = [&built] {
        auto info = std::make_unique<Info>(nullptr);
        // `built` tracks the window the factory made, so the test can check later that the window
        // was destroyed after use.
        built = info.get();
        return info;
    };

    const QString text = KeyEventsCode::MakeKeyEventsCodeText(sources);
    // Fresh instances of these classes are expected to give the same text as the ones the
    // factories built.
    InstallAddins installAddins(nullptr);
    Info info(nullptr);
    EXPECT_EQ(text, KeyEventsCode::MakeKeyEventsCodeForm(&info) +
                        KeyEventsCode::MakeKeyEventsCodeForm(&installAddins) +
                        KeyEventsCode::MakeKeyEventsCodeForm(&main));
    EXPECT_TRUE(text.contains(Banner("TrevaMain") + "\r\n\r\n" + Handler("UserForm") + "\r\n\r\n" +
                              Handler("CommandButton_About") + "\r\n\r\n"));
    EXPECT_TRUE(text.contains(Handler("CommandButton_InstallIE")));
    EXPECT_FALSE(text.contains("Label_"));
    // A built window is gone again; the open one stays.
    EXPECT_TRUE(built.isNull());

    QString shown;
    // The callback receives exactly the text that MakeKeyEventsCodeText returns.
    KeyEventsCode::MakeKeyEventsCodeAllForms(sources, [&shown](const QString& all) { shown = all; });
    EXPECT_EQ(shown, text);
    // With no sources, no window contributes anything, not even a banner.
    EXPECT_EQ(KeyEventsCode::MakeKeyEventsCodeText({}), "");
}

} // namespace
