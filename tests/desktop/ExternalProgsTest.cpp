/*
 * Drives the external-programs dialog through its buttons and checks two things: what its list
 * shows, and what OK writes back to the "UserDefinedPrograms" setting. Each test seeds that
 * setting with setPrograms and then calls open(), which builds the dialog over a RecordingHost.
 * Any ModalAnswer or MessageBoxWatch is created before the click that opens the box it answers or
 * records. In the setting string, "|-|" separates records, "|..|" separates a record's name,
 * shortcut codes and definition, and "|.|" separates the parts of a definition, as the expected
 * strings show. TearDown deletes whatever dialog is current.
 */
#include "desktop/ExternalProgs.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/EditShortCut.h"
#include "desktop/ExtProgDefine.h"
#include "desktop/ExtProgSelect.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/ExternalPrograms.h"
#include "desktop/Keyboard.h"
#include "desktop/ProgramListBox.h"
#include "tests/desktop/DesktopFakes.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalAnswer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Owns at most one dialog at a time in dialog. A test that reopens must delete the old one first,
// or set dialog to nullptr, so that TearDown never deletes it twice.
class ExternalProgsTest : public LaunchTest {
protected:
    void TearDown() override {
        delete dialog;
        LaunchTest::TearDown();
    }

    // Waits until the window is active so that the mouse and key events sent later reach it. The
    // short qWait lets events queued by show() run before the test acts.
    void open() {
        dialog = new ExternalProgs(&host);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::qWait(10);
    }

    // Reads the stored setting directly rather than through the dialog, with "" when it is absent,
    // so a test sees only what was actually written.
    static QString setting() {
        return Variables::GetSetting(Variables::SettingText, "General", "UserDefinedPrograms", "").toString();
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ProgramListBox* list() const { return dialog->ListBox_ExternalProgs; }

    RecordingHost host;
    ExternalProgs* dialog = nullptr;
};

TEST_F(ExternalProgsTest, EveryRecordOfTheSettingIsARowEmptyOnesSkipped) {
    // The "|-||-|" holds an empty record between A and B; it gives no row, so two rows are
    // expected.
    setPrograms("A|..|598;1107|..|/bin/a|.|A|.|^v|.|Ctrl+V|-||-|B|..||..|/bin/b|.||.||.|");
    open();
    ASSERT_EQ(list()->ListCount(), 2);
    // Expected cells by column: name, shortcut text (codes rendered as key names and joined with "
    // OR "), the codes twice, an empty column, then the definition as stored.
    const QStringList a = {"A", "Ctrl+V OR Alt+S", "598;1107", "598;1107", "", "/bin/a|.|A|.|^v|.|Ctrl+V"};
    const QStringList b = {"B", "", "", "", "", "/bin/b|.||.||.|"};
    for (int column = 0; column < ProgramListBox::ColumnCount; ++column) {
        EXPECT_EQ(list()->List(0, column), a[column]) << column;
        EXPECT_EQ(list()->List(1, column), b[column]) << column;
    }
    // Two columns are shown.
    EXPECT_FALSE(list()->isColumnHidden(0));
    EXPECT_FALSE(list()->isColumnHidden(1));
    for (int column = 2; column < ProgramListBox::ColumnCount; ++column)
        EXPECT_TRUE(list()->isColumnHidden(column));
    // The host records the names of the dialogs opened over it; this dialog registers as
    // "ExternalProgs".
    EXPECT_EQ(host.names.value(0), "ExternalProgs");
}

TEST_F(ExternalProgsTest, AFixedFirstRowIsNotSavedAndTheSavedListReadsBackTheSame) {
    // A definition beginning "0built-in" marks a fixed row.
    setPrograms("Fixed|..|13|..|0built-in|-|A|..|598|..|/bin/a|.||.||.|");
    open();
    ASSERT_EQ(list()->ListCount(), 2);
    click(dialog->CommandButton_OK);
    // The fixed row is dropped, but its separator stays, so the string starts with "|-|". On
    // reopening, that empty first record is skipped and only A is read.
    EXPECT_EQ(setting(), "|-|A|..|598|..|/bin/a|.||.||.|");
    delete dialog;
    open();
    ASSERT_EQ(list()->ListCount(), 1);
    EXPECT_EQ(list()->List(0, 0), "A");
    EXPECT_EQ(list()->List(0, 2), "598");
    click(dialog->CommandButton_OK);
    EXPECT_EQ(setting(), "A|..|598|..|/bin/a|.||.||.|");
}

TEST_F(ExternalProgsTest, AFixedRowCannotBeEditedButCanBeRemoved) {
    setPrograms("Fixed|..||..|0built-in");
    open();
    list()->SetListIndex(0);
    {
        // Constructed without an answer, the watch only records the boxes shown while it lives;
        // the scope ends it before Remove is clicked.
        MessageBoxWatch boxes;
        click(dialog->CommandButton_Edit);
        EXPECT_EQ(boxes.texts, QStringList({"NotEditable"}));
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>({QMessageBox::Information}));
    }
    // This watch answers Yes, so the confirmation for the fixed row is accepted.
    MessageBoxWatch yes(QMessageBox::Yes);
    click(dialog->CommandButton_Remove);
    EXPECT_EQ(list()->ListCount(), 0);
}

TEST_F(ExternalProgsTest, RemovingAsksAndOnlyYesRemoves) {
    setPrograms("A|..||..|/bin/a|-|B|..||..|/bin/b");
    open();
    list()->SetListIndex(1);
    // No and Cancel are each tried against row B. Neither may remove it, and both must find No
    // preselected as the default.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        QMessageBox::StandardButton preselected = QMessageBox::NoButton;
        ModalAnswer watch([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), TextElements::GetText(0, "Dialog_ExternalPrograms", "DeleteProgram"));
            EXPECT_EQ(box->windowTitle(), "Question");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // The default button is captured before answering, because clicking changes which box
            // is current.
            preselected = box->standardButton(box->defaultButton());
            ModalAnswer::clickButton(box, answer);
        });
        click(dialog->CommandButton_Remove);
        EXPECT_TRUE(watch.answered());
        EXPECT_EQ(preselected, QMessageBox::No);
        EXPECT_EQ(list()->ListCount(), 2);
    }
    MessageBoxWatch yes(QMessageBox::Yes);
    click(dialog->CommandButton_Remove);
    ASSERT_EQ(list()->ListCount(), 1);
    EXPECT_EQ(list()->List(0, 0), "A");
    // Without a selection nothing is asked.
    list()->SetListIndex(-1);
    MessageBoxWatch none;
    click(dialog->CommandButton_Remove);
    EXPECT_TRUE(none.texts.isEmpty());
}

// Removing a program leaves no program chosen: a second "Remove" at once asks nothing and removes
// nothing, as the question of the first named the program removed and no other.
TEST_F(ExternalProgsTest, ASecondRemoveRightAfterTheFirstRemovesNothing) {
    setPrograms("A|..||..|/bin/a|-|B|..||..|/bin/b|-|C|..||..|/bin/c");
    open();
    // A real click on the row, unlike SetListIndex, goes through the list's own selection
    // handling.
    ClickListRow(list(), 1);
    {
        MessageBoxWatch yes(QMessageBox::Yes);
        click(dialog->CommandButton_Remove);
        EXPECT_EQ(yes.texts.size(), 1);
    }
    // After a removal nothing is selected, and the buttons that need a selection are disabled.
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_FALSE(dialog->CommandButton_Remove->isEnabled());
    EXPECT_FALSE(dialog->CommandButton_Edit->isEnabled());
    Grab(dialog, "programs-removed");
    {
        MessageBoxWatch none(QMessageBox::Yes);
        click(dialog->CommandButton_Remove);
        EXPECT_TRUE(none.texts.isEmpty());
    }
    ASSERT_EQ(list()->ListCount(), 2);
    EXPECT_EQ(list()->List(0, 0), "A");
    EXPECT_EQ(list()->List(1, 0), "C");
}

// The store refuses after its lock wait or when its file cannot be written: OK must not close
// as if the list were saved.
TEST_F(ExternalProgsTest, ARefusedWriteIsToldAndTheDialogStaysOpenWithTheList) {
    setPrograms("A|..||..|/bin/a|-|B|..||..|/bin/b");
    open();
    list()->SetListIndex(0);
    {
        MessageBoxWatch yes(QMessageBox::Yes);
        click(dialog->CommandButton_Remove);
    }
    // From here on, writes to the settings store fail.
    refuseSettingsWrites();
    {
        ModalAnswer told(QMessageBox::Ok);
        click(dialog->CommandButton_OK);
        // Told once the click is done, back in the dialog's loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 3000));
        EXPECT_EQ(told.text(), ModalAnswer::asShown(refusedSettingsText()));
        EXPECT_EQ(told.title(), "Error");
    }
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(list()->ListCount(), 1);
    EXPECT_EQ(list()->List(0, 0), "B");

    allowSettingsWrites();
    // Once writes are allowed again, the store still holds both records, so the refused OK saved
    // nothing.
    EXPECT_EQ(setting(), "A|..||..|/bin/a|-|B|..||..|/bin/b");
    click(dialog->CommandButton_OK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The second OK succeeds and saves the list with A already removed.
    EXPECT_EQ(setting(), "B|..||..|/bin/b");
}

TEST_F(ExternalProgsTest, CancelWritesNothing) {
    setPrograms("A|..||..|/bin/a");
    open();
    list()->SetListIndex(0);
    MessageBoxWatch yes(QMessageBox::Yes);
    click(dialog->CommandButton_Remove);
    // Cancel discards the removal made in the dialog.
    click(dialog->CommandButton_Cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(setting(), "A|..||..|/bin/a");
}

TEST_F(ExternalProgsTest, ANewProgramIsDefinedAndSavedWithOk) {
    setPrograms("A|..|598|..|/bin/a");
    const QString program = makeProgram("dict");
    open();
    list()->SetListIndex(0);
    // Starts at "unset" so that a definition box that never opened can be told apart from one
    // opened with an empty name.
    QString openedName = "unset";
    ModalAnswer define([&](QWidget* modal) {
        auto* definition = qobject_cast<ExtProgDefine*>(modal);
        ASSERT_NE(definition, nullptr);
        openedName = definition->TextBox_Name->text();
        definition->TextBox_Name->setText("Dict");
        definition->TextBox_ProgramFile->setText(program);
        QTest::mouseClick(definition->CommandButton_OK, Qt::LeftButton);
    });
    click(dialog->CommandButton_Add);
    EXPECT_TRUE(define.answered());
    // Add opens an empty definition even though row 0 is selected.
    EXPECT_EQ(openedName, "");
    ASSERT_EQ(list()->ListCount(), 2);
    click(dialog->CommandButton_OK);
    // The new record has an empty shortcut field and a definition of the file followed by three
    // empty parts for title, commands and their display.
    EXPECT_EQ(setting(), "A|..|598|..|/bin/a|-|Dict|..||..|" + program + "|.||.||.|");
}

TEST_F(ExternalProgsTest, EditingOpensTheDefinitionOfTheSelectedRow) {
    const QString program = makeProgram("dict");
    setPrograms("A|..|598|..|" + program + "|.|Old title|.|^v|.|Ctrl+V");
    open();
    list()->SetListIndex(0);
    ModalAnswer define([&](QWidget* modal) {
        auto* definition = qobject_cast<ExtProgDefine*>(modal);
        ASSERT_NE(definition, nullptr);
        // Lets the definition box finish filling its fields before they are read.
        QTest::qWait(10);
        EXPECT_EQ(definition->TextBox_Name->text(), "A");
        EXPECT_EQ(definition->TextBox_ProgramNameInWindowTitle->text(), "Old title");
        definition->TextBox_ProgramNameInWindowTitle->setText("New title");
        QTest::mouseClick(definition->CommandButton_OK, Qt::LeftButton);
    });
    click(dialog->CommandButton_Edit);
    EXPECT_TRUE(define.answered());
    click(dialog->CommandButton_OK);
    // Only the window-title part of the definition changes; the commands and their display are
    // kept.
    EXPECT_EQ(setting(), "A|..|598|..|" + program + "|.|New title|.|^v|.|Ctrl+V");
}

TEST_F(ExternalProgsTest, AtTwentyRowsNoPredefinedProgramIsAddedButANewOneIs) {
    QStringList records;
    // Twenty records, which is enough to trigger the MaxNoExtDict limit checked below.
    for (int i = 1; i <= 20; ++i)
        records << QStringLiteral("P%1|..||..|/bin/p").arg(i);
    setPrograms(records.join("|-|"));
    open();
    {
        MessageBoxWatch boxes;
        click(dialog->CommandButton_Vordefinierte);
        EXPECT_EQ(boxes.texts, QStringList({"MaxNoExtDict"}));
        EXPECT_EQ(boxes.titles, QStringList({"Information"}));
    }
    QString opened;
    // Closing the definition box without OK must add nothing, so the count stays at 20.
    ModalAnswer cancel([&](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    click(dialog->CommandButton_Add);
    EXPECT_EQ(opened, "ExtProgDefine");
    EXPECT_EQ(list()->ListCount(), 20);
}

TEST_F(ExternalProgsTest, ThePredefinedSelectionOffersNothingAndChangesNothing) {
    setPrograms("A|..||..|/bin/a");
    open();
    QStringList visibleButtons;
    int rows = -1;
    bool stayedOpen = false;
    ModalAnswer select([&](QWidget* modal) {
        auto* selection = qobject_cast<ExtProgSelect*>(modal);
        ASSERT_NE(selection, nullptr);
        QTest::qWait(10);
        // Only visible buttons are collected, sorted later so the comparison does not depend on
        // layout order.
        for (QPushButton* button : selection->findChildren<QPushButton*>())
            if (button->isVisible())
                visibleButtons << button->text();
        rows = selection->ListBox_Programs->count();
        // With no rows to choose from, OK leaves the selection box open; only Cancel closes it.
        QTest::mouseClick(selection->CommandButton_OK, Qt::LeftButton);
        stayedOpen = selection->isVisible();
        QTest::mouseClick(selection->CommandButton_Cancel, Qt::LeftButton);
    });
    click(dialog->CommandButton_Vordefinierte);
    EXPECT_TRUE(select.answered());
    visibleButtons.sort();
    EXPECT_EQ(visibleButtons, QStringList({"Cancel", "Help", "Select"}));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(list()->ListCount(), 1);
}

TEST_F(ExternalProgsTest, TheShortcutEditorWritesIntoTheSelectedRow) {
    setPrograms("A|..|1107|..|/bin/a|-|B|..||..|/bin/b");
    open();
    // Row B has no shortcut, so the editor opens with an empty old value.
    list()->SetListIndex(1);
    QString command;
    QString old;
    ModalAnswer edit([&](QWidget* modal) {
        auto* editor = qobject_cast<EditShortCut*>(modal);
        ASSERT_NE(editor, nullptr);
        command = editor->TextBox_Command->text();
        old = editor->TextBox_Old->text();
        QTest::keyClick(editor->TextBox_New, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor->TextBox_New, Qt::Key_Minus, Qt::AltModifier);
        // Return confirms; it is no part of the shortcut.
        QTest::keyClick(editor->TextBox_New, Qt::Key_Return);
    });
    click(dialog->CommandButton_Shortcut);
    EXPECT_TRUE(edit.answered());
    EXPECT_EQ(command, "B");
    EXPECT_EQ(old, "");
    // Two keys pressed make two alternatives, shown joined by " OR ", and their codes are joined
    // by ";" in column 2.
    EXPECT_EQ(list()->List(1, 1), "Ctrl+V OR Alt+-");
    EXPECT_EQ(list()->List(1, 2), "598;1213");
    click(dialog->CommandButton_OK);
    // Only B's shortcut field changes; A keeps its own codes.
    EXPECT_EQ(setting(), "A|..|1107|..|/bin/a|-|B|..|598;1213|..|/bin/b");
}

// The ";" key is also the character that joins a program's keystrokes: recorded, stored, read
// back, typed and taken back step by step, it stays one step.
TEST_F(ExternalProgsTest, TheSemicolonKeySurvivesAStoredDefinition) {
    const QString program = makeProgram("dict");
    open();
    ModalAnswer define([&](QWidget* modal) {
        auto* definition = qobject_cast<ExtProgDefine*>(modal);
        ASSERT_NE(definition, nullptr);
        definition->TextBox_Name->setText("Dict");
        definition->TextBox_ProgramFile->setText(program);
        definition->TextBox_ProgramNameInWindowTitle->setText("dictionary");
        // Records Alt+S, Ctrl+; and Return as three command steps. The ";" key is the same
        // character that joins the steps.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_Semicolon, Qt::ControlModifier},
              std::pair{Qt::Key_Return, Qt::NoModifier}})
            QTest::keyClick(definition->TextBox_Command, key, modifiers);
        QTest::mouseClick(definition->CommandButton_OK, Qt::LeftButton);
    });
    click(dialog->CommandButton_Add);
    ASSERT_TRUE(define.answered());
    click(dialog->CommandButton_OK);
    // Deleted and set to nullptr so that open() can build a fresh dialog and TearDown does not
    // delete this one again.
    delete dialog;
    dialog = nullptr;

    // Reads the stored records back from the setting, without any dialog, to check the stored form
    // itself.
    const QList<ExternalProgramRecord::Record> records = ExternalProgramRecord::ReadUserDefinedPrograms();
    ASSERT_EQ(records.size(), 1);
    const ExternalProgramRecord::Definition stored =
        ExternalProgramRecord::SplitDefinition(records[0].DefinitionOfCommand);
    EXPECT_EQ(stored.ProgramFile, program);
    EXPECT_EQ(stored.WindowTitle, "dictionary");
    // KeystrokeSteps must split "%S;^;;{ENTER}" into three steps, keeping "^;" whole rather than
    // cutting at its ";".
    EXPECT_EQ(Keyboard::KeystrokeSteps(stored.Commands), QStringList({"%S", "^;", "{ENTER}"}));
    EXPECT_EQ(stored.CommandsDisplay, "Alt+S;Ctrl+;;Return");
    MessageBoxWatch boxes;
    ExternalPrograms::LaunchExternalProgram(records[0].DefinitionOfCommand);
    // Launching sends exactly the stored steps, and it must show no message box while doing so.
    EXPECT_EQ(sentKeys(), QStringList({"%S", "^;", "{ENTER}"}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();

    open();
    list()->SetListIndex(0);
    QStringList shown;
    QStringList recorded;
    ModalAnswer edit([&](QWidget* modal) {
        auto* definition = qobject_cast<ExtProgDefine*>(modal);
        ASSERT_NE(definition, nullptr);
        QTest::qWait(10);
        // Takes three snapshots, each before one Backspace. Each Backspace must take back one
        // whole step, so the displayed text and the recorded codes shrink together.
        for (int i = 0; i < 3; ++i) {
            shown << definition->TextBox_Command->toPlainText();
            recorded << definition->RecordedCommands();
            QTest::keyClick(definition->TextBox_Command, Qt::Key_Backspace);
        }
        QTest::mouseClick(definition->CommandButton_Cancel, Qt::LeftButton);
    });
    click(dialog->CommandButton_Edit);
    ASSERT_TRUE(edit.answered());
    EXPECT_EQ(shown, QStringList({"Alt+S;Ctrl+;;Return", "Alt+S;Ctrl+;", "Alt+S"}));
    EXPECT_EQ(recorded, QStringList({"%S;^;;{ENTER}", "%S;^;", "%S"}));

    // The shortcut editor takes a ";" key back whole too.
    ModalAnswer shortcut([&](QWidget* modal) {
        auto* editor = qobject_cast<EditShortCut*>(modal);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor->TextBox_New, Qt::Key_Semicolon, Qt::ControlModifier);
        QTest::keyClick(editor->TextBox_New, Qt::Key_S, Qt::AltModifier);
        // Backspace removes the last key pressed, Alt+S, leaving only the Ctrl+; alternative and
        // its single code.
        QTest::keyClick(editor->TextBox_New, Qt::Key_Backspace);
        EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+;");
        EXPECT_EQ(editor->NewShortcutCodes(), "698");
        QTest::keyClick(editor->TextBox_New, Qt::Key_Return);
    });
    click(dialog->CommandButton_Shortcut);
    EXPECT_TRUE(shortcut.answered());
    EXPECT_EQ(list()->List(0, 1), "Ctrl+;");
}

TEST_F(ExternalProgsTest, F1AnywhereOpensHelpAndCaptionsFollowTheLanguage) {
    HelpTopicRecorder help(programDir());
    open();
    list()->setFocus();
    // F1 is pressed once on the list and once on a button; each must reach help.
    QTest::keyClick(list(), Qt::Key_F1);
    dialog->CommandButton_Add->setFocus();
    QTest::keyClick(dialog->CommandButton_Add, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 2);
    EXPECT_EQ(dialog->windowTitle(), "Local programs");
    int german = 1;
    // Language 1 is German. The OK caption is the same in both languages.
    dialog->ChangeLang(german);
    EXPECT_EQ(dialog->windowTitle(), "Lokale Programme");
    EXPECT_EQ(dialog->CommandButton_Vordefinierte->text(), "Vordefiniertes hinzufügen");
    EXPECT_EQ(dialog->CommandButton_OK->text(), "OK");
}

} // namespace
