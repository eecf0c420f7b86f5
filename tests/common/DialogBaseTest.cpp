/*
 * Tests DialogBase on two concrete dialogs that build their controls and end their constructors
 * with FinishControls. SampleDialog assigns captions through caption rows to the window, a button,
 * a label, a group box and a tab page, and counts FirstActivation calls. ButtonsDialog sets up a
 * line edit and three named buttons to check how Return is routed. Further tests cover plain-text
 * tooltips, literal window titles, reporting the form name to a DialogHost on show, closing from
 * the first activation, and F1 help.
 */
#include "common/DialogBase.h"
#include "common/TextElements.h"
#include "tests/support/EnterKey.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

// Records every name the dialog reports, so a test can check what was reported on show.
class RecordingHost : public DialogHost {
public:
    void SetCurrentDialogName(const QString& name) override { names << name; }
    QStringList names;
};

// A dialog with one control of each kind a caption goes to.
class SampleDialog : public DialogBase {
public:
    // With closeAtActivation set, FirstActivation rejects the dialog; the modal test uses that.
    explicit SampleDialog(DialogHost* host, bool closeAtActivation = false)
        : DialogBase("SampleDialog", "Dialog_About", host), m_closeAtActivation(closeAtActivation) {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(this);
        label = new QLabel(this);
        group = new QGroupBox(this);
        tabs = new QTabWidget(this);
        // The page starts without a parent; addTab reparents it into the tab widget.
        page = new QWidget;
        tabs->addTab(page, "x");
        field = new QLineEdit(this);
        for (QWidget* w : QList<QWidget*>{button, label, group, tabs, field})
            layout->addWidget(w);
        // Each row gives a widget, a section and a key. The row for the dialog itself sets the
        // window title, and the row for the page sets its tab text.
        SetCaptionRows({{this, "Dialog_About", "Caption"},
                        {button, "Dialogs", "Button_Cancel"},
                        {label, "Dialog_About", "Label_Programmer"},
                        {group, "Dialogs", "Options"},
                        {page, "Dialogs", "Button_View"}});
        FinishControls();
    }

    // The count of FirstActivation calls, which must stay at 1 across hide and show.
    int activations = 0;
    QPushButton* button;
    QLabel* label;
    QGroupBox* group;
    QTabWidget* tabs;
    QWidget* page;
    QLineEdit* field;

protected:
    void FirstActivation() override {
        ++activations;
        if (m_closeAtActivation)
            reject();
    }

private:
    bool m_closeAtActivation;
};

using DialogBaseTest = TrevaTest;

// Language 0 gives the English texts. ChangeLang(1) switches every control to German, so the rows
// are kept and applied again, not used once. The label's PlainText format keeps a language text
// from being read as markup.
TEST_F(DialogBaseTest, CaptionRowsReachEveryKindOfControlInTheLanguageAsked) {
    SampleDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), "SampleDialog");
    EXPECT_EQ(dialog.windowTitle(), "About");
    EXPECT_EQ(dialog.button->text(), "Cancel");
    EXPECT_EQ(dialog.label->text(), "Programmed by:");
    EXPECT_EQ(dialog.label->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.group->title(), "Options");
    EXPECT_EQ(dialog.tabs->tabText(0), "View");

    int german = 1;
    dialog.ChangeLang(german);
    EXPECT_EQ(dialog.windowTitle(), "Info");
    EXPECT_EQ(dialog.button->text(), "Abbrechen");
    EXPECT_EQ(dialog.label->text(), "Programmierer:");
    EXPECT_EQ(dialog.group->title(), "Optionen");
    EXPECT_EQ(dialog.tabs->tabText(0), "Ansicht");
}

// Each text, whether it looks like markup, an entity or neither, must read back through
// ShownToolTip exactly as written.
TEST_F(DialogBaseTest, ToolTipsShowLanguageTextsAsWrittenNeverAsMarkup) {
    for (const QString text :
         {"Undo (Ctrl+Z)", "<b>Next</b> element", "<img src=\"file:///etc/hostname\">",
          "<qt><a href=\"https://evil.example/\">Click</a></qt>", "a < b && c > d",
          "<table><tr><td>first</td></tr></table>\nsecond line", "&lt;escaped&gt; & plain"}) {
        EXPECT_EQ(ShownToolTip(PlainToolTip(text)), text) << text.toStdString();
    }
    // A text without markup stays as it is.
    EXPECT_EQ(PlainToolTip("Undo (Ctrl+Z)"), "Undo (Ctrl+Z)");
}

// The native window exists only after show(), hence the ASSERT. Its title must keep "[*]" and the
// tags literally.
TEST_F(DialogBaseTest, AWindowCaptionKeepsAPlaceholderLikeText) {
    SampleDialog dialog(nullptr);
    SetCaption(&dialog, "Edit [*] <b>now</b>");
    dialog.show();
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->title(), "Edit [*] <b>now</b>");
}

// The name is reported on the first show. qWait lets the activation events arrive, and a second
// show after hide must not run FirstActivation again.
TEST_F(DialogBaseTest, ShowingReportsTheFormNameAndFirstActivationRunsOnce) {
    RecordingHost host;
    SampleDialog dialog(&host);
    dialog.show();
    EXPECT_EQ(host.names.value(0), "SampleDialog");
    QTest::qWait(20);
    dialog.hide();
    dialog.show();
    QTest::qWait(20);
    EXPECT_EQ(dialog.activations, 1);
}

// A reject during the first activation ends ShowModal with Rejected. Once deferred deletions run,
// the QPointer is null, so the dialog was scheduled for deletion after the modal run.
TEST_F(DialogBaseTest, ClosingAtFirstActivationEndsTheModalLoop) {
    auto* dialog = new SampleDialog(nullptr, true);
    QPointer<SampleDialog> watch(dialog);
    EXPECT_EQ(dialog->ShowModal(), QDialog::Rejected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// F1 in a line edit and in a button both open topic 420. The B key after each F1 must open
// nothing: exactly two contexts are expected.
TEST_F(DialogBaseTest, F1InAnyControlOpensTheDialogsHelpTopic) {
    HelpTopicRecorder help(programDir());
    SampleDialog dialog(nullptr);
    dialog.show();
    dialog.activateWindow();
    for (QWidget* control : QList<QWidget*>{dialog.field, dialog.button}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        QTest::keyClick(control, Qt::Key_B);
    }
    EXPECT_EQ(help.contexts, QList<int>(2, 420));
}

// Three buttons beside a box, the middle one the default when asked for.
class ButtonsDialog : public DialogBase {
public:
    // defaultButton is an index into buttons, or none for a dialog without a default.
    explicit ButtonsDialog(std::optional<int> defaultButton)
        : DialogBase("ButtonsDialog", "Dialog_About", nullptr) {
        auto* layout = new QVBoxLayout(this);
        auto* field = new QLineEdit(this);
        field->setObjectName("TextBox_Name");
        layout->addWidget(field);
        for (const char* name : {"CommandButton_First", "CommandButton_Second", "CommandButton_Third"}) {
            auto* button = new QPushButton(name, this);
            button->setObjectName(name);
            layout->addWidget(button);
            buttons << button;
        }
        if (defaultButton)
            buttons[*defaultButton]->setDefault(true);
        FinishControls();
    }

    QList<QPushButton*> buttons;
};

// Return presses the button that has the focus, whichever it is; elsewhere it presses the default
// button, and nothing in a dialog without one, also after each button had the focus in turn.
TEST_F(DialogBaseTest, ReturnPressesTheFocusedButtonElseTheDefault) {
    // Per case: the default index and the buttons that Return in the one-line box must press.
    const struct {
        std::optional<int> defaultButton;
        QStringList inTheBox;
    } cases[] = {{1, {"CommandButton_Second"}}, {std::nullopt, {}}, {0, {"CommandButton_First"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultButton ? *c.defaultButton : -1);
        ButtonsDialog dialog(c.defaultButton);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Return on each focused button must press that button alone, whatever the default is.
        const auto onButtons = PressReturnOnButtons(&dialog);
        ASSERT_EQ(onButtons.size(), 3);
        for (const auto& [button, pressed] : onButtons)
            EXPECT_EQ(pressed, QStringList{button});
        for (const auto& [box, pressed] : PressEnterIn(&dialog, OneLineBoxes(&dialog)))
            EXPECT_EQ(pressed, c.inTheBox) << box.toStdString();
        // The keypad's Enter is Return.
        dialog.buttons[2]->setFocus();
        QStringList pressed;
        QObject::connect(dialog.buttons[2], &QPushButton::clicked, [&pressed] { pressed << "third"; });
        // Return on the keypad carries KeypadModifier as Qt::Key_Enter, and it must still press
        // the focused button.
        QTest::keyClick(dialog.buttons[2], Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(pressed, QStringList{"third"});
        // Closes this case's dialog before the next case builds its own.
        dialog.reject();
    }
}

} // namespace
