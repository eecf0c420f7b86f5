/*
 * Tests the language file editor through its widgets, keys and message boxes, the way a member
 * uses it. Each test writes UTF-16 language files through the fixture and opens them with open(),
 * which sets FilePath, shows the editor and waits until the file is loaded or the editor has
 * closed itself. Results are then read back from the file with keyLines(), from the stored
 * settings with setting(), and from the editor's lists, boxes and Transfer methods. Any modal
 * dialog a step opens is answered by a ModalAnswer or MessageBoxRecorder built before that step,
 * because the step blocks until the dialog closes. LocalizeEditSearchTest adds helpers that drive
 * the find dialog and the repeat keys.
 */
#include "localize/LocalizeEdit.h"

#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "localize/Icons.h"
#include "localize/LocalizeSelect.h"
#include "localize/SearchText.h"
#include "platform/UnbrokenRuns.h"
#include "tests/localize/LanguageFileFixture.h"
#include "tests/support/EnterKey.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/WheelTurn.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Host that keeps every name the dialog reports through SetCurrentDialogName, in order, so a test
// can check that the editor registered itself while opening.
class RecordingHost : public DialogHost {
public:
    void SetCurrentDialogName(const QString& name) override { names << name; }
    QStringList names;
};

// Reads a General setting as text, giving "<unset>" when the key is absent, so a test can tell
// "never stored" apart from a stored "False".
QString setting(const char* key) {
    return Variables::GetSetting(Variables::SettingText, "General", key, "<unset>").toString();
}

// Fixture for the editor tests; editors are built on the test's stack with the member host and are
// destroyed when their scope ends.
class LocalizeEditTest : public LanguageFileFixture {
protected:
    // "Caption" twice, a key and a group the program does not know, and two translations
    // the searches look for.
    static QString writeFrench() {
        // Only the first of the two Dialog_Main "Caption" lines is shown and saved. "Unknown_Key"
        // and all of "Unknown_Group" are kept through saves without getting a row. The "Quokka"
        // texts under Dialogs feed the search and word count tests.
        return writeLanguageFile("French",
                                 {"Treva.net language file", "LanguageID: 1036", "Translator: Test", "",
                                  "<<Dialog_Main>>", "", "Caption=Treva.NET premier",
                                  "Caption=Treva.NET second", "Title_Options=Treva.NET - Options",
                                  "Unknown_Key=Perdu", "", "<<Unknown_Group>>", "Caption=Perdu aussi", "",
                                  "<<Dialogs>>", "Button_Close=Quokka", "Button_Delete=Quokka Zyzzyva"});
    }

    // Shows the editor on the file and waits for its first activation.
    static void open(LocalizeEdit& editor, const QString& path) {
        // FilePath has to be set before show(), because the file is read as the window first
        // becomes active, which is what the wait below watches for.
        editor.FilePath = path;
        editor.show();
        // Waits up to three seconds for either outcome of loading: a current element row means the
        // file was read, and a hidden editor means it closed itself on a missing or empty file, so
        // the failure tests can use the same helper.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return editor.ListBox_Elements->currentRow() >= 0 || !editor.isVisible(); }, 3000));
    }
    static void focusTranslation(LocalizeEdit& editor) {
        // Focus changes, and the editor's handling of the box losing focus, need an active window,
        // so the helper waits for activation before moving the focus into the translation box.
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.TextBox_Translation->setFocus();
    }
    static void select(LocalizeEdit& editor, const QString& module, const QString& key) {
        // An ASSERT_* in this helper returns only from the helper, not from the calling test,
        // which goes on after reporting the missing module or key.
        const auto modules = editor.ListBox_Modules->findItems(module, Qt::MatchExactly);
        ASSERT_FALSE(modules.isEmpty()) << module.toStdString();
        // Making the module current refills the element list, so the key is looked up only
        // afterwards; looked up first, it would be searched among the previous module's keys.
        editor.ListBox_Modules->setCurrentItem(modules.first());
        const auto keys = editor.ListBox_Elements->findItems(key, Qt::MatchExactly);
        ASSERT_FALSE(keys.isEmpty()) << key.toStdString();
        editor.ListBox_Elements->setCurrentItem(keys.first());
    }
    // Describes the position as "module/key", with "-" for a list without a current item, e.g.
    // "Dialogs/-" when a module is chosen but no element.
    static QString shown(const LocalizeEdit& editor) {
        const auto* module = editor.ListBox_Modules->currentItem();
        const auto* key = editor.ListBox_Elements->currentItem();
        return (module ? module->text() : "-") + "/" + (key ? key->text() : "-");
    }
    static QString translationBox(const LocalizeEdit& editor) {
        return editor.TextBox_Translation->toPlainText();
    }
    // The element shown, as its number in the tables.
    static int shownNumber(const LocalizeEdit& editor) {
        // Builds a fresh built-in table and adds the element row to the FirstIndex of the group
        // named like the current module; a group starting at 120 with row 3 gives 123. It needs a
        // current module and counts on the rows listing the group's keys in table order.
        int first = 0;
        TextTable table;
        TextElements::NewTextElementTable(table);
        for (const TextGroup& g : table.Groups) {
            if (g.Name == editor.ListBox_Modules->currentItem()->text())
                first = g.FirstIndex;
        }
        return first + editor.ListBox_Elements->currentRow();
    }

    // Handed to every editor built through the fixture, so its names grow across all the editors
    // of one test.
    RecordingHost host;
};

TEST_F(LocalizeEditTest, OpensTheFileBesideTheBuiltInReference) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Edit language file: \"French.lng\"");
    // The editor tells the host its name while opening.
    EXPECT_TRUE(host.names.contains("LocalizeEdit"));
    // The lists show languages without their region: 1036 is French, 1033 English.
    EXPECT_EQ(editor.ComboBox_TargetLang->currentText(), Language::GetLanguageNameByLCID(0x0C, 0));
    EXPECT_EQ(editor.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByLCID(0x09, 0));
    // The reference list holds the built-in English and German tables; other language files follow
    // them, but the file being edited is never listed (three entries once a Spanish file exists).
    ASSERT_EQ(editor.ComboBox_Source->count(), 2);
    EXPECT_EQ(editor.ComboBox_Source->currentText(), "English");
    // Only built-in keys count as elements: the second Caption and the two unknown texts add none.
    EXPECT_EQ(editor.NoOfElements, builtInKeyCount());
    // The header is every line before the first group, each ended with CR LF; the blank line
    // before "<<Dialog_Main>>" is not part of it.
    EXPECT_EQ(editor.Header, "Treva.net language file\r\nLanguageID: 1036\r\nTranslator: Test\r\n");
    // Opening shows the first module's first element, with the first of the duplicate Caption
    // texts as its translation.
    EXPECT_EQ(shown(editor), "Dialog_Main/Caption");
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Treva.NET");
    EXPECT_EQ(translationBox(editor), "Treva.NET premier");
    EXPECT_EQ(editor.ListBox_Modules->item(1)->text(), "MsgBoxTitles");
    // A group the program does not know gets no module row, yet its texts are kept when saving, as
    // the save tests check.
    EXPECT_TRUE(editor.ListBox_Modules->findItems("Unknown_Group", Qt::MatchExactly).isEmpty());
}

// Return on a button with the focus presses that button, in the editor, the language file manager
// and the text search alike; Return in a box presses the dialog's default button (the search's OK),
// and none in the editor and the manager, which have none, whichever button had the focus before.
TEST_F(LocalizeEditTest, ReturnPressesTheFocusedButtonElseTheDefault) {
    const QString path = writeFrench();
    // This local host shadows the fixture's member; the editor case captures it by reference, so
    // the editor reports to it.
    RecordingHost host;
    // Each case builds a fresh dialog for every language and lists the buttons that Return pressed
    // inside a text box must reach; an empty list means no button.
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> open;
        QStringList inABox; // what Return in a box presses
    } cases[] = {
        {"LocalizeEdit",
         [&] {
             auto editor = std::make_unique<LocalizeEdit>(&host);
             open(*editor, path);
             return std::unique_ptr<QDialog>(std::move(editor));
         },
         {}},
        {"LocalizeSelect",
         [] {
             auto manager = std::make_unique<LocalizeSelect>(nullptr);
             // The file chosen: every button can be pressed.
             manager->ListBox_Available->setCurrentRow(manager->ListBox_Available->count() - 1);
             manager->show();
             return std::unique_ptr<QDialog>(std::move(manager));
         },
         {}},
        {"SearchText",
         [] {
             auto search = std::make_unique<SearchText>(nullptr);
             // Opened as the editor's search, with FromLocalizeEdit set before it is shown.
             search->FromLocalizeEdit = true;
             search->show();
             return std::unique_ptr<QDialog>(std::move(search));
         },
         {"CommandButton_OK"}},
    };
    // Both built-in interface languages, 0 and 1, because the buttons are labelled from the
    // language's texts.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " in language " + std::to_string(language));
            // Each dialog is owned by its unique_ptr and destroyed at the end of the iteration,
            // after hide().
            const std::unique_ptr<QDialog> dialog = c.open();
            ExpectReturnPressesTheFocusedButton(dialog.get(), 3, c.inABox);
            Grab(dialog.get(), QString("return-") + c.dialog);
            dialog->hide();
        }
    }
}

TEST_F(LocalizeEditTest, AnotherLanguageFileServesAsReference) {
    // The Spanish file holds a single key, so every other element shows the English text when
    // Spanish is the reference.
    writeLanguageFile("Spanish", {"Treva.net language file", "LanguageID: 3082", "<<Dialog_Main>>",
                                  "Caption=Treva.NET español"});
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // English, German and Spanish; French, the file being edited, is not among them.
    ASSERT_EQ(editor.ComboBox_Source->count(), 3);
    // Index 2 is the Spanish file; the Spanish Caption then shows as reference for the first
    // element.
    editor.ComboBox_Source->setCurrentIndex(2);
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Treva.NET español");
    // 3082 is 0x0C0A, whose primary language 0x0A is what the list names, without the region.
    EXPECT_EQ(editor.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByLCID(0x0A, 0));
    // Keys the reference lacks keep their English texts.
    select(editor, "Dialogs", "Button_Cancel");
    // Button_Cancel is missing from the Spanish file, so the English text stands in the reference
    // box.
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Cancel");
    // Index 1 is the built-in German table, which holds this key, so its own text is shown.
    editor.ComboBox_Source->setCurrentIndex(1);
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Abbrechen");
    EXPECT_EQ(editor.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByLCID(0x07, 0));
}

TEST_F(LocalizeEditTest, WithTheGermanInterfaceTheGermanTextsAreTheReference) {
    // Language 1 is the built-in German interface: caption, reference entry and language names all
    // come out in German.
    TextElements::SetCurrentMenuLanguage(1);
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    EXPECT_EQ(editor.windowTitle(), "Sprachdatei bearbeiten: \"French.lng\"");
    // With the German interface the German table is the default reference, not English.
    EXPECT_EQ(editor.ComboBox_Source->currentText(), "Deutsch");
    EXPECT_EQ(editor.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByLCID(0x07, 1));
    select(editor, "Dialogs", "Button_Cancel");
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Abbrechen");
}

TEST_F(LocalizeEditTest, TheEditedInterfaceLanguageFallsBackToTheEnglishReference) {
    // The interface runs on French.lng, the very file being edited, so the list holds only the
    // built-in references and English is chosen.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "French"));
    TextElements::SetCurrentMenuLanguage(2);
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    EXPECT_EQ(editor.ComboBox_Source->count(), 2);
    EXPECT_EQ(editor.ComboBox_Source->currentIndex(), 0);
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Treva.NET");
}

TEST_F(LocalizeEditTest, SaveAndCloseWritesEveryKeyOnceAndStoresTheOptions) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // Frame_Resources has no line in the French file, so the typed text is a new translation.
    select(editor, "Dialog_Main", "Frame_Resources");
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "Ressources");
    // The one option changed from its default; the settings checked below show that the others are
    // stored with their defaults.
    editor.CheckBox_CheckNoOfPars->setChecked(false);
    // Close is "Save and close": it writes the file, stores the options and accepts the dialog.
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    const QStringList keys = keyLines(path);
    // Every key of the program once, and the texts of the file it does not know.
    EXPECT_EQ(keys.size(), builtInKeyCount() + 2);
    EXPECT_TRUE(keys.contains("Frame_Resources=Ressources"));
    EXPECT_EQ(keys.filter("Caption=Treva.NET").size(), 1);
    EXPECT_TRUE(keys.contains("Caption=Treva.NET premier"));
    // The unknown texts keep their order from the file, the key inside Dialog_Main before the
    // unknown group.
    EXPECT_EQ(keys.filter("Perdu"), QStringList({"Unknown_Key=Perdu", "Caption=Perdu aussi"}));
    // The header is written back as it was read.
    EXPECT_TRUE(fromUtf16le(readFile(path)).startsWith("Treva.net language file\r\nLanguageID: 1036\r\n"));

    // Saved options: automatic saving off, word and limit checks on, limits 50 and 200, and the
    // parameter check off as set above.
    EXPECT_EQ(setting("AutoSaveLocalize"), "False");
    EXPECT_EQ(setting("NoOfWordWarningLocalize"), "True");
    EXPECT_EQ(setting("CheckForLowerLimitLocalize"), "True");
    EXPECT_EQ(setting("CheckForUpperLimitLocalize"), "True");
    EXPECT_EQ(setting("LowerLimitLocalize"), "50");
    EXPECT_EQ(setting("UpperLimitLocalize"), "200");
    EXPECT_EQ(setting("CheckForNoOfWordsLocalize"), "True");
    EXPECT_EQ(setting("CheckForNoOfParsLocalize"), "False");
    // The full path of the edited file is kept as the last one opened.
    EXPECT_EQ(setting("LastLanguageFile"), path);
}

TEST_F(LocalizeEditTest, AMissingFileClosesTheEditorAndLeavesTheInterfaceLanguage) {
    // The interface settings name a language file the test never writes; the failure must leave
    // them as they were.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "2"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Italian"));
    LocalizeEdit editor(&host);
    // Built before open(), because the "does not exist" message is modal and blocks until answered
    // with OK.
    ModalAnswer answer(QMessageBox::Ok);
    open(editor, languageFile("Gone"));
    EXPECT_FALSE(editor.isVisible());
    ASSERT_TRUE(answer.answered());
    EXPECT_TRUE(answer.text().contains("\"Gone.lng\" does not exist"));
    // The message names the missing file only and says nothing of English.
    EXPECT_FALSE(answer.text().contains("English"));
    EXPECT_EQ(setting("MenuLanguage"), "2");
    // Reporting the missing file does not create it.
    EXPECT_FALSE(QFileInfo::exists(languageFile("Gone")));
}

TEST_F(LocalizeEditTest, AnEmptyFileClosesTheEditorWithoutAMessageOrAWrite) {
    // Zero bytes, not even a byte-order mark.
    writeFile(languageFile("Empty"), {});
    // Automatic saving is on, so any write made while closing would change the file.
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    LocalizeEdit editor(&host);
    ModalAnswer answer(QMessageBox::Ok);
    open(editor, languageFile("Empty"));
    // Gives a queued message box time to appear before checking that none was answered.
    QTest::qWait(30);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(answer.answered());
    EXPECT_TRUE(readFile(languageFile("Empty")).isEmpty());
}

// A write that fails keeps the editor open with the change pending: "Save and close", and
// Cancel with automatic saving on (which saves too) alike, instead of closing over the change.
TEST_F(LocalizeEditTest, AFailedWriteKeepsTheEditorOpenWithTheChangePending) {
    const struct {
        const char* name;
        const char* autoSave;
        // A pointer to member lets one loop press either button through editor.*way.button.
        QPushButton* LocalizeEdit::*button;
    } ways[] = {
        {"Save and close", "False", &LocalizeEdit::CommandButton_Close},
        {"Cancel with automatic saving", "True", &LocalizeEdit::CommandButton_Cancel},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", way.autoSave));
        const QString path = writeFrench();
        LocalizeEdit editor(&host);
        open(editor, path);
        select(editor, "Dialogs", "Button_OK");
        // The element's table index, taken before the edit, for reading what the editor holds for
        // it after the failed write.
        const int element = shownNumber(editor);
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "D'accord");
        // With the folder gone, the next write of the file fails.
        ASSERT_TRUE(QDir(TextElements::GetLanguageFilesDir()).removeRecursively());

        {
            // The failure is told once; with automatic saving the save question follows, whose
            // Cancel keeps the editor open.
            MessageBoxRecorder failures;
            // With automatic saving off the button is Save and close; with it on, Cancel saves
            // first. Either way the write fails and is reported.
            QTest::mouseClick(editor.*way.button, Qt::LeftButton);
            ASSERT_FALSE(failures.titles.isEmpty());
            EXPECT_EQ(failures.titles.filter("Error").size(), 1);
            // One error box in both ways, plus the save question only with automatic saving: 2
            // boxes against 1.
            EXPECT_EQ(failures.titles.size(), QString(way.autoSave) == "True" ? 2 : 1);
        }
        EXPECT_TRUE(editor.isVisible());
        // The typed text is still held for the element, so the failed write lost nothing.
        EXPECT_EQ(editor.TransferTranslation(element), "D'accord");

        // Recreating the folder lets the second press write.
        ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
        {
            // The changes the file refused are written again when the member asks.
            ModalAnswer save(QString("Save"));
            QTest::mouseClick(editor.*way.button, Qt::LeftButton);
            EXPECT_EQ(save.answered(), QString(way.autoSave) == "True");
        }
        EXPECT_FALSE(editor.isVisible());
        // The change pending since the first press is now in the file.
        EXPECT_TRUE(keyLines(path).contains("Button_OK=D'accord"));
    }
}

// A failing disk with "Save automatically" on never holds the member in the editor: whichever way
// he closes it (Cancel, Esc, the close box, "Save and close" and then Cancel), the failure is told
// once and the save question offers to save again, to drop the changes or to stay; "Don't save"
// closes the editor and leaves the file as it was.
TEST_F(LocalizeEditTest, AFailedAutomaticSaveIsToldOnceAndTheMemberCanLeave) {
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    // Every way ends in the failing save. The last two press Save and close first, by button or by
    // Alt+End, which fails and keeps the editor open, and then leave by Cancel or Esc.
    const std::vector<std::pair<const char*, std::function<void(LocalizeEdit&)>>> ways = {
        {"Cancel", [](LocalizeEdit& e) { QTest::mouseClick(e.CommandButton_Cancel, Qt::LeftButton); }},
        {"Esc", [](LocalizeEdit& e) { QTest::keyClick(e.TextBox_Translation, Qt::Key_Escape); }},
        {"close box", [](LocalizeEdit& e) { e.close(); }},
        {"Save and close, then Cancel",
         [](LocalizeEdit& e) {
             QTest::mouseClick(e.CommandButton_Close, Qt::LeftButton);
             // Save and close failed here, so the editor must still be open for the Cancel that
             // follows.
             ASSERT_TRUE(e.isVisible());
             QTest::mouseClick(e.CommandButton_Cancel, Qt::LeftButton);
         }},
        {"Save and close by its keys, then Esc",
         [](LocalizeEdit& e) {
             QTest::keyClick(e.TextBox_Translation, Qt::Key_End, Qt::AltModifier);
             ASSERT_TRUE(e.isVisible());
             // Esc goes to whatever holds the focus after the error box has closed.
             QTest::keyClick(e.focusWidget(), Qt::Key_Escape);
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        const QString path = writeFrench();
        LocalizeEdit editor(&host);
        open(editor, path);
        select(editor, "Dialogs", "Button_OK");
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "D'accord");
        const QString folder = TextElements::GetLanguageFilesDir();
        // Every write fails until the folder is recreated below.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        {
            // Answers every box with No; on the save question that answer drops the changes and
            // closes the editor.
            MessageBoxRecorder boxes(QMessageBox::No);
            leave(editor);
            // Lets boxes that open after the leaving action come up before they are counted.
            QTest::qWait(30);
            EXPECT_EQ(boxes.titles.filter("Error").size(), 1) << boxes.titles.join(", ").toStdString();
            // Both sides go through asShown, as in the other tests that compare the question's
            // text.
            const QString question =
                ModalAnswer::asShown(TextElements::GetText(0, "Dialog_LocalizeEdit", "SaveChanges"));
            EXPECT_EQ(
                std::count_if(boxes.texts.cbegin(), boxes.texts.cend(),
                              [&](const QString& text) { return ModalAnswer::asShown(text) == question; }),
                1)
                << boxes.texts.join("\n---\n").toStdString();
            // Exactly two boxes, the error and the question; another save attempt after No would
            // add a second error.
            EXPECT_EQ(boxes.titles.size(), 2);
        }
        EXPECT_FALSE(editor.isVisible());
        ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
        // Nothing was written: the changes were dropped at his word.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Unsaved translations are never dropped without the user's word: every way of closing
// without "Save and close" asks, in the interface language, and does what the answer says.
TEST_F(LocalizeEditTest, CancelEscapeAndTheTitleBarAskBeforeUnsavedChangesAreDropped) {
    const std::vector<std::pair<const char*, std::function<void(LocalizeEdit&)>>> ways = {
        {"Cancel", [](LocalizeEdit& e) { QTest::mouseClick(e.CommandButton_Cancel, Qt::LeftButton); }},
        {"Esc", [](LocalizeEdit& e) { QTest::keyClick(e.TextBox_Translation, Qt::Key_Escape); }},
        {"title bar", [](LocalizeEdit& e) { e.close(); }},
    };
    for (const auto& [name, closeEditor] : ways) {
        SCOPED_TRACE(name);
        const QString path = writeFrench();
        // Raw bytes, so that any rewrite of the file shows, even one with the same texts.
        const QByteArray before = readFile(path);
        LocalizeEdit editor(&host);
        open(editor, path);
        select(editor, "Dialogs", "Button_OK");
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "Oui");

        // Cancel in the question keeps the editor open with the text.
        {
            QString buttons;
            // Runs while the question is modal: collects every button's text with the & mnemonic
            // marker removed, each followed by ';', then presses Cancel.
            ModalAnswer question([&](QWidget* modal) {
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    buttons += button->text().remove(u'&') + u';';
                ModalAnswer::clickButton(modal, QString("Cancel"));
            });
            closeEditor(editor);
            ASSERT_TRUE(question.answered());
            EXPECT_EQ(ModalAnswer::asShown(question.text()),
                      ModalAnswer::asShown(TextElements::GetText(0, "Dialog_LocalizeEdit", "SaveChanges")));
            EXPECT_EQ(question.title(), "Question");
            // The ';' ending each name means a label that merely starts with the same text does
            // not count.
            EXPECT_TRUE(buttons.contains("Save;") && buttons.contains("Don't save;") &&
                        buttons.contains("Cancel;"))
                << buttons.toStdString();
        }
        // Cancel in the question keeps editing: the box keeps its text and the file keeps its
        // bytes.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(translationBox(editor), "Oui");
        EXPECT_EQ(readFile(path), before);

        // "Save" writes and closes.
        {
            // The same editor closed the same way again; this time Save writes the file and
            // closes.
            ModalAnswer save(QString("Save"));
            closeEditor(editor);
            ASSERT_TRUE(save.answered());
        }
        EXPECT_FALSE(editor.isVisible());
        // Leaving by these ways rejects the dialog, even though the changes were saved.
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        EXPECT_TRUE(keyLines(path).contains("Button_OK=Oui"));
        // Closing without "Save and close" stores no options.
        EXPECT_EQ(setting("AutoSaveLocalize"), "<unset>");
    }
}

TEST_F(LocalizeEditTest, DontSaveDropsTheChangesAndWithoutChangesNothingIsAsked) {
    const QString path = writeFrench();
    const QByteArray before = readFile(path);
    {
        LocalizeEdit editor(&host);
        open(editor, path);
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "x");
        // Answered by the button's text, not by a standard button.
        ModalAnswer dontSave(QString("Don't save"));
        QTest::mouseClick(editor.CommandButton_Cancel, Qt::LeftButton);
        ASSERT_TRUE(dontSave.answered());
        EXPECT_FALSE(editor.isVisible());
        // The file keeps its exact bytes; the typed "x" was dropped.
        EXPECT_EQ(readFile(path), before);
    }
    // A second editor on the same file, with no edit this time.
    LocalizeEdit editor(&host);
    open(editor, path);
    // A Yes would save if a question appeared; the test expects none.
    ModalAnswer question(QMessageBox::Yes);
    QTest::mouseClick(editor.CommandButton_Cancel, Qt::LeftButton);
    // Gives a queued question time to appear before checking that none was answered.
    QTest::qWait(30);
    EXPECT_FALSE(question.answered());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(readFile(path), before);
}

TEST_F(LocalizeEditTest, TheQuestionIsAskedInTheInterfaceLanguage) {
    TextElements::SetCurrentMenuLanguage(1);
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "x");
    // The question's buttons are labelled in German; "Abbrechen" is its Cancel.
    ModalAnswer abbrechen(QString("Abbrechen"));
    editor.close();
    ASSERT_TRUE(abbrechen.answered());
    EXPECT_EQ(ModalAnswer::asShown(abbrechen.text()),
              ModalAnswer::asShown(TextElements::GetText(1, "Dialog_LocalizeEdit", "SaveChanges")));
    // The title comes from the German message box titles rather than the English "Question".
    EXPECT_EQ(abbrechen.title(), TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, 1));
    EXPECT_TRUE(editor.isVisible());
    // "Nicht speichern" is the German Don't save; it closes the editor.
    ModalAnswer nichtSpeichern(QString("Nicht speichern"));
    editor.close();
    EXPECT_TRUE(nichtSpeichern.answered());
    EXPECT_FALSE(editor.isVisible());
}

// A file written by a newer version holds texts this one does not know: opening it writes
// nothing, and saving keeps them where they stood.
TEST_F(LocalizeEditTest, KeysTheProgramLacksAreKeptAndOpeningWritesNothing) {
    // Automatic saving is on, so any write during opening or a module change would show in the
    // file's bytes.
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    const QString path = writeFrench();
    const QByteArray before = readFile(path);
    {
        LocalizeEdit editor(&host);
        open(editor, path);
        ASSERT_TRUE(editor.isVisible());
        // Row 1 is MsgBoxTitles; moving there without an edit must write nothing.
        editor.ListBox_Modules->setCurrentRow(1);
        EXPECT_EQ(readFile(path), before) << "nothing changed, nothing written";

        select(editor, "Dialogs", "Button_Help");
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "Aide");
        // Moving the focus out of the box saves the change automatically; the editor itself is
        // destroyed at the end of this block.
        editor.ListBox_Elements->setFocus();
    }
    const QString written = fromUtf16le(readFile(path));
    const QStringList keys = keyLines(path);
    EXPECT_TRUE(keys.contains("Button_Help=Aide"));
    // The built-in count plus 2 again: the unknown texts are written once each.
    EXPECT_EQ(keys.size(), builtInKeyCount() + 2);
    // The unknown key stays in its group, the unknown group follows the known ones.
    const qsizetype main = written.indexOf("<<Dialog_Main>>");
    const qsizetype unknownKey = written.indexOf("\r\nUnknown_Key=Perdu\r\n");
    EXPECT_GT(unknownKey, main);
    // The next "<<" after Dialog_Main's header opens the following group, so the unknown key must
    // lie before it.
    EXPECT_LT(unknownKey, written.indexOf("<<", main + 2));
    // The unknown group is written last, with its key, and the file ends in blank lines after it.
    EXPECT_TRUE(written.endsWith("<<Unknown_Group>>\r\n\r\nCaption=Perdu aussi\r\n\r\n\r\n"))
        << written.right(80).toStdString();

    // Read again, the kept texts are kept once more.
    LocalizeEdit again(&host);
    // A second editor reads the file the first one rewrote; after its Save and close the unknown
    // texts are still there once each.
    open(again, path);
    select(again, "Dialogs", "Button_Info");
    focusTranslation(again);
    QTest::keyClicks(again.TextBox_Translation, "Infos");
    QTest::mouseClick(again.CommandButton_Close, Qt::LeftButton);
    EXPECT_EQ(keyLines(path).filter("Perdu"), QStringList({"Unknown_Key=Perdu", "Caption=Perdu aussi"}));
}

TEST_F(LocalizeEditTest, AutoSaveWritesOnModuleChangesAndOnCancelButNotAtOpening) {
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    const QString path = writeFrench();
    const QByteArray before = readFile(path);
    LocalizeEdit editor(&host);
    open(editor, path);
    // The checkbox takes its state from the stored setting.
    EXPECT_TRUE(editor.CheckBox_AutoSave->isChecked());
    // Showing the first module changes nothing: the file stays as it was.
    EXPECT_EQ(readFile(path), before);

    select(editor, "Dialogs", "Button_OK");
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "Oui");
    // Typing alone writes nothing yet.
    EXPECT_FALSE(keyLines(path).contains("Button_OK=Oui"));
    // Moving to another module saves the change automatically.
    editor.ListBox_Modules->setCurrentRow(0);
    EXPECT_TRUE(keyLines(path).contains("Button_OK=Oui"));

    select(editor, "Dialogs", "Button_Help");
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "Aide");
    // Leaving the box after an edit saves.
    editor.ListBox_Elements->setFocus();
    EXPECT_TRUE(keyLines(path).contains("Button_Help=Aide"));

    select(editor, "Dialogs", "Button_Info");
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "Infos");
    // With automatic saving on, Cancel saves the pending change before closing.
    QTest::mouseClick(editor.CommandButton_Cancel, Qt::LeftButton);
    EXPECT_TRUE(keyLines(path).contains("Button_Info=Infos"));
}

// The undo keys of the translation box step through the history of the element shown, which
// begins with the element: what the box held for the element before, even where the next one
// shows the same text, is not undone into it.
TEST_F(LocalizeEditTest, TheUndoKeysStepThroughTheShownElementsOwnHistory) {
    // Only Button_Help holds a translation, "Oui", the same text typed into Button_OK below, so
    // both elements end up showing the same text.
    const QString path = writeLanguageFile(
        "French", {"Treva.net language file", "LanguageID: 1036", "", "<<Dialogs>>", "Button_Help=Oui"});
    LocalizeEdit editor(&host);
    open(editor, path);
    ASSERT_TRUE(editor.isVisible());
    select(editor, "Dialogs", "Button_OK");
    focusTranslation(editor);
    // Button_OK is untranslated in this file.
    ASSERT_EQ(translationBox(editor), "");
    QTest::keyClicks(editor.TextBox_Translation, "Oui");
    // Moving to Button_Help starts that element's own history.
    select(editor, "Dialogs", "Button_Help");
    ASSERT_EQ(translationBox(editor), "Oui");
    // The box offers no history of its own either, in its menu or elsewhere.
    EXPECT_FALSE(editor.TextBox_Translation->document()->isUndoAvailable());
    focusTranslation(editor);
    // Button_Help has nothing to undo yet, so its "Oui" stays.
    QTest::keySequence(editor.TextBox_Translation, QKeySequence::Undo);
    EXPECT_EQ(translationBox(editor), "Oui") << "nothing of the element before is undone";

    QTest::keyClicks(editor.TextBox_Translation, "!");
    // The first undo takes back the "!", and the second finds the start of the history and changes
    // nothing.
    QTest::keySequence(editor.TextBox_Translation, QKeySequence::Undo);
    EXPECT_EQ(translationBox(editor), "Oui");
    QTest::keySequence(editor.TextBox_Translation, QKeySequence::Undo);
    EXPECT_EQ(translationBox(editor), "Oui");
    // Redo brings the "!" back: "Oui!".
    QTest::keySequence(editor.TextBox_Translation, QKeySequence::Redo);
    EXPECT_EQ(translationBox(editor), "Oui!");
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    const QStringList keys = keyLines(path);
    // Each element keeps its own text in the file.
    EXPECT_TRUE(keys.contains("Button_OK=Oui"));
    EXPECT_TRUE(keys.contains("Button_Help=Oui!"));
}

// The editor's undo and redo are edits of the box, as the box's own would be: in the middle of a long
// translation the caret stays where the step changed the text and the view stays where the member
// was, so that what he types next lands there. The box's menu offers them while a step is there to
// take, and Ctrl+Z reaches them from the lists too.
TEST_F(LocalizeEditTest, UndoAndRedoLeaveTheCaretWhereTheyChangedTheText) {
    // 800 lines joined with "{p}", the mark the file stores for a paragraph break, give a
    // translation long enough to scroll.
    QStringList lines;
    for (int line = 1; line <= 800; ++line)
        lines << "Zeile " + QString::number(line);
    const QString path = writeLanguageFile(
        "French", {"Treva.net language file", "LanguageID: 1036", "", "<<Dialogs>>", "Button_Help=" + lines.join("{p}")});
    LocalizeEdit editor(&host);
    open(editor, path);
    ASSERT_TRUE(editor.isVisible());
    select(editor, "Dialogs", "Button_Help");
    focusTranslation(editor);
    QPlainTextEdit* box = editor.TextBox_Translation;
    const QString original = lines.join("{p}");
    // The box shows the stored text unchanged, "{p}" marks included.
    ASSERT_EQ(translationBox(editor), original);
    // The caret some forty lines down, in the middle of the text, the view scrolled with it.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    // 39 Down presses from the start of the text.
    for (int line = 1; line < 40; ++line)
        QTest::keyClick(box, Qt::Key_Down);
    // The caret is kept far from both ends, so the check cannot pass merely because undo puts the
    // caret at the start or the end.
    const int middle = box->textCursor().position();
    ASSERT_GT(middle, 100);
    ASSERT_LT(middle, original.size() - 100);
    // The view must have scrolled, or the scroll checks below would prove nothing.
    const int scrolled = box->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QTest::keyClicks(box, "!");
    // Undo restores the text, the caret and the scroll position as they were before the "!".
    QTest::keySequence(box, QKeySequence::Undo);
    EXPECT_EQ(translationBox(editor), original);
    EXPECT_EQ(box->textCursor().position(), middle);
    EXPECT_EQ(box->verticalScrollBar()->value(), scrolled);
    // Typing after the undo lands at the caret, inserting at position middle.
    QTest::keyClicks(box, "?");
    EXPECT_EQ(translationBox(editor), QString(original).insert(middle, '?'));
    QTest::keySequence(box, QKeySequence::Undo);
    QTest::keySequence(box, QKeySequence::Redo);
    EXPECT_EQ(translationBox(editor), QString(original).insert(middle, '?'));
    // Undo then redo of the "?" leaves the caret just after it, middle + 1, and the view where it
    // was.
    EXPECT_EQ(box->textCursor().position(), middle + 1);
    EXPECT_EQ(box->verticalScrollBar()->value(), scrolled);

    // The box's menu: Undo is offered, Redo is not (nothing was undone); Undo takes the "?" back,
    // and then Redo is offered.
    const auto menuStep = [box](const char* name, bool click) {
        const QPoint at = box->viewport()->rect().center();
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
        QApplication::sendEvent(box->viewport(), &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr)
            return false;
        Grab(menu, "localize-edit-menu");
        QAction* action = menu->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        const bool offered = action != nullptr && action->isEnabled();
        if (click && offered)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        else
            menu->close();
        return offered;
    };
    // Nothing is undone after the undo and redo above, so Redo is disabled.
    EXPECT_FALSE(menuStep("edit-redo", false));
    EXPECT_TRUE(menuStep("edit-undo", true));
    EXPECT_EQ(translationBox(editor), original);
    EXPECT_EQ(box->textCursor().position(), middle);
    EXPECT_TRUE(menuStep("edit-redo", true));
    EXPECT_EQ(translationBox(editor), QString(original).insert(middle, '?'));

    // Ctrl+Z in the element list, and in the module list, steps back as in the box.
    editor.ListBox_Elements->setFocus();
    // The undo and redo keys in either list act on the shown element's history and leave that
    // element shown.
    QTest::keySequence(editor.ListBox_Elements, QKeySequence::Undo);
    EXPECT_EQ(translationBox(editor), original);
    EXPECT_EQ(shown(editor), "Dialogs/Button_Help");
    QTest::keySequence(editor.ListBox_Modules, QKeySequence::Redo);
    EXPECT_EQ(translationBox(editor), QString(original).insert(middle, '?'));
    EXPECT_EQ(shown(editor), "Dialogs/Button_Help");
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    // The text with "?" in the middle is the one saved.
    EXPECT_TRUE(keyLines(path).contains("Button_Help=" + QString(original).insert(middle, '?')));
}

// A step through the history changes only what differs, and never half of a character that takes
// two code units (an emoji): the member who then deletes it with Backspace deletes it whole, and the
// file keeps no half of it.
TEST_F(LocalizeEditTest, UndoAndRedoKeepACharacterOfTwoCodeUnitsWhole) {
    // Two characters given as UTF-8 bytes; each takes two UTF-16 code units in a QString.
    const QString laugh = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x83");
    const QString original = "Bonjour " + laugh + " monde";
    const QString path = writeLanguageFile("French", {"Treva.net language file", "LanguageID: 1036", "",
                                                      "<<Dialogs>>", "Button_Help=" + original});
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Help");
    focusTranslation(editor);
    QPlainTextEdit* box = editor.TextBox_Translation;
    ASSERT_EQ(translationBox(editor), original);
    // The member selects the emoji and types another in its place.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    // Eight Right presses pass "Bonjour ", 8 code units, so the caret stands before the first of
    // the two-unit characters.
    for (int step = 0; step < 8; ++step)
        QTest::keyClick(box, Qt::Key_Right);
    // Shift+Right selects that character whole, both of its code units.
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    // Types the other character as key text without a key code, replacing the selection.
    QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, smile, Qt::NoModifier);
    ASSERT_EQ(translationBox(editor), "Bonjour " + smile + " monde");

    const QString smiled = "Bonjour " + smile + " monde";
    const QString deleted = "Bonjour  monde";
    // Redo gives back the new emoji, and Backspace after it deletes it whole.
    QTest::keySequence(box, QKeySequence::Undo);
    ASSERT_EQ(translationBox(editor), original);
    // Undo restores the first character with the caret at 10: 8 plus its 2 code units, right after
    // the changed text.
    EXPECT_EQ(box->textCursor().position(), 10);
    QTest::keySequence(box, QKeySequence::Redo);
    ASSERT_EQ(translationBox(editor), smiled);
    // Redo puts the new character back, the caret again at 10.
    EXPECT_EQ(box->textCursor().position(), 10);
    // Backspace at 10 removes both code units, leaving two spaces between the words.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(translationBox(editor), deleted);
    // Undo gives back the first emoji in place of the new one, and Backspace deletes it whole.
    QTest::keySequence(box, QKeySequence::Undo);
    ASSERT_EQ(translationBox(editor), smiled);
    QTest::keySequence(box, QKeySequence::Undo);
    ASSERT_EQ(translationBox(editor), original);
    EXPECT_EQ(box->textCursor().position(), 10);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(translationBox(editor), deleted);
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    // The file gets the text without either character and no half of one.
    EXPECT_TRUE(keyLines(path).contains("Button_Help=" + deleted));
}

// The wheel turned over the editor's language lists while the member works elsewhere (scrolling past
// them) chooses nothing: the reference stays, the file's language stays, and the automatic save
// writes nothing. With the focus in a list the wheel is his choice, as a click would be.
TEST_F(LocalizeEditTest, TheWheelOverALanguageListWithoutTheFocusChoosesNothing) {
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    const QString path = writeFrench();
    const QByteArray before = readFile(path);
    // The manager is built with the recording host and an empty second argument.
    LocalizeSelect manager(&host, {});
    manager.show();
    // The editor opened from this row is checked against the bytes of the French file written
    // above.
    manager.ListBox_Available->setCurrentRow(2);
    bool opened = false;
    // The manager's Edit runs the editor modally, so all the checking happens inside this callback
    // while the editor is open.
    ModalAnswer answer([&](QWidget* modal) {
        auto* editor = qobject_cast<LocalizeEdit*>(modal);
        ASSERT_NE(editor, nullptr) << modal->metaObject()->className();
        opened = true;
        // The guard clicks Cancel whenever the callback returns, an ASSERT's early return
        // included, so the modal editor always closes and Edit returns.
        const auto cancel = qScopeGuard([editor] { editor->CommandButton_Cancel->click(); });
        // The editor loads its file only when it has become active, hence the wait for a current
        // element.
        ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->ListBox_Elements->currentRow() >= 0; }, 3000));
        select(*editor, "Dialogs", "Button_Help");
        focusTranslation(*editor);
        for (QComboBox* list : {editor->ComboBox_TargetLang, editor->ComboBox_Source}) {
            SCOPED_TRACE(list->objectName().toStdString());
            const int chosen = list->currentIndex();
            ASSERT_GE(chosen, 0);
            ASSERT_GE(list->count(), 2);
            // Both directions, so a list at its first or last row still gets one turn that could
            // move it.
            for (const int notches : {-1, 1}) {
                TurnWheel(list, notches);
                EXPECT_EQ(list->currentIndex(), chosen) << notches;
                // The focus must stay in the translation box; a list taking the focus on a wheel
                // turn would fail here.
                EXPECT_EQ(QApplication::focusWidget(), editor->TextBox_Translation) << notches;
            }
        }
        // The wheel put nothing into the translation box either.
        EXPECT_EQ(translationBox(*editor), "");
        // Leaving the element saves automatically what changed, and nothing did.
        select(*editor, "Dialogs", "Button_OK");
        EXPECT_EQ(readFile(path), before);

        // The list the member is in takes the wheel.
        editor->ComboBox_Source->setFocus();
        const int chosen = editor->ComboBox_Source->currentIndex();
        // The direction depends on whether row 0 is current, so that a turn the list accepts has a
        // row to move to.
        TurnWheel(editor->ComboBox_Source, chosen > 0 ? 1 : -1);
        EXPECT_NE(editor->ComboBox_Source->currentIndex(), chosen);
        Grab(editor, "localize-edit-after-wheel");
    });
    // Edit opens the editor modally; the callback above runs inside it.
    manager.CommandButton_Edit->click();
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(opened);
}

// Leaving the translation box after a change saves it automatically, whatever the member's press
// lands on: a press on Close or Cancel that he releases beside the button closes nothing, and the
// change is saved as it is when he leaves the box for any other control.
TEST_F(LocalizeEditTest, APressOnCloseOrCancelReleasedBesideItSavesTheLeftBox) {
    EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", "True"));
    for (QPushButton* LocalizeEdit::*button :
         {&LocalizeEdit::CommandButton_Close, &LocalizeEdit::CommandButton_Cancel}) {
        const QString path = writeFrench();
        LocalizeEdit editor(&host);
        open(editor, path);
        ASSERT_TRUE(editor.isVisible());
        SCOPED_TRACE((editor.*button)->objectName().toStdString());
        select(editor, "Dialogs", "Button_Info");
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "Infos");
        // The press takes the focus from the translation box, and the release 10 pixels above and
        // left of the button's corner lies outside it, so no click happens.
        QTest::mousePress(editor.*button, Qt::LeftButton);
        QTest::mouseRelease(editor.*button, Qt::LeftButton, {}, QPoint(-10, -10));
        // Waits up to two seconds for the automatic save triggered by leaving the box.
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyLines(path).contains("Button_Info=Infos"); }, 2000));
        EXPECT_TRUE(editor.isVisible());
        // Typed again, the box left again is saved again.
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "!");
        editor.ListBox_Elements->setFocus();
        EXPECT_TRUE(keyLines(path).contains("Button_Info=Infos!"));
    }
}

TEST_F(LocalizeEditTest, HeaderCancelMarksNothingAndAnEditedHeaderIsWrittenWithItsId) {
    const QString path = writeFrench();
    const QByteArray before = readFile(path);
    QString seenCaption, seenLabel, seenText;
    QString answer;
    // The header viewer given to the editor: it records the caption, label and text the editor
    // passes, and returns the text unchanged while answer is null, answer itself otherwise.
    LocalizeEdit editor(&host, [&](const QString& caption, const QString& label, const QString& text) {
        seenCaption = caption;
        seenLabel = label;
        seenText = text;
        return answer.isNull() ? text : answer;
    });
    open(editor, path);
    // The Header button calls the viewer with the current header.
    QTest::mouseClick(editor.CommandButton_Header, Qt::LeftButton);
    EXPECT_EQ(seenCaption, "Edit language file: \"French.lng\" - Header");
    EXPECT_EQ(seenLabel, "Header");
    EXPECT_EQ(seenText, editor.Header);
    // A header returned unchanged marks nothing, so Save and close leaves the file's bytes as they
    // were.
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(readFile(path), before);

    // The viewer hands lines back with LF only; the file keeps CR LF and the id line.
    answer = "Treva.net language file\nLanguageID: 1036\nTranslator: Someone else\nNotes: checked";
    LocalizeEdit again(&host, [&](const QString&, const QString&, const QString&) { return answer; });
    open(again, path);
    QTest::mouseClick(again.CommandButton_Header, Qt::LeftButton);
    QTest::mouseClick(again.CommandButton_Close, Qt::LeftButton);
    // The file gets the new header lines with CR LF, followed by two blank lines before the first
    // group.
    EXPECT_TRUE(fromUtf16le(readFile(path))
                    .startsWith("Treva.net language file\r\nLanguageID: 1036\r\nTranslator: Someone else\r\n"
                                "Notes: checked\r\n\r\n\r\n<<"));
}

// The file's name is a field of the window's caption and of the header viewer's: a line break in it
// writes no line of its own, the quote after it reads as ever, and its "[*]" is shown as written.
TEST_F(LocalizeEditTest, TheFilesNameIsAFieldOfTheCaptions) {
    // Each field supplies a text used as the file's name, and a kind for the trace.
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const QString path =
            writeLanguageFile(field.text, {"LanguageID: 1036", "", "<<Dialogs>>", "Button_Close=Quokka"});
        QString caption;
        LocalizeEdit editor(&host, [&](const QString& given, const QString&, const QString& text) {
            caption = given;
            return text;
        });
        open(editor, path);
        ASSERT_NE(editor.windowHandle(), nullptr);
        // The native window's title is read, because Qt turns a "[*]" in windowTitle into the
        // modified mark; a literal "[*]" must reach it as text.
        const QString title = editor.windowHandle()->title();
        EXPECT_TRUE(OneLine(title)) << title.toStdString();
        EXPECT_TRUE(Visible(title).startsWith("Edit language file: \"Ab")) << title.toStdString();
        EXPECT_TRUE(ReadsOnPast(title, title.size() - 1, QFont()));
        // Only names holding "[*]" get this check.
        if (field.text.contains("[*]")) {
            EXPECT_TRUE(title.contains("Ab [*] cd.lng")) << title.toStdString();
        }
        // The Header button runs the viewer, which records the caption it is given.
        QTest::mouseClick(editor.CommandButton_Header, Qt::LeftButton);
        EXPECT_TRUE(OneLine(caption)) << caption.toStdString();
        const qsizetype header = caption.indexOf("\" - Header");
        ASSERT_GT(header, 0) << caption.toStdString();
        EXPECT_TRUE(ReadsOnPast(caption, header, QFont()));
        // Closes the editor before the next name is tried.
        QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    }
}

TEST_F(LocalizeEditTest, WithoutAViewerTheHeaderCannotBeEdited) {
    // Built without a viewer function, so the Header button stays disabled.
    LocalizeEdit editor(&host);
    EXPECT_FALSE(editor.CommandButton_Header->isEnabled());
}

TEST_F(LocalizeEditTest, ANewTargetLanguageRewritesTheLanguageIdLine) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // The row of German in the target list, for the built-in English interface.
    const int german = Language::SelectListLanguageByLCID(0, 0x07, editor.ComboBox_TargetLang);
    ASSERT_GT(german, 0);
    // Set by the program first (which marks nothing), then chosen by the user.
    editor.ComboBox_TargetLang->setCurrentIndex(german - 1);
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.ComboBox_TargetLang->setFocus();
    // Down, pressed with the focus in the list, moves from the row above to German.
    QTest::keyClick(editor.ComboBox_TargetLang, Qt::Key_Down);
    ASSERT_EQ(editor.ComboBox_TargetLang->currentIndex(), german);
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    // The id line is replaced with 7, German's primary language alone, in place of 1036.
    EXPECT_TRUE(fromUtf16le(readFile(path)).startsWith("Treva.net language file\r\nLanguageID: 7\r\n"));
}

// The names of the languages are the interface's language file's: a name of a megabyte, or a letter
// with 40,000 accents, shows a line of it in the editor's language lists, and the row the member
// chooses is the language of its place in the list, whatever the row shows.
TEST_F(LocalizeEditTest, ALanguageNameOfALanguageFileShowsALineAndChoosesItsLanguage) {
    // The first name is 131,072 "Deutsch " pieces with the last space trimmed, 1,048,575
    // characters; the second is one letter followed by 40,000 combining accents.
    for (const QString& name :
         {QString("Deutsch ").repeated(128 * 1024).trimmed(), "a" + QString(40000, QChar(0x0301))}) {
        SCOPED_TRACE(name.size());
        writeLanguageFile("Spanish",
                          {"Treva.net language file", "LanguageID: 3082", "<<Languages>>", "German=" + name});
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Spanish"));
        // A start of the program, which reads the language file anew.
        TextElements::ResetState();
        TextElements::SetCurrentMenuLanguage(2);
        // Refills the language names from the language file just read.
        Language::FillLanguageTable(0, 2, true);
        const QString path = writeFrench();
        LocalizeEdit editor(&host);
        open(editor, path);
        // German's row in the list, filled for interface language 2.
        const int german = Language::SelectListLanguageByLCID(2, 0x07, editor.ComboBox_TargetLang);
        ASSERT_GT(german, 0);
        // ShownText::Line gives what one list row shows of the name; both lists show the same.
        EXPECT_TRUE(editor.ComboBox_TargetLang->itemText(german) == ShownText::Line(name));
        EXPECT_TRUE(editor.ComboBox_SourceLang->itemText(german) == ShownText::Line(name));
        // The same sequence as the test above: set by the program first, then chosen by Down,
        // whatever the row shows.
        editor.ComboBox_TargetLang->setCurrentIndex(german - 1);
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.ComboBox_TargetLang->setFocus();
        QTest::keyClick(editor.ComboBox_TargetLang, Qt::Key_Down);
        ASSERT_EQ(editor.ComboBox_TargetLang->currentIndex(), german);
        // The name's size picks the picture's name: only the first name is over 100,000
        // characters.
        Grab(&editor, name.size() > 100000 ? "localize-language-megabyte" : "localize-language-accents");
        QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
        EXPECT_TRUE(fromUtf16le(readFile(path)).startsWith("Treva.net language file\r\nLanguageID: 7\r\n"));
    }
}

TEST_F(LocalizeEditTest, TypingStoresAtOnceWithLineBreaksAsParagraphMarks) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Select");
    const int element = shownNumber(editor);
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "a");
    // Each keystroke is stored for the element at once, with no need to leave the box.
    EXPECT_EQ(editor.TransferTranslation(element), "a");
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Return);
    QTest::keyClicks(editor.TextBox_Translation, "b");
    // Return is stored as the paragraph mark "{p}".
    EXPECT_EQ(editor.TransferTranslation(element), "a{p}b");
    // The source is the built-in English text of the key.
    EXPECT_EQ(editor.TransferSource(element), "Select");
    EXPECT_EQ(editor.TransferElement(element), "");
}

// Tab moves on from each of the editor's boxes, as from every other box of the program, and Shift+Tab
// back; the translation takes no tab character.
TEST_F(LocalizeEditTest, TabInTheBoxesMovesOn) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Select");
    const int element = shownNumber(editor);
    focusTranslation(editor);
    QTest::keyClicks(editor.TextBox_Translation, "a");
    // The translation, the reference and the report box, in that order.
    for (QPlainTextEdit* box :
         {editor.TextBox_Translation, editor.TextBox_Source, editor.TextBox_QualityCheck}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Page 0 is made current each time, so every box is visible and can take the focus.
        editor.MultiPage1->setCurrentIndex(0);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        // Shift+Tab is sent to whatever took the focus after Tab, and must bring it back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(box->hasFocus());
    }
    // Tab inserted no tab character: the box and the stored text still hold "a".
    EXPECT_EQ(translationBox(editor), "a");
    EXPECT_EQ(editor.TransferTranslation(element), "a");
}

TEST_F(LocalizeEditTest, AnUntranslatedRepetitionShowsTheEarlierTranslation) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // This key has no translation in the French file; its source "Delete" is the source of
    // Dialogs/Button_Delete too, whose translation "Quokka Zyzzyva" is shown.
    select(editor, "Dialog_MorvTreva", "Button_Delete");
    EXPECT_EQ(editor.TextBox_Source->toPlainText(), "Delete");
    EXPECT_EQ(translationBox(editor), "Quokka Zyzzyva");
    // Taken over without a change: "Save and close" writes nothing.
    const QByteArray before = readFile(path);
    // The text taken over is no change, so Save and close leaves the file's bytes as they were.
    QTest::mouseClick(editor.CommandButton_Close, Qt::LeftButton);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(LocalizeEditTest, TheReportFollowsTheTranslationBox) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Select");
    // An empty translation reports "No text".
    EXPECT_EQ(editor.TextBox_QualityCheck->toPlainText(), "No text\n\n");
    // Page 1 is current before typing, so the check below sees the page turned back to 0.
    editor.MultiPage1->setCurrentIndex(1);
    focusTranslation(editor);
    // The variable {v1} in the translation is reported for checking, and the report's page is
    // brought to the front.
    QTest::keyClicks(editor.TextBox_Translation, "Choisir {v1}");
    EXPECT_EQ(editor.TextBox_QualityCheck->toPlainText(), "Check these Variables: {v1}\n\n");
    EXPECT_EQ(editor.MultiPage1->currentIndex(), 0);
    // The element counts as one to be edited while the report finds something.
    EXPECT_TRUE(editor.EditChecking(shownNumber(editor)));
    // Five Backspaces remove " {v1}", five characters, leaving "Choisir".
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace);
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace);
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace);
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace);
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace);
    EXPECT_EQ(translationBox(editor), "Choisir");
    EXPECT_EQ(editor.TextBox_QualityCheck->toPlainText(), "OK");
    EXPECT_FALSE(editor.EditChecking(shownNumber(editor)));
    // An empty translation reports without turning the page.
    editor.MultiPage1->setCurrentIndex(1);
    // Deleting the translation reports "No text" again but, unlike typing, leaves page 1 in front.
    editor.DeleteTranslation();
    EXPECT_EQ(editor.TextBox_QualityCheck->toPlainText(), "No text\n\n");
    EXPECT_EQ(editor.MultiPage1->currentIndex(), 1);
    EXPECT_TRUE(editor.EditChecking(shownNumber(editor)));
}

// A reference longer than its box shows: "Copy" takes it whole, as it is stored, and the report
// judges the stored texts, as the search for the next element to edit does.
TEST_F(LocalizeEditTest, CopyingAReferenceLongerThanItsBoxShowsTakesItWhole) {
    // About twice ShownText::Bound characters: 10 per repetition, less the trimmed last space.
    const QString reference = QString("Abbrechen ").repeated(ShownText::Bound / 5).trimmed();
    writeLanguageFile("Spanish", {"Treva.net language file", "LanguageID: 3082", "<<Dialogs>>",
                                  "Button_Cancel=" + reference});
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // Index 2 is the Spanish file, which holds the long reference.
    editor.ComboBox_Source->setCurrentIndex(2);
    select(editor, "Dialogs", "Button_Cancel");
    // The reference box shows less than the whole text.
    ASSERT_LT(editor.TextBox_Source->toPlainText().size(), reference.size());
    // The toolbar command is run by its name.
    editor.Toolbar1_ButtonClick("Copy");
    const int k = shownNumber(editor);
    // The stored translation is the whole reference, not the part the box shows.
    EXPECT_TRUE(editor.TransferTranslation(k) == reference) << editor.TransferTranslation(k).size();
    // The report compares stored texts, so the copy, equal to its source, is OK.
    EXPECT_EQ(editor.TextBox_QualityCheck->toPlainText(), "OK");
    EXPECT_FALSE(editor.EditChecking(k));
}

// Showing a translation longer than a box shows, at opening and moving over it, is no edit:
// Cancel asks nothing, and with automatic saving the file stays as it was.
TEST_F(LocalizeEditTest, ShowingALongTranslationIsNoEdit) {
    TextTable table;
    TextElements::NewTextElementTable(table);
    const TextGroup& first = table.Groups.first();
    // 11 characters per repetition, Bound / 10 + 5 repetitions, less the trimmed space: longer
    // than Bound.
    const QString longText = QString("Traduction ").repeated(ShownText::Bound / 10 + 5).trimmed();
    // The first two keys of the first group get the long text, so moving down and up shows it
    // twice more.
    const QStringList lines = {"Treva.net language file", "LanguageID: 1036", "<<" + first.Name + ">>",
                               table.Elements.at(first.FirstIndex).Key + "=" + longText,
                               table.Elements.at(first.FirstIndex + 1).Key + "=" + longText};
    // Both settings: without automatic saving Cancel would ask about a change, and with it Cancel
    // would write.
    for (const bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave);
        EXPECT_TRUE(Variables::SaveSetting("General", "AutoSaveLocalize", autoSave ? "True" : "False"));
        const QString path = writeLanguageFile("French", lines);
        const QByteArray before = readFile(path);
        LocalizeEdit editor(&host);
        open(editor, path);
        ASSERT_EQ(editor.ListBox_Elements->currentRow(), 0);
        EXPECT_TRUE(translationBox(editor) == longText) << translationBox(editor).size();
        editor.ListBox_Elements->setFocus();
        // Down shows the second long translation and Up the first again.
        QTest::keyClick(editor.ListBox_Elements, Qt::Key_Down);
        QTest::keyClick(editor.ListBox_Elements, Qt::Key_Up);
        QCoreApplication::processEvents();
        // A Yes would save if a question appeared; none must.
        ModalAnswer question(QMessageBox::Yes);
        QTest::mouseClick(editor.CommandButton_Cancel, Qt::LeftButton);
        QTest::qWait(30);
        EXPECT_FALSE(question.answered());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(readFile(path) == before);
    }
}

TEST_F(LocalizeEditTest, WithTheWordsCheckOffItsLimitsAreDisabledFromTheStart) {
    // Stored before the editor is built, so it applies from construction.
    EXPECT_TRUE(Variables::SaveSetting("General", "NoOfWordWarningLocalize", "False"));
    LocalizeEdit editor(&host);
    EXPECT_FALSE(editor.CheckBox_CheckNoOfWords->isChecked());
    EXPECT_FALSE(editor.TextBox_UpperTolMargin->isEnabled());
    EXPECT_FALSE(editor.CheckBox_LowerTolMargin->isEnabled());
    // Turning the check on enables its limit controls.
    editor.CheckBox_CheckNoOfWords->setChecked(true);
    EXPECT_TRUE(editor.TextBox_UpperTolMargin->isEnabled());
    EXPECT_TRUE(editor.Label_PercentLower->isEnabled());
}

TEST_F(LocalizeEditTest, ToleranceLimitsAreCorrectedWhenTheUserLeavesThem) {
    struct Case {
        const char* box;
        const char* typed;
        const char* expected;
        bool message;
    };
    // Upper limits are brought into 101 to 500 without a message, and text that is no number gives
    // 150 with a message; for the lower limit 120 becomes 99, and text gives 50 with a message.
    const std::vector<Case> cases = {
        {"TextBox_UpperTolMargin", "50", "101", false}, {"TextBox_UpperTolMargin", "600", "500", false},
        {"TextBox_UpperTolMargin", "abc", "150", true}, {"TextBox_UpperTolMargin", "300", "300", false},
        {"TextBox_LowerTolMargin", "120", "99", false}, {"TextBox_LowerTolMargin", "abc", "50", true},
    };
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // Page 1 holds the limit boxes.
    editor.MultiPage1->setCurrentIndex(1);
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    for (const Case& c : cases) {
        // A message box took the activation away.
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        auto* box = editor.findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // Selecting all first makes the typed text replace the old value.
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        // Built before the focus change, because the correction message is modal.
        ModalAnswer answer(QMessageBox::Ok);
        // Leaving the box triggers the check and correction.
        editor.CheckBox_CheckNoOfNumbers->setFocus();
        EXPECT_EQ(box->text(), c.expected) << c.box << " " << c.typed;
        EXPECT_EQ(answer.answered(), c.message) << c.box << " " << c.typed;
        if (c.message) {
            EXPECT_TRUE(answer.text().startsWith("The value entered is not valid."));
        }
    }
}

TEST_F(LocalizeEditTest, KeysMoveThroughTheElements) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int startModule;
        int startElement; // -1: the module's last element
        int module;       // -1: the last module
        int element;      // -1: the module's last element
    };
    // -1 as a start or an expected position means the last module, or the module's last element.
    const std::vector<Case> cases = {
        {"next element", Qt::Key_Down, Qt::AltModifier, 0, 0, 0, 1},
        {"next module at a module's end", Qt::Key_Down, Qt::AltModifier, 0, -1, 1, 0},
        {"nothing past the last element", Qt::Key_Down, Qt::AltModifier, -1, -1, -1, -1},
        {"previous module's last element", Qt::Key_Up, Qt::AltModifier, 1, 0, 0, -1},
        {"nothing before the first element", Qt::Key_Up, Qt::AltModifier, 0, 0, 0, 0},
        {"the key beside the left Shift", Qt::Key_Less, Qt::AltModifier, 0, 0, 0, 1},
        {"the same key with Shift", Qt::Key_Greater, Qt::AltModifier | Qt::ShiftModifier, 0, 1, 0, 0},
        {"next element to be edited", Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier, 0, 0, 0, 2},
        {"previous element to be edited wraps", Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, 0, 2, -1,
         -1},
        {"Alt+Page Down does nothing", Qt::Key_PageDown, Qt::AltModifier, 0, 0, 0, 0},
    };
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // The last module's row, standing for -1 in the cases.
    const int lastModule = editor.ListBox_Modules->count() - 1;
    for (const Case& c : cases) {
        editor.ListBox_Modules->setCurrentRow(c.startModule < 0 ? lastModule : c.startModule);
        // The element list is read after the module change, so -1 names that module's last row.
        editor.ListBox_Elements->setCurrentRow(c.startElement < 0 ? editor.ListBox_Elements->count() - 1
                                                                  : c.startElement);
        focusTranslation(editor);
        const QString text = translationBox(editor);
        // No case may show a message; answering with OK keeps the test from blocking if one does.
        ModalAnswer unexpected(QMessageBox::Ok);
        QTest::keyClick(editor.TextBox_Translation, c.key, c.modifiers);
        EXPECT_FALSE(unexpected.answered()) << c.name;
        EXPECT_EQ(editor.ListBox_Modules->currentRow(), c.module < 0 ? lastModule : c.module) << c.name;
        EXPECT_EQ(editor.ListBox_Elements->currentRow(),
                  c.element < 0 ? editor.ListBox_Elements->count() - 1 : c.element)
            << c.name;
        // Compares the raw case fields, so a -1 case counts as staying put only when both
        // positions are -1.
        if (c.module == c.startModule && c.element == c.startElement) {
            EXPECT_EQ(translationBox(editor), text) << c.name << ": the key also edited the box";
        }
    }
}

TEST_F(LocalizeEditTest, GoingToTheLastElementTwiceReturns) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Help");
    select(editor, "Dialogs", "Options");
    focusTranslation(editor);
    // Alt+Home goes back to the element shown before the current one.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(shown(editor), "Dialogs/Button_Help");
    // Pressed again, it returns to the element just left.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(shown(editor), "Dialogs/Options");
    // Across modules: a module's first element is shown on the way.
    select(editor, "MsgBoxTitles", "Error");
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(shown(editor), "MsgBoxTitles/Info");
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(shown(editor), "MsgBoxTitles/Error");
}

TEST_F(LocalizeEditTest, SaveAndCloseKeys) {
    // Alt+End and Ctrl+Alt+Shift+Z both mean Save and close.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_End, Qt::AltModifier},
        {Qt::Key_Z, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        const QString path = writeFrench();
        LocalizeEdit editor(&host);
        open(editor, path);
        select(editor, "Dialogs", "Button_Help");
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "Aide");
        QTest::keyClick(editor.TextBox_Translation, key, modifiers);
        // Closed and accepted, with the typed translation written.
        EXPECT_FALSE(editor.isVisible()) << key;
        EXPECT_EQ(editor.result(), QDialog::Accepted) << key;
        EXPECT_TRUE(keyLines(path).contains("Button_Help=Aide")) << key;
    }
}

// "Save and close" pressed by its keys while a limit is being typed: the limit is checked before
// it is stored, as leaving its box checks it.
TEST_F(LocalizeEditTest, SaveAndCloseKeysStoreOnlyCheckedLimits) {
    const struct {
        const char* box;
        const char* typed;
        const char* setting;
        const char* stored;
    } cases[] = {
        {"TextBox_UpperTolMargin", "600", "UpperLimitLocalize", "500"},
        {"TextBox_LowerTolMargin", "120", "LowerLimitLocalize", "99"},
    };
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_End, Qt::AltModifier},
        {Qt::Key_Z, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        for (const auto& [key, modifiers] : keys) {
            const QString path = writeFrench();
            LocalizeEdit editor(&host);
            open(editor, path);
            editor.MultiPage1->setCurrentIndex(1);
            editor.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
            auto* box = editor.findChild<QLineEdit*>(c.box);
            ASSERT_NE(box, nullptr);
            box->setFocus();
            box->selectAll();
            // The limit is typed but its box not yet left.
            QTest::keyClicks(box, c.typed);
            ModalAnswer unexpected(QMessageBox::Ok);
            // The key is pressed inside the limit box: the limit is corrected and stored without a
            // message, and the editor closes.
            QTest::keyClick(box, key, modifiers);
            EXPECT_FALSE(unexpected.answered()) << c.box << " " << key;
            EXPECT_FALSE(editor.isVisible()) << c.box << " " << key;
            EXPECT_EQ(setting(c.setting), c.stored) << c.box << " " << key;
        }
    }
}

TEST_F(LocalizeEditTest, EditingKeysWorkOnTheBoxAndTheTable) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Select");
    const int element = shownNumber(editor);
    focusTranslation(editor);

    // Alt+Shift+C is no command, so the untranslated element stays empty.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(translationBox(editor), "");
    EXPECT_EQ(editor.TransferTranslation(element), "");

    // Alt+C copies the source text into the translation.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(translationBox(editor), "Select");
    EXPECT_EQ(editor.TransferTranslation(element), "Select");
    // A translation is never overwritten by the copy.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(translationBox(editor), "Select");

    select(editor, "Dialogs", "Button_Close");
    const int close = shownNumber(editor);
    focusTranslation(editor);
    // Alt+Shift+Delete deletes the translation.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Delete, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(translationBox(editor), "");
    EXPECT_EQ(editor.TransferTranslation(close), "");
    // Ctrl+Alt+Shift+Backspace undoes the deletion.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_Backspace,
                    Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(translationBox(editor), "Quokka");
    EXPECT_EQ(editor.TransferTranslation(close), "Quokka");
    // Redo goes forward again; the toolbar reaches the same commands.
    editor.Redo();
    EXPECT_EQ(translationBox(editor), "");
    // The toolbar's Undo brings the text back once more.
    editor.Toolbar1->findChild<QToolButton*>("Undo")->click();
    EXPECT_EQ(translationBox(editor), "Quokka");
}

// The translation box and the commands that change it work on the element the user clicked or
// moved to. Once a Ctrl+click took the element's choice away, the element stays shown and nothing
// changes it: the box takes no typing, the editing buttons are off and the editing keys do
// nothing. A module whose choice was taken away lists no elements.
TEST_F(LocalizeEditTest, OnlyTheElementChosenIsChanged) {
    const QString path = writeFrench();
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        LocalizeEdit editor(&host);
        open(editor, path);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QListWidget* modules = editor.ListBox_Modules;
        QListWidget* elements = editor.ListBox_Elements;
        // Lists what can still change the element: "box" for a writable translation box, then
        // every enabled editing button; empty means nothing.
        const auto editable = [&] {
            QStringList on;
            if (!editor.TextBox_Translation->isReadOnly())
                on << "box";
            for (const char* command : {"Copy", "Delete", "Undo", "Redo"})
                if (editor.Toolbar1->findChild<QToolButton*>(command)->isEnabled())
                    on << command;
            return on.join(' ').toStdString();
        };
        // Alt+Shift+Delete, the delete key, pressed in the element list.
        const auto deleteKey = [&] {
            PressInList(elements, Qt::Key_Delete, Qt::AltModifier | Qt::ShiftModifier);
        };

        ClickListRow(modules, modules->row(modules->findItems("Dialogs", Qt::MatchExactly).value(0)));
        ClickListRow(elements, elements->row(elements->findItems("Button_Close", Qt::MatchExactly).value(0)));
        const int close = shownNumber(editor);
        EXPECT_EQ(translationBox(editor), "Quokka");
        EXPECT_EQ(editable(), "box Copy Delete Undo Redo");

        // Ctrl+click on the current row takes its choice away while the element stays shown.
        ClickListRow(elements, elements->currentRow(), Qt::ControlModifier);
        EXPECT_EQ(translationBox(editor), "Quokka");
        EXPECT_EQ(editable(), "");
        Grab(&editor, "language-editor-element-unchosen");
        // The delete key, the Delete button and typing are all tried; none may change the element.
        deleteKey();
        editor.Toolbar1->findChild<QToolButton*>("Delete")->click();
        focusTranslation(editor);
        QTest::keyClicks(editor.TextBox_Translation, "x");
        EXPECT_EQ(editor.TransferTranslation(close), "Quokka");
        EXPECT_EQ(translationBox(editor), "Quokka");

        // Up chooses the row above, which gives back the choice and the editing commands.
        PressInList(elements, Qt::Key_Up);
        const int above = shownNumber(editor);
        // The row above in the same group is the table's element just before.
        ASSERT_EQ(above, close - 1);
        EXPECT_EQ(editable(), "box Copy Delete Undo Redo");
        editor.Toolbar1->findChild<QToolButton*>("Copy")->click();
        // Copy sets the translation to the element's source text.
        EXPECT_EQ(editor.TransferTranslation(above), editor.TransferSource(above));
        deleteKey();
        EXPECT_EQ(editor.TransferTranslation(above), "");
        // Nothing done above reached Button_Close.
        EXPECT_EQ(editor.TransferTranslation(close), "Quokka");

        // Ctrl+click on the current module takes its choice away and empties the element list.
        ClickListRow(modules, modules->currentRow(), Qt::ControlModifier);
        EXPECT_EQ(elements->count(), 0);
        EXPECT_EQ(editable(), "");
        Grab(&editor, "language-editor-module-unchosen");
        // Ctrl+click again chooses the module once more, with its first element current.
        ClickListRow(modules, modules->currentRow(), Qt::ControlModifier);
        EXPECT_EQ(elements->currentRow(), 0);
        EXPECT_EQ(editable(), "box Copy Delete Undo Redo");
    }
}

TEST_F(LocalizeEditTest, ToolbarButtonsCarryTheirKeysPicturesAndTooltips) {
    LocalizeEdit editor(&host);
    // Ten toolbar buttons, found by object name, each with a picture.
    const QStringList keys = {"Go down", "Go up",  "Go down fast", "Go up fast", "Go to last",
                              "Copy",    "Delete", "Undo",         "Redo",       "Search"};
    for (const QString& key : keys) {
        auto* button = editor.Toolbar1->findChild<QToolButton*>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        EXPECT_FALSE(button->icon().isNull()) << key.toStdString();
    }
    EXPECT_EQ(editor.Toolbar1->findChild<QToolButton*>("Go down fast")->toolTip(),
              "Go to next element to be edited (Alt+Shift+Down)");
    EXPECT_EQ(editor.Toolbar1->findChild<QToolButton*>("Undo")->toolTip(), "Undo (Ctrl+Z)");
    int separators = 0;
    for (QAction* action : editor.Toolbar1->actions())
        separators += action->isSeparator() ? 1 : 0;
    // The toolbar's actions include seven separators.
    EXPECT_EQ(separators, 7);
}

TEST_F(LocalizeEditTest, TheToolbarTooltipsNameOnlyKeysThatWork) {
    struct Case {
        int language;
        const char* button;
        const char* tooltip;
    };
    for (const Case& c :
         {Case{0, "Copy", "Copy source text (Alt+C)"}, Case{0, "Redo", "Redo"},
          Case{1, "Copy", "Ausgangstext kopieren (Alt+C)"}, Case{1, "Redo", "Wiederherstellen"}}) {
        TextElements::SetCurrentMenuLanguage(c.language);
        LocalizeEdit editor(&host);
        EXPECT_EQ(editor.Toolbar1->findChild<QToolButton*>(c.button)->toolTip(), c.tooltip)
            << c.button << " in language " << c.language;
    }
    // Back to English for the rest of the test.
    TextElements::SetCurrentMenuLanguage(0);

    // The key the copy names copies the source text; Alt+Shift+C does nothing.
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Select");
    focusTranslation(editor);
    const QString tooltip = editor.Toolbar1->findChild<QToolButton*>("Copy")->toolTip();
    // The key is taken from the tooltip: "Copy source text (Alt+C)" gives "Alt+C)" after the "(",
    // and "Alt+C" without its last character.
    const QKeySequence named(tooltip.section('(', 1).chopped(1), QKeySequence::PortableText);
    // The tooltip must name one key combination.
    ASSERT_EQ(named.count(), 1) << tooltip.toStdString();
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(translationBox(editor), "");
    // Pressing the combination the tooltip names copies the source.
    QTest::keyClick(editor.TextBox_Translation, named[0].key(), named[0].keyboardModifiers());
    EXPECT_EQ(translationBox(editor), "Select");
}

TEST_F(LocalizeEditTest, ToolbarTooltipsFromALanguageFileShowAsWrittenNotAsMarkup) {
    // A text full of markup, put into the language file as the tooltip of a toolbar button.
    const QString hostile =
        "<img src=\"file:///etc/hostname\"><b>Next</b> <a href=\"https://evil.example/\">x</a>";
    writeLanguageFile("Hostile", {"Treva.net language file", "LanguageID: 1036", "",
                                  "<<Dialog_LocalizeEdit>>", "GoToTU=" + hostile});
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Hostile"));
    // Language 2 makes the interface read its texts from the file named above.
    TextElements::SetCurrentMenuLanguage(2);
    LocalizeEdit editor(&host);
    const QString tip = editor.Toolbar1->findChild<QToolButton*>("Go down fast")->toolTip();
    // The tooltip is rich text, so its markup reaches it escaped.
    ASSERT_TRUE(Qt::mightBeRichText(tip));
    QTextDocument shown;
    shown.setHtml(tip);
    // Rendered, the tooltip gives back the exact text, its tags shown as letters.
    EXPECT_EQ(shown.toPlainText(), hostile);
    // The status line shows the text as it is anyway.
    EXPECT_EQ(editor.Toolbar1->findChild<QAction*>("Go down fast")->statusTip(), hostile);
}

TEST_F(LocalizeEditTest, ThePictureStoreHoldsOnePictureForEachOfItsKeys) {
    const QStringList& keys = Icons::Keys();
    // 23 keys, none repeated.
    EXPECT_EQ(keys.size(), 23);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (const QString& key : keys)
        EXPECT_FALSE(Icons::Picture(key).pixmap(16, 16).toImage().isNull()) << key.toStdString();
    // A key the store does not hold gives an empty picture.
    EXPECT_TRUE(Icons::Picture("NoSuchCommand").isNull());
    // Pictures differ from each other: a key never falls back to another's picture.
    EXPECT_NE(Icons::Picture("OpenTU").pixmap(16, 16).toImage(),
              Icons::Picture("OpenTUup").pixmap(16, 16).toImage());
}

TEST_F(LocalizeEditTest, CopyNextCopiesIntoTheNextElement) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_OK");
    // Copy next moves to the next element, Button_Cancel, and copies its source "Cancel" into it.
    editor.Toolbar1_ButtonClick("Copy next");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Cancel");
    EXPECT_EQ(translationBox(editor), "Cancel");
    // Go up returns to the element the copy started from.
    editor.Toolbar1_ButtonClick("Go up");
    EXPECT_EQ(shown(editor), "Dialogs/Button_OK");
}

TEST_F(LocalizeEditTest, InfoCountsModulesElementsAndWords) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    ModalAnswer answer(QMessageBox::Ok);
    // Info shows a modal message, answered with OK.
    QTest::mouseClick(editor.CommandButton_Info, Qt::LeftButton);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Information");
    // The translation count is 3 + 3 + 1 + 2 = 9: only the first Caption counts, and the unknown
    // texts count for nothing.
    EXPECT_TRUE(answer.text().startsWith(QString("Number of modules: %1\n\nNumber of text elements: %2\n\n\n"
                                                 "Number of words in source text: ")
                                             .arg(editor.ListBox_Modules->count())
                                             .arg(builtInKeyCount())));
    // "Treva.NET premier", "Treva.NET - Options" (three words each), "Quokka", "Quokka Zyzzyva".
    EXPECT_TRUE(answer.text().endsWith("\n\nNumber of words in translation: 9"))
        << answer.text().toStdString();
}

TEST_F(LocalizeEditTest, F1OpensTheEditorsHelpTopic) {
    // The recorder is given the program folder and collects the help contexts opened.
    HelpTopicRecorder help(programDir());
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    focusTranslation(editor);
    // F1 with the focus in the translation box opens help context 170.
    QTest::keyClick(editor.TextBox_Translation, Qt::Key_F1);
    EXPECT_EQ(help.contexts, QList<int>{170});
}

// ---- Searching ----

class LocalizeEditSearchTest : public LocalizeEditTest {
protected:
    // Runs a search through the find dialog (Ctrl+F); returns the text of the message the
    // search showed, empty when none.
    static QString find(LocalizeEdit& editor, int page, const QString& text,
                        const QString& translationText = {}) {
        // The text of the message the search showed, if any.
        QString message;
        // Runs while the find dialog is modal: picks the simple page (0) or the advanced one (1),
        // fills the search fields and presses OK.
        ModalAnswer dialogAnswer([&](QWidget* modal) {
            auto* dialog = qobject_cast<SearchText*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no find dialog";
                ModalAnswer::pressKey(modal, Qt::Key_Escape);
                return;
            }
            // Lets the dialog finish showing before its fields are set.
            QCoreApplication::processEvents();
            dialog->MultiPage1->setCurrentIndex(page);
            (page == 0 ? dialog->TextBox_TextSearched : dialog->TextBox_TextSearched1)->setText(text);
            // The translation field, used by the advanced search; empty for a simple one.
            dialog->TextBox_TextSearched2->setText(translationText);
            // Answers the search's own message box, if it shows one, and keeps its text.
            ModalAnswer box(QMessageBox::Ok);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
            if (box.answered())
                message = box.text();
        });
        focusTranslation(editor);
        // Ctrl+F opens the find dialog modally.
        QTest::keyClick(editor.TextBox_Translation, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(dialogAnswer.answered());
        return message;
    }
    // Presses a repeat key in the translation box and gives the message shown, empty when none.
    static QString repeat(LocalizeEdit& editor, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        ModalAnswer box(QMessageBox::Ok);
        focusTranslation(editor);
        QTest::keyClick(editor.TextBox_Translation, key, modifiers);
        return box.answered() ? box.text() : QString();
    }
};

TEST_F(LocalizeEditSearchTest, FindsForwardAndRepeatsWithTheRepeatKeys) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // Before any search the repeat key finds nothing and shows nothing.
    EXPECT_EQ(repeat(editor, Qt::Key_F4, Qt::ShiftModifier), "");
    EXPECT_EQ(shown(editor), "Dialog_Main/Caption");

    // The search ignores case here and finds Button_Close first.
    EXPECT_EQ(find(editor, 0, "quokka"), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Close");
    // Shift+F4 repeats the search forward, to Button_Delete.
    EXPECT_EQ(repeat(editor, Qt::Key_F4, Qt::ShiftModifier), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Delete");
    // Ctrl+Shift+F repeats it backward, to Button_Close again.
    EXPECT_EQ(repeat(editor, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Close");
}

TEST_F(LocalizeEditSearchTest, TheOnlyMatchIsTheElementShownAndNoMatchStays) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    select(editor, "Dialogs", "Button_Delete");
    // The only match is the element shown, which stays, with no message.
    EXPECT_EQ(find(editor, 0, "Zyzzyva"), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Delete");

    // No match: a message, and the element stays.
    EXPECT_EQ(find(editor, 0, "Xylophonist"), "No critical text element found.");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Delete");
}

TEST_F(LocalizeEditSearchTest, AdvancedSearchNeedsBothSides) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    // Both sides must match: Button_Close's translation "Quokka" lacks "Zyzzyva".
    EXPECT_EQ(find(editor, 1, "Close", "Zyzzyva"), "No critical text element found.");
    EXPECT_EQ(shown(editor), "Dialog_Main/Caption");
    // "Close" in the source and "Quokka" in the translation match Button_Close.
    EXPECT_EQ(find(editor, 1, "Close", "Quokka"), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Close");
    // An empty source field leaves only the translation to match, found in Button_Delete.
    EXPECT_EQ(find(editor, 1, "", "Zyzzyva"), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Delete");
    // The search mode is stored as the page used, 1 for the advanced search.
    EXPECT_EQ(setting("TextSearchModeLocalize"), "1");
}

TEST_F(LocalizeEditSearchTest, WholeWordsAndCaseComeFromTheDialog) {
    const QString path = writeFrench();
    LocalizeEdit editor(&host);
    open(editor, path);
    EXPECT_TRUE(Variables::SaveSetting("General", "TextSearchCaseSensitiveLocalize", "True"));
    // With case sensitivity stored, "quokka" no longer matches "Quokka".
    EXPECT_EQ(find(editor, 0, "quokka"), "No critical text element found.");
    EXPECT_TRUE(Variables::SaveSetting("General", "TextSearchCaseSensitiveLocalize", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "TextSearchWholeWordsOnlyLocalize", "True"));
    // With whole words only, "Quok" is no match, but "Quokka" is.
    EXPECT_EQ(find(editor, 0, "Quok"), "No critical text element found.");
    EXPECT_EQ(find(editor, 0, "Quokka"), "");
    EXPECT_EQ(shown(editor), "Dialogs/Button_Close");
}

} // namespace
