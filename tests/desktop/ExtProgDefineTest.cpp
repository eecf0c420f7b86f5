/*
 * Tests the dialog that defines an external program: its keystroke recorder, its presets, the
 * checks made on OK, a trial run that starts the program and sends the recorded keys, the file
 * chooser and the captions. The fixture builds on the launch fixture, so starts and sent keys land
 * in the fake lists. It creates an executable, puts one entry, "Lexicon", into the list and gives
 * the list to the dialog before any test shows it. Each recorded step is kept in two forms, shown
 * shortcut text and keystroke command, and OK stores both in the definition column as fields
 * separated by "|.|".
 */
#include "desktop/ExtProgDefine.h"
#include "common/TextElements.h"
#include "desktop/ProgramListBox.h"
#include "tests/desktop/DesktopFakes.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ShownToolTip.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ExtProgDefineTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        program = makeProgram("Dictionary/dict");
        const int row = list.AddItem("Lexicon");
        // The existing entry is what the name-clash case collides with.
        list.SetList(row, ProgramListBox::DefinitionColumn, definition(program, "Lexicon", ""));
        dialog = new ExtProgDefine(&host);
        dialog->ProgramList = &list;
    }
    void TearDown() override {
        delete dialog;
        LaunchTest::TearDown();
    }

    void show() {
        dialog->show();
        dialog->activateWindow();
        // Keys are sent only once the dialog is active, so they reach the recorder through its
        // focused field.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::qWait(10); // the first activation
        dialog->TextBox_Command->setFocus();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dialog->TextBox_Command, key, modifiers);
    }

    QString shown() const { return dialog->TextBox_Command->toPlainText(); }

    static QString message(const char* key) {
        // Messages are compared in the form a box shows them, so the text read back from a box
        // matches exactly.
        return ModalAnswer::asShown(TextElements::GetText(0, "Dialog_DefineExternalProgram", key));
    }

    QString program;
    ProgramListBox list;
    RecordingHost host;
    ExtProgDefine* dialog = nullptr;
};

TEST_F(ExtProgDefineTest, PressedKeysAreRecordedAsKeystrokesAndShownAsShortcuts) {
    show();
    press(Qt::Key_S, Qt::AltModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    // Return becomes "{ENTER}", and Alt and Ctrl become the prefixes "%" and "^", as the pairs
    // checked below show.
    press(Qt::Key_Return);
    EXPECT_EQ(shown(), "Alt+S;Ctrl+V;Return");
    EXPECT_EQ(dialog->RecordedCommands(), "%S;^V;{ENTER}");
    // Return was recorded, not taken as OK; the field itself stays as the recorder wrote it.
    EXPECT_TRUE(dialog->isVisible());

    press(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "Alt+S;Ctrl+V");
    EXPECT_EQ(dialog->RecordedCommands(), "%S;^V");

    // Ctrl, then Shift, then End make one step; the modifiers alone make none.
    QTest::keyPress(dialog->TextBox_Command, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(dialog->TextBox_Command, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    // The modifiers pressed alone add no step. Only End, with both modifiers held, makes
    // "Ctrl+Shift+End" and "^+{END}".
    press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    // A bare letter records nothing; Shift+Backspace is a step, not a deletion.
    press(Qt::Key_A);
    // Shift+Backspace is recorded as "+{BACKSPACE}"; only plain Backspace removes a step.
    press(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(shown(), "Alt+S;Ctrl+V;Ctrl+Shift+End;Shift+Back");
    EXPECT_EQ(dialog->RecordedCommands(), "%S;^V;^+{END};+{BACKSPACE}");
}

TEST_F(ExtProgDefineTest, BackspaceEmptiesTheLastStepAndThenDoesNothing) {
    show();
    press(Qt::Key_F5);
    press(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(dialog->RecordedCommands(), "");
    // Backspace on the only step leaves both forms empty, and a second Backspace on nothing
    // changes nothing.
    press(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(dialog->RecordedCommands(), "");
}

TEST_F(ExtProgDefineTest, F1InTheRecorderOpensHelpAndRecordsNothing) {
    HelpTopicRecorder help(programDir());
    show();
    press(Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 1);
    EXPECT_EQ(shown(), "");
    dialog->TextBox_Name->setFocus();
    QTest::keyClick(dialog->TextBox_Name, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 2);
}

TEST_F(ExtProgDefineTest, APresetReplacesTitleAndStepsAndKeepsTheProgramFile) {
    show();
    // The dialog starts with four presets, none chosen, and the frame title as shown.
    EXPECT_EQ(dialog->ComboBox_Predefined->count(), 4);
    EXPECT_EQ(dialog->ComboBox_Predefined->currentIndex(), -1);
    EXPECT_EQ(dialog->Frame_Settings->title(), " Externes Programm");
    dialog->TextBox_ProgramFile->setText(program);
    press(Qt::Key_S, Qt::AltModifier);
    // Choosing a preset replaces the window title and both forms of the steps, discarding the
    // Alt+S recorded before. The program file stays as typed.
    dialog->ComboBox_Predefined->setCurrentIndex(3);
    EXPECT_EQ(dialog->TextBox_ProgramNameInWindowTitle->text(), "Random House Webster's");
    EXPECT_EQ(shown(), "F2;Home;Ctrl+Shift+End;Delete;Ctrl+V");
    EXPECT_EQ(dialog->RecordedCommands(), "{F2};{Home};^+{End};{DEL};^v");
    EXPECT_EQ(dialog->TextBox_ProgramFile->text(), program);

    dialog->ComboBox_Predefined->setCurrentIndex(0);
    EXPECT_EQ(dialog->TextBox_ProgramNameInWindowTitle->text(), "Microsoft Bookshelf");
    EXPECT_EQ(shown(), "Alt+S;Ctrl+V;Return");
    // A preset's commands are stored as the preset spells them, such as the lower-case
    // "%s;^v;{Enter}", not as the recorder would write them.
    EXPECT_EQ(dialog->RecordedCommands(), "%s;^v;{Enter}");
}

TEST_F(ExtProgDefineTest, OkAppendsANewEntryWithEmptyShortcutColumns) {
    show();
    dialog->TextBox_Name->setText("Stand-in");
    dialog->TextBox_ProgramFile->setText(program);
    dialog->TextBox_ProgramNameInWindowTitle->setText("dictionary");
    press(Qt::Key_V, Qt::ControlModifier);
    // OK appends a row and selects it. Column 0 gets the name, columns 1 to 4 stay empty, and
    // column 5 joins file, window title, commands and shown text with "|.|" between them.
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.List(1, 0), "Stand-in");
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(list.List(1, column), "") << column;
    EXPECT_EQ(list.List(1, 5), program + "|.|dictionary|.|^V|.|Ctrl+V");
}

TEST_F(ExtProgDefineTest, OkRefusesWhatWouldBreakTheListAndKeepsTheInput) {
    show();
    struct Case {
        const char* Name;
        QString File;
        const char* Title;
        const char* Message;
    };
    // Each case breaks one rule: an empty name, an empty file, a name already in the list, or a
    // "|" in a field, which could split the stored definition. Each case must show exactly one
    // warning.
    const Case cases[] = {
        {"", program, "", "NoNameDefined"},
        {"New", "", "", "NoProgramDefined"},
        {"Lexicon", program, "", "NameUsed"},
        {"A|B", program, "", "SeparatorInField"},
        {"New", program, "x|.|y", "SeparatorInField"},
        {"New", program + "|", "", "SeparatorInField"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        dialog->TextBox_Name->setText(c.Name);
        dialog->TextBox_ProgramFile->setText(c.File);
        dialog->TextBox_ProgramNameInWindowTitle->setText(c.Title);
        // A fresh watch per case keeps its texts to this click's boxes. It also answers the
        // warning so that the click returns.
        MessageBoxWatch boxes;
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList({message(c.Message)}));
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>({QMessageBox::Warning}));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->TextBox_Name->text(), c.Name);
        // The dialog stays open with its input kept, and after all cases the list still holds only
        // its first entry.
        EXPECT_EQ(dialog->TextBox_ProgramNameInWindowTitle->text(), c.Title);
    }
    EXPECT_EQ(list.ListCount(), 1);
}

TEST_F(ExtProgDefineTest, AMissingProgramFileIsRefused) {
    show();
    dialog->TextBox_Name->setText("New");
    // A path that does not exist is refused with the message from the external-programs texts, not
    // from the dialog's own.
    dialog->TextBox_ProgramFile->setText(programDir() + "/missing");
    MessageBoxWatch boxes;
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(
                               TextElements::GetText(0, "ExternalPrograms", "ProgramDoesNotExist"))}));
    EXPECT_EQ(list.ListCount(), 1);
}

TEST_F(ExtProgDefineTest, AnEditedEntryKeepsItsNameAndItsShortcuts) {
    // The entry gets a shortcut and a stored definition before the dialog opens. Handing the
    // dialog that definition makes it fill its fields from it.
    list.SetList(0, ProgramListBox::ShortcutTextColumn, "Ctrl+V");
    list.SetList(0, ProgramListBox::CodesColumn, "598");
    list.SetList(0, ProgramListBox::DefinitionColumn, program + "|.|Lexicon|.|%s;^v|.|Alt+S;Ctrl+V");
    list.SetListIndex(0);
    dialog->TextBox_Name->setText("Lexicon");
    dialog->DefinitionOfCommand = list.List(0, ProgramListBox::DefinitionColumn);
    show();
    EXPECT_EQ(dialog->TextBox_ProgramFile->text(), program);
    EXPECT_EQ(dialog->TextBox_ProgramNameInWindowTitle->text(), "Lexicon");
    EXPECT_EQ(shown(), "Alt+S;Ctrl+V");
    EXPECT_EQ(dialog->RecordedCommands(), "%s;^v");

    // Return adds a step. OK then rewrites the definition in place, adds no row, and keeps the
    // shortcut columns 1 and 2.
    press(Qt::Key_Return);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0, 5), program + "|.|Lexicon|.|%s;^v;{ENTER}|.|Alt+S;Ctrl+V;Return");
    EXPECT_EQ(list.List(0, 2), "598");
    EXPECT_EQ(list.List(0, 1), "Ctrl+V");
}

TEST_F(ExtProgDefineTest, TheTestRunStartsTheProgramAsTypedWithTheRecordedKeys) {
    show();
    dialog->TextBox_ProgramFile->setText(program);
    dialog->TextBox_ProgramNameInWindowTitle->setText("dictionary");
    press(Qt::Key_F2);
    press(Qt::Key_V, Qt::ControlModifier);
    // Execute starts the program named in the file field and sends each recorded command as one
    // step, in order.
    QTest::mouseClick(dialog->CommandButton_Execute, Qt::LeftButton);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].Program, program);
    EXPECT_EQ(sentKeys(), QStringList({"{F2}", "^V"}));
}

TEST_F(ExtProgDefineTest, TheFileDialogOffersEveryFileFromTheProgramsFolder) {
    show();
    QString folder;
    QStringList filters;
    // The callback inspects the file dialog when it opens and chooses the program, so the click
    // returns with a selection.
    ModalAnswer answer([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        folder = files->directory().absolutePath();
        filters = files->nameFilters();
        ModalAnswer::chooseFile(files, program);
    });
    QTest::mouseClick(dialog->CommandButton_Select, Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    // The chooser opens in /usr/bin with a single "*" filter, so any file can be chosen.
    EXPECT_EQ(folder, "/usr/bin");
    EXPECT_EQ(filters, QStringList({"* (*)"}));
    EXPECT_EQ(dialog->TextBox_ProgramFile->text(), program);
    // The chosen path also becomes the field's tooltip.
    EXPECT_EQ(dialog->TextBox_ProgramFile->toolTip(), program);
}

// A chosen path that looks like markup is shown as written in the box's tooltip.
TEST_F(ExtProgDefineTest, TheChosenFileIsTheTooltipAsWritten) {
    // Folder and file names that look like HTML tags.
    const QString marked = makeProgram("<b>Tools</b>/<img src=x>dict");
    show();
    ModalAnswer answer([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        ModalAnswer::chooseFile(files, marked);
    });
    QTest::mouseClick(dialog->CommandButton_Select, Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(dialog->TextBox_ProgramFile->text(), marked);
    // ShownToolTip gives the text as the tooltip displays it. Its equality with the raw path shows
    // the tags were not rendered as markup.
    EXPECT_EQ(ShownToolTip(dialog->TextBox_ProgramFile->toolTip()), marked);
}

TEST_F(ExtProgDefineTest, CaptionsInEnglishAndGerman) {
    EXPECT_EQ(dialog->windowTitle(), "Define external program");
    EXPECT_EQ(dialog->CommandButton_Select->text(), "Select");
    int german = 1;
    // The expected captions show that 1 selects German.
    dialog->ChangeLang(german);
    EXPECT_EQ(dialog->windowTitle(), "Externes Programm definieren");
    EXPECT_EQ(dialog->CommandButton_Execute->text(), "Ausführen");
    EXPECT_EQ(dialog->CommandButton_Select->text(), "Auswählen");
}

} // namespace
