// The key-handler code generator run over the program's own windows, as the developer's button
// runs it.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "app/KeyEventsForms.h"
#include "desktop/KeyEventsCode.h"
#include "mainwindow/DialogFactory.h"

#include <QRegularExpression>

namespace {

// The window as the program starts it.
using KeyEventsForms_ = ServiceWindowTest;

TEST_F(KeyEventsForms_, EveryWindowOfTheTableYieldsItsHandlersInTableOrder) {
    TrevaMain& window = Start();
    DialogFactory dialogs(window);
    // A window loaded for the text initialises itself as when it opens, messages included.
    ModalWindows messages;
    const KeyEventsCode::FormSources forms = KeyEventsForms(window, dialogs);
    const QString text = KeyEventsCode::MakeKeyEventsCodeText(forms);

    const QString rule(60, '=');
    qsizetype previous = -1;
    for (const QString& name : KeyEventsCode::FormNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString banner =
            "\r\n" + rule + "\r\n" + name + "\r\n" + rule + "\r\n\r\nvoid UserForm_KeyDown(";
        const qsizetype at = text.indexOf(banner);
        ASSERT_GE(at, 0);
        EXPECT_GT(at, previous);
        previous = at;
        // Every window has controls of its own beside the labels.
        const qsizetype next = text.indexOf("\r\n" + rule + "\r\n", at + banner.size());
        const QString own = text.mid(at, next < 0 ? -1 : next - at);
        EXPECT_GE(own.count("_KeyDown("), 2);
        EXPECT_FALSE(own.contains(QRegularExpression("void [Ll][Aa][Bb][Ee][Ll]\\w*_KeyDown")));
    }
    EXPECT_EQ(text.count(rule + "\r\n\r\nvoid UserForm_KeyDown("), 33);
    // The dialogs built for the text are gone again; the main window stays as it was.
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_TRUE(top == main.get() || !KeyEventsCode::FormNames().contains(top->objectName()))
            << top->objectName().toStdString();
    EXPECT_TRUE(text.contains("void CommandButton_InstallIE_KeyDown("));
    EXPECT_TRUE(text.contains("void ComboBox_SourceLang_KeyDown("));
}

} // namespace
