/*
 * Tests the add-in's options dialog, its shortcut editor, its help and its about box against a
 * simulated word processor that the fixture starts with the add-in loaded. Each test runs one of
 * the add-in's macros, answers the modal window that opens with a callback that clicks, types or
 * reads widgets, and then checks what reached the host (template key bindings, menu and toolbar
 * controls, template saves) and what reached the add-in's settings store. WordDialogsTest starts
 * the host for every test, and withOptions is the common way into the options dialog. WordHelpTest
 * adds a help viewer that only records the file, command and context of each call.
 */
#include "tests/Add-ins/Word/WordAddinFixture.h"

#include "Add-ins/Word/AddinTexts.h"
#include "Add-ins/Word/DOTOptions.h"
#include "Add-ins/Word/EditShortcut.h"
#include "Add-ins/Word/Info.h"
#include "Add-ins/Word/InterfaceWord.h"
#include "Add-ins/Word/ShortcutFunctions.h"
#include "Add-ins/Word/ShowMessages.h"
#include "common/ListChoice.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpSections.h"
#include "tests/support/ListClicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/WheelTurn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

#include <utility>

namespace {

using Keys = QList<std::pair<qint32, QString>>;

// Fixture for tests that need the host already running with the add-in, so each test begins with
// the default menu, toolbar and template bindings.
class WordDialogsTest : public WordAddinTest {
protected:
    void SetUp() override {
        WordAddinTest::SetUp();
        // This must come after the base SetUp, which registers the library and copies the template
        // that the host loads at start.
        startWord();
    }

    // Opens the options dialog through its macro and lets `act` work on it.
    void withOptions(const std::function<void(DOTOptions*)>& act) {
        // Records that the callback ran. Without it, a macro that opened no options dialog would
        // pass silently, because `act` and every check inside it would never run.
        bool seen = false;
        // The answer is set up before the macro runs because the dialog is modal: RunMacro returns
        // only after it closes, so the test can reach the open dialog only from inside this
        // callback.
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<DOTOptions*>(modal);
            ASSERT_TRUE(dialog);
            seen = true;
            act(dialog);
            // A test that only reads widgets leaves the dialog open, and reject closes it the way
            // Cancel does so that RunMacro can return. A dialog that OK or Cancel already closed
            // is not touched again.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The macro goes through the host, as a menu click or key would, so the dialog is opened
        // by the add-in's own code path.
        ASSERT_TRUE(host->RunMacro("ShowOptions"));
        // Fails the test when no DOTOptions window appeared at all, for example when the macro
        // showed some other window or nothing.
        ASSERT_TRUE(seen);
    }

    // The template's bindings as (key code, command) pairs, for comparison with expected lists.
    Keys templateKeys() const {
        Keys keys;
        // Only the part after the last dot of each command is kept, so a qualified command name
        // compares equal to its bare macro name, such as "StartHelp".
        for (const Word::KeyBinding& binding : host->TemplateKeyBindings(addinTemplate()))
            keys.append({binding.KeyCode, Variables::TextAfterLast(binding.Command, ".")});
        // Sorting by code and then by name makes the comparison independent of the order the host
        // lists bindings in, which is why the expected lists are written in ascending code order.
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The texts of one column, top-level rows in order; the tests rely on row 0 being the
    // activation, row 1 search selection and row 4 the about command.
    static QStringList column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
};

// The defaults after a fresh start: five commands, four of them with a key and the about command
// with none, shown as an empty text and an empty code.
TEST_F(WordDialogsTest, OptionsListEveryCommandWithItsShortcuts) {
    withOptions([&](DOTOptions* dialog) {
        EXPECT_EQ(dialog->objectName(), "DOTOptions");
        EXPECT_EQ(dialog->windowTitle(), "Treva.NET - Options");
        // The row order is the command order that later tests use by index, such as row 1 for
        // search selection and row 4 for the about command.
        EXPECT_EQ(
            column(dialog->ListBox_Shortcuts, DOTOptions::ColumnCaption),
            QStringList({"Activate Treva.NET", "Search selection", "Options", "Help", "About Treva.NET..."}));
        // The add-in's own presentation lists Alt, Ctrl and Shift in that order. With the word
        // processor's presentation the same key reads "Ctrl+Shift+Alt+T".
        EXPECT_EQ(column(dialog->ListBox_Shortcuts, DOTOptions::ColumnText),
                  QStringList(
                      {"Alt+Ctrl+Shift+T", "Alt+Ctrl+Shift+S", "Alt+Ctrl+Shift+O", "Alt+Ctrl+Shift+F1", ""}));
        // The codes are kept as decimal text and pair with the text column row by row: 1876 is the
        // code shown as Alt+Ctrl+Shift+T, and the about command has neither.
        EXPECT_EQ(column(dialog->ListBox_Shortcuts, DOTOptions::ColumnKeysAtOpening),
                  QStringList({"1876", "1875", "1871", "1904", ""}));
        // The interface-language option is chosen and the toolbar box is checked, matching the
        // stored defaults "0" and "True" that the next test reads.
        EXPECT_TRUE(dialog->OptionButton_InterfaceLang->isChecked());
        EXPECT_TRUE(dialog->CheckBox_Toolbar->isChecked());
        EXPECT_EQ(dialog->ComboBox_InterfaceLang->currentText(), "English");
        EXPECT_EQ(dialog->CheckBox_Toolbar->text(), " Show toolbar");
        EXPECT_EQ(dialog->Frame_ShortcutPresentation->title(), "Shortcut presentation");
    });
}

// The options open with no command chosen and "Edit" off. A member who tabs to the list chooses
// a command by the keyboard as on any list: Down, Home and Space the first, End the last (Qt alone
// would take the first for End and none for Space); the next Down the second.
TEST_F(WordDialogsTest, TabAndAKeyChooseACommand) {
    // Each key with the row it must choose. Down, Home and Space choose row 0, and End chooses row
    // 4, the last of the five rows.
    const struct {
        Qt::Key key;
        int chosen;
    } keys[] = {{Qt::Key_Down, 0}, {Qt::Key_Home, 0}, {Qt::Key_Space, 0}, {Qt::Key_End, 4}};
    // Each key gets a freshly opened dialog, so every case starts with no row chosen.
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        withOptions([&k](DOTOptions* dialog) {
            QTreeWidget* list = dialog->ListBox_Shortcuts;
            // -1 means no row is chosen, and a disabled Edit button agrees with that.
            EXPECT_EQ(ListChoice::ChosenRow(list), -1);
            EXPECT_FALSE(dialog->CommandButton_EditShortcut->isEnabled());
            // Focus moves by Tab only in the active window, so the dialog is activated and the
            // test waits for it before tabbing.
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // Tabbing starts from OK. It is bounded at 20 presses, so a focus chain that never
            // reaches the list fails at the assertion below instead of looping, and it stops early
            // if no widget holds the focus.
            dialog->CommandButton_OK->setFocus();
            for (int tabs = 0; tabs < 20 && !list->hasFocus() && QApplication::focusWidget(); ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(list->hasFocus());
            // Reaching the list by Tab must not choose a row by itself; only the key pressed next
            // may.
            EXPECT_EQ(ListChoice::ChosenRow(list), -1);
            QTest::keyClick(list, k.key);
            // Lets queued reactions to the key, such as choosing the row and enabling Edit, run
            // before they are checked.
            QCoreApplication::processEvents();
            EXPECT_EQ(ListChoice::ChosenRow(list), k.chosen);
            EXPECT_TRUE(dialog->CommandButton_EditShortcut->isEnabled());
            // Only after Down: a second Down must move to row 1, which proves that the first press
            // chose row 0 and did not merely leave the current item there.
            if (k.key == Qt::Key_Down) {
                PressInList(list, Qt::Key_Down);
                EXPECT_EQ(ListChoice::ChosenRow(list), 1);
                Grab(dialog, "word-options-first-command");
            }
        });
    }
}

TEST_F(WordDialogsTest, UnchangedOkSavesNoTemplateAndRebuildsNothing) {
    // The popup's id is compared afterwards. An unchanged id means the menu entry was not deleted
    // and built again.
    const Word::ObjectId oldPopup = popup();
    withOptions([](DOTOptions* dialog) { QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton); });
    // No template save is expected when nothing changed.
    EXPECT_EQ(host->SaveCount(addinTemplate()), 0);
    EXPECT_EQ(popup(), oldPopup) << "the menu was not rebuilt";
    // The store holds the defaults after OK. Bindings are stored as "code|.|command" entries
    // joined by "|-|", and the about command, which has no key, has no entry.
    EXPECT_EQ(addinSetting("ToolbarVisible"), "True");
    EXPECT_EQ(addinSetting("ShortcutPresentation"), "0");
    EXPECT_EQ(addinSetting("ShortKeys"),
              "1876|.|ActivateTrevaNET|-|1875|.|SearchSelection|-|1871|.|ShowOptions|-|1904|.|StartHelp");
    EXPECT_EQ(host->Quit(), QStringList());
}

TEST_F(WordDialogsTest, DefaultAndOkBindTheDefaultKeysAndStoreThem) {
    // An earlier session left other keys.
    saveAddinSetting("ShortKeys", "600|.|ActivateTrevaNET|-|601|.|AboutTrevanet");
    // Restarting the host makes the add-in read the stored keys at start, and the assertion below
    // shows it bound them to the template in place of the defaults.
    host.reset();
    startWord();
    ASSERT_EQ(templateKeys(), Keys({{600, "ActivateTrevaNET"}, {601, "AboutTrevanet"}}));
    withOptions([](DOTOptions* dialog) {
        // Default puts the default codes into the current-keys column before anything is applied;
        // only OK applies them.
        QTest::mouseClick(dialog->CommandButton_Default, Qt::LeftButton);
        EXPECT_EQ(column(dialog->ListBox_Shortcuts, DOTOptions::ColumnKeysNow),
                  QStringList({"1876", "1875", "1871", "1904", ""}));
        EXPECT_EQ(column(dialog->ListBox_Shortcuts, DOTOptions::ColumnText).value(3), "Alt+Ctrl+Shift+F1");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // After OK the template holds exactly the defaults. The old 600 and 601 bindings are gone,
    // including 601 for the about command, which has no default key.
    EXPECT_EQ(templateKeys(), Keys({{1871, "ShowOptions"},
                                    {1875, "SearchSelection"},
                                    {1876, "ActivateTrevaNET"},
                                    {1904, "StartHelp"}}));
    // Entries are checked one by one because the stored order is not pinned by this test.
    const QString saved = addinSetting("ShortKeys");
    for (const char* entry :
         {"1876|.|ActivateTrevaNET", "1875|.|SearchSelection", "1871|.|ShowOptions", "1904|.|StartHelp"})
        EXPECT_TRUE(saved.contains(entry)) << entry;
    // The about command's earlier entry must not survive, since its default is no key.
    EXPECT_FALSE(saved.contains("AboutTrevanet"));
    // At least one save is expected; the exact count is left open.
    EXPECT_GE(host->SaveCount(addinTemplate()), 1);
    // The popup's first control is the activation command, and its shortcut text shows the key
    // bound by OK, so the menu follows the new keys.
    EXPECT_EQ(host->GetControlText(host->Controls(popup())[0], Word::ControlText::ShortcutText),
              "Alt+Ctrl+Shift+T");
    EXPECT_EQ(host->Quit(), QStringList());
}

TEST_F(WordDialogsTest, ARefusedBindingIsReportedOnceAfterTheOthers) {
    saveAddinSetting("ShortKeys", "600|.|ActivateTrevaNET");
    host.reset();
    startWord();
    // The host refuses the search-selection default 1875 from here on, while the other bindings
    // still succeed.
    host->RefusedKeyCodes = {1875};
    QString report;
    withOptions([&](DOTOptions* dialog) {
        QTest::mouseClick(dialog->CommandButton_Default, Qt::LeftButton);
        // The error box appears while OK runs, so its answer is set up inside the options callback
        // before OK is clicked.
        ModalAnswer error(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_TRUE(error.answered());
        EXPECT_EQ(error.title(), "Error");
        report = error.text();
    });
    // The report comes once, with a count of one, after the other bindings were made.
    EXPECT_EQ(report, "Errors: 1");
    // The three accepted defaults are bound and 1875 is missing, so one refusal does not stop the
    // rest.
    EXPECT_EQ(templateKeys(), Keys({{1871, "ShowOptions"}, {1876, "ActivateTrevaNET"}, {1904, "StartHelp"}}));
}

TEST_F(WordDialogsTest, SwitchingThePresentationRebuildsWithTheWordProcessorsTexts) {
    const Word::ObjectId oldPopup = popup();
    withOptions([](DOTOptions* dialog) {
        // Switching to the word processor's presentation changes the row texts at once, from
        // "Alt+Ctrl+Shift+T" to "Ctrl+Shift+Alt+T".
        dialog->OptionButton_System->click();
        EXPECT_EQ(column(dialog->ListBox_Shortcuts, DOTOptions::ColumnText).value(0), "Ctrl+Shift+Alt+T");
        dialog->CheckBox_Toolbar->setChecked(false);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // A different popup id shows that the menu was built again for the new presentation.
    EXPECT_NE(popup(), oldPopup);
    EXPECT_EQ(host->GetControlText(host->Controls(popup())[0], Word::ControlText::ShortcutText),
              "Ctrl+Shift+Alt+T");
    EXPECT_GE(host->SaveCount(addinTemplate()), 1);
    // "1" is stored for the word processor's presentation, against "0" for the add-in's own.
    EXPECT_EQ(addinSetting("ShortcutPresentation"), "1");
    EXPECT_EQ(addinSetting("ToolbarVisible"), "False");
    // Unchecking the toolbar option hides the toolbar as well as storing "False".
    EXPECT_FALSE(host->BarVisible(toolbar()));
}

// Options the store refuses would be gone at the next start: OK tells it once and the dialog
// stays open with the user's choices, Word as it was, until they can be stored.
TEST_F(WordDialogsTest, ARefusedStoreKeepsTheOptionsOpenAndWordAsItWas) {
    // Snapshots of the menu and the bindings, to show that nothing of Word changes while the store
    // refuses.
    const Word::ObjectId oldPopup = popup();
    const Keys keysBefore = templateKeys();
    MessageBoxRecorder boxes;
    withOptions([&](DOTOptions* dialog) {
        // Every kind of option is changed so that any part applied too early would show.
        dialog->OptionButton_System->click();
        dialog->CheckBox_Toolbar->setChecked(false);
        QTest::mouseClick(dialog->CommandButton_Default, Qt::LeftButton);
        // Row 0's current codes are set to 600 by hand, so an applied change would appear as a 600
        // binding.
        dialog->ListBox_Shortcuts->topLevelItem(0)->setText(DOTOptions::ColumnKeysNow, "600");
        // From here on the settings store refuses writes, so OK cannot store the options.
        refuseSettingsWrites();
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
        // A short extra wait gives a second message box time to appear, so the count below would
        // catch a repeat.
        QTest::qWait(100);
        EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText())}));
        // The dialog stays open with the user's choices, so they can be stored once writing works
        // again.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->OptionButton_System->isChecked());
        EXPECT_FALSE(dialog->CheckBox_Toolbar->isChecked());
        // Bindings, template saves and the popup are untouched: nothing is applied unless the
        // store took it first.
        EXPECT_EQ(templateKeys(), keysBefore);
        EXPECT_EQ(host->SaveCount(addinTemplate()), 0);
        EXPECT_EQ(popup(), oldPopup);

        // With writes allowed again, the same OK stores and applies everything and closes the
        // dialog.
        allowSettingsWrites();
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    // Still one box in all: the successful OK showed no message.
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(addinSetting("ShortcutPresentation"), "1");
    EXPECT_EQ(addinSetting("ToolbarVisible"), "False");
    EXPECT_TRUE(addinSetting("ShortKeys").contains("600|.|ActivateTrevaNET"));
    // The 600 binding made by hand reached both the store and the template.
    EXPECT_TRUE(templateKeys().contains(std::pair<qint32, QString>(600, "ActivateTrevaNET")));
    EXPECT_NE(popup(), oldPopup);
}

TEST_F(WordDialogsTest, ChoosingDeutschRecaptionsAtOnceAndCancelStoresNothing) {
    withOptions([](DOTOptions* dialog) {
        // Index 1 is the built-in German language, index 0 English.
        dialog->ComboBox_InterfaceLang->setCurrentIndex(1);
        // Captions change as soon as the language is chosen, before OK.
        EXPECT_EQ(dialog->windowTitle(), "Treva.NET - Optionen");
        EXPECT_EQ(dialog->CommandButton_Cancel->text(), "Abbrechen");
        EXPECT_EQ(dialog->Label_InterfaceLang->text(), "Dialogsprache:");
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    });
    // The current language stays 1 after Cancel, while the stored language stays "0".
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 1);
    EXPECT_EQ(addinSetting("MenuLanguage"), "0");
    // A fresh store has no shortcut entry, and Cancel writes none, whereas OK with no changes
    // writes it.
    EXPECT_EQ(addinSetting("ShortKeys"), "") << "Cancel stores nothing";
}

// The wheel turned over the interface language while the member is elsewhere in the options (or
// scrolls past it) chooses nothing: the add-in keeps its language, also after Cancel, and nothing is
// stored. The list he is in takes the wheel.
TEST_F(WordDialogsTest, TheWheelOverTheInterfaceLanguageWithoutTheFocusChoosesNothing) {
    withOptions([](DOTOptions* dialog) {
        QComboBox* languages = dialog->ComboBox_InterfaceLang;
        ASSERT_EQ(languages->currentText(), "English");
        ASSERT_GE(languages->count(), 2);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // The focus is on the list, not on the language box, while the wheel turns over the box.
        dialog->ListBox_Shortcuts->setFocus();
        // Both directions are tried. From index 0 a turn of -1 would move down to German (as the
        // second part shows), so both turns must leave English chosen.
        for (const int notches : {-1, 1}) {
            TurnWheel(languages, notches);
            EXPECT_EQ(languages->currentText(), "English") << notches;
            EXPECT_EQ(dialog->windowTitle(), "Treva.NET - Options") << notches;
            // The list keeps the focus after each turn.
            EXPECT_TRUE(dialog->ListBox_Shortcuts->hasFocus()) << notches;
        }
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    });
    // After Cancel the add-in is still English, and the store still says "0".
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 0);
    EXPECT_EQ(addinSetting("MenuLanguage"), "0");

    // With the box focused, one notch of -1 moves from index 0 to index 1, German, and the
    // captions follow at once.
    withOptions([](DOTOptions* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialog->ComboBox_InterfaceLang->setFocus();
        TurnWheel(dialog->ComboBox_InterfaceLang, -1);
        EXPECT_EQ(dialog->ComboBox_InterfaceLang->currentText(), "Deutsch");
        EXPECT_EQ(dialog->windowTitle(), "Treva.NET - Optionen");
        Grab(dialog, "word-options-after-wheel");
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    });
}

// The toolbar's language lists are read by position: the position the user picks must mean
// the language listed there, whatever the interface language has become since the lists were
// filled (switched and rebuilt with OK, or switched and left by Cancel).
TEST_F(WordDialogsTest, TheLanguagePickedInTheToolbarIsStoredAfterTheInterfaceLanguageChanged) {
    // Chooses a named item of a toolbar combo. The index is made 1-based by adding one, so a name
    // found at position 2 gives 3, and a missing name gives 0, which fails the assertion.
    const auto pick = [this](const QString& action, const QString& name) {
        const Word::ObjectId combo = toolbarControl(action);
        const int index = int(host->ComboItems(combo).indexOf(name)) + 1;
        ASSERT_GT(index, 0) << name.toStdString() << " in "
                            << host->ComboItems(combo).join(", ").toStdString();
        ASSERT_TRUE(host->ChooseComboItem(combo, index));
    };
    // OK with German fills the toolbar's language lists in German.
    withOptions([](DOTOptions* dialog) {
        dialog->ComboBox_InterfaceLang->setCurrentIndex(1);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    ASSERT_EQ(addinSetting("MenuLanguage"), "1");
    // The store takes the language's number, here "12", not the position it was picked at.
    pick("SaveSourceLang", QString::fromUtf8("Franz\u00f6sisch"));
    EXPECT_EQ(addinSetting("SourceLang"), "12");

    // English chosen and left by Cancel. The current language becomes 0 again, but the lists
    // filled in German stay as they are.
    withOptions([](DOTOptions* dialog) {
        dialog->ComboBox_InterfaceLang->setCurrentIndex(0);
        QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    });
    ASSERT_EQ(TextElements::CurrentMenuLanguage(), 0);
    // German names are picked while the interface is English. The stored numbers must match the
    // lists as they were filled, not the current language's own lists.
    pick("SaveTargetLang", "Spanisch");
    EXPECT_EQ(addinSetting("TargetLang"), "10");
    pick("SaveSourceLang", "Portugiesisch");
    EXPECT_EQ(addinSetting("SourceLang"), "22");
}

TEST_F(WordDialogsTest, ChoosingALanguageFileStoresItAndRebuildsOnlyWhenItChanged) {
    // The program's own language folder, where its localisation editor writes.
    const QString folder = languageFolder();
    // A language file with one menu text and one dialog title. It is listed after the two built-in
    // languages.
    writeFile(folder + "/Klingon.lng",
              "<<Menu>>\r\nShowOptions=&Qapla\r\n<<Dialog_Options>>\r\nTitle_Options=Qaj\r\n");
    withOptions([](DOTOptions* dialog) {
        // Two built-in languages plus the one file.
        ASSERT_EQ(dialog->ComboBox_InterfaceLang->count(), 3);
        dialog->ComboBox_InterfaceLang->setCurrentIndex(2);
        // The title comes from the file as soon as it is chosen.
        EXPECT_EQ(dialog->windowTitle(), "Qaj");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // The store keeps both the position and the file's name without its extension.
    EXPECT_EQ(addinSetting("MenuLanguage"), "2");
    EXPECT_EQ(addinSetting("MenuLanguageFile"), "Klingon");
    // The popup's third control is the options command, captioned from the file.
    EXPECT_EQ(host->ControlCaptions(popup()).value(2), "&Qapla");
    const Word::ObjectId rebuilt = popup();
    withOptions([](DOTOptions* dialog) {
        EXPECT_EQ(dialog->ComboBox_InterfaceLang->currentText(), "Klingon");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // OK with the same file chosen must not build the menu again, so the popup keeps its id.
    EXPECT_EQ(popup(), rebuilt) << "the same language file rebuilds nothing";
}

// A language file's texts are shown as written: a caption that looks like markup is no markup in
// the toolbar's tooltips, nor is a text in the window that starts the browser.
TEST_F(WordDialogsTest, ALanguageFilesTextsAreShownAsWrittenNeverAsMarkup) {
    const QString folder = languageFolder();
    // Captions that contain tags and a link, to show whether any widget reads them as rich text.
    const QString caption = "<b>Search</b> selection";
    const QString launching = "<i>Starting</i> the <a href=\"https://127.0.0.1:9/\">browser</a>";
    // This file is written as UTF-8, with one text for the menu and one for the message window.
    writeFile(folder + "/Markup.lng", ("<<Menu>>\r\nSearchSelection=" + caption +
                                       "\r\n<<Dialog_Messages>>\r\nLaunchingBrowser=" + launching + "\r\n")
                                          .toUtf8());
    withOptions([](DOTOptions* dialog) {
        dialog->ComboBox_InterfaceLang->setCurrentIndex(2);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // The toolbar control is found by its action, which a language file does not change.
    const Word::ObjectId search = toolbarControl("SearchSelection");
    ASSERT_NE(search, 0);
    EXPECT_EQ(host->GetControlText(search, Word::ControlText::Caption), caption);
    // The tooltip shown must equal the raw caption, tags included.
    EXPECT_EQ(ShownToolTip(host->GetControlText(search, Word::ControlText::TooltipText)), caption);

    // The message window says what it does while the page goes to the browser.
    QStringList shown;
    // The handler runs while the message window is shown. It records the window's label text and
    // whether its format is plain; any other format, including automatic detection, is recorded as
    // "guessed". Returning true reports the page as opened.
    DesktopServices::SetUrlHandler([&shown](const QUrl&) {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* messages = qobject_cast<ShowMessages*>(widget))
                shown << messages->Label_Message->text() + "|" +
                             (messages->Label_Message->textFormat() == Qt::PlainText ? "plain" : "guessed");
        return true;
    });
    // In the about box, clicking the homepage label leads to the handler above, and OK then closes
    // the box.
    ModalAnswer about([](QWidget* modal) {
        auto* info = qobject_cast<Info*>(modal);
        ASSERT_TRUE(info);
        QTest::mouseClick(info->Label_Homepage, Qt::LeftButton);
        QTest::mouseClick(info->CommandButton_OK, Qt::LeftButton);
    });
    ASSERT_TRUE(host->RunMacro("AboutTrevanet"));
    EXPECT_TRUE(about.answered());
    // Exactly one message window was seen, with the text as written and a plain format.
    EXPECT_EQ(shown, QStringList({launching + "|plain"}));
}

// A caption or a language's name that a language file gives with a line break and a direction is
// one field of the line the word processor shows: the break a blank, the direction ended with it,
// in the menu, on the toolbar and in the toolbar's language lists.
TEST_F(WordDialogsTest, ALanguageFilesCaptionsReachTheHostAsOneFieldOfALine) {
    // U+202E starts a right-to-left override, which a field has to end again.
    const QString rlo(QChar(0x202e));
    // "{p}" stands for a line break in a language file's text. The caption also ends in two Hebrew
    // letters after the override.
    const QString caption = "&Search{p}selection " + rlo + "\u05d0\u05d1";
    const QString german = "Deu{p}tsch " + rlo + "\u05d0\u05d1";
    const QString file =
        "<<Menu>>\r\nSearchSelection=" + caption + "\r\n<<Languages>>\r\nGerman=" + german + "\r\n";
    // The file is written as UTF-16LE.
    writeFile(languageFolder() + "/Fields.lng", utf16le(file));
    withOptions([](DOTOptions* dialog) {
        dialog->ComboBox_InterfaceLang->setCurrentIndex(2);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // Checks that one shown text is one field: its visible text starts as expected, with the break
    // turned into a blank, it contains no CR or LF, and every direction it opens is closed within
    // it.
    const auto oneField = [](const QString& shown, const QString& start) {
        EXPECT_TRUE(Visible(shown).startsWith(start)) << shown.toStdString();
        for (const QChar c : shown)
            EXPECT_FALSE(c == u'\r' || c == u'\n') << shown.toStdString();
        EXPECT_TRUE(EndsItsDirections(shown, QFont()));
    };
    const Word::ObjectId search = toolbarControl("SearchSelection");
    ASSERT_NE(search, 0);
    oneField(host->GetControlText(search, Word::ControlText::Caption), "&Search selection ");
    // The popup's second control is search selection.
    oneField(host->ControlCaptions(popup()).value(1), "&Search selection ");
    const Word::ObjectId languages = toolbarControl("SaveSourceLang");
    ASSERT_NE(languages, 0);
    // The German entry is found by "Deu" in the source-language list, and exactly one match is
    // required.
    const QStringList names = host->ComboItems(languages).filter("Deu");
    ASSERT_EQ(names.size(), 1) << host->ComboItems(languages).join(", ").toStdString();
    oneField(names[0], "Deu tsch ");
}

// A caption a language file gives is a text from outside: a caption of a megabyte, or a letter with
// 40,000 accents, shows a line of it in the options' row and in the editor's boxes, and the editor
// and the assignment it shows take it whole from beside the row.
TEST_F(WordDialogsTest, ALanguageFilesLongCaptionShowsALineOfItInTheOptionsAndTheEditor) {
    const QString folder = languageFolder();
    // Two captions: "Suche " repeated 204,800 times, 1,228,799 characters after trimming, and one
    // letter followed by 40,000 combining accents, 40,001 characters.
    for (const QString& caption :
         {QString("Suche ").repeated(200 * 1024).trimmed(), "a" + QString(40000, QChar(0x0301))}) {
        SCOPED_TRACE(caption.size());
        // As the program writes a language file: UTF-16LE with its byte-order mark.
        const QString lines = "<<Menu>>\r\nSearchSelection=" + caption + "\r\n";
        // The file name follows the size, so the first caption goes into "Long" and the second
        // into "Accents".
        const QString file = caption.size() > 100000 ? "Long" : "Accents";
        // A byte-order mark followed by the caption's UTF-16 code units as they are held in
        // memory, two bytes each.
        writeFile(folder + "/" + file + ".lng",
                  "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));
        withOptions([&file](DOTOptions* dialog) {
            // The file is chosen by its name. Requiring index 2 or more shows that it was found
            // among the language files and not missed with -1.
            dialog->ComboBox_InterfaceLang->setCurrentIndex(dialog->ComboBox_InterfaceLang->findText(file));
            ASSERT_GE(dialog->ComboBox_InterfaceLang->currentIndex(), 2);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        withOptions([&](DOTOptions* dialog) {
            // Row 1 is search selection, whose caption comes from the file.
            QTreeWidgetItem* search = dialog->ListBox_Shortcuts->topLevelItem(1);
            ASSERT_NE(search, nullptr);
            // The cell shows only the line that ShownText::Line makes of the caption, while
            // WholeCell still returns the caption whole.
            EXPECT_TRUE(search->text(DOTOptions::ColumnCaption) == ShownText::Line(caption));
            EXPECT_TRUE(ShownText::WholeCell(search, DOTOptions::ColumnCaption) == caption);
            // Clicking row 1 chooses it, so that Edit opens the editor for that command.
            ClickListRow(dialog->ListBox_Shortcuts, 1);
            ModalAnswer editing([&](QWidget* modal) {
                auto* editor = qobject_cast<EditShortcut*>(modal);
                ASSERT_TRUE(editor);
                EXPECT_TRUE(editor->TextBox_Command->text() == ShownText::Line(caption));
                EXPECT_TRUE(ShownText::WholeText(editor->TextBox_Command) == caption);
                // Ctrl+Shift+Alt+S is the command's own default key, so the assignment box names
                // the command with its long caption after the fixed prefix.
                QTest::keyClick(editor->TextBox_New, Qt::Key_S,
                                Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
                const QString assignment = "Kalvetrin: " + caption;
                EXPECT_TRUE(editor->TextBox_Assignment->text() == ShownText::Line(assignment));
                EXPECT_TRUE(ShownText::WholeText(editor->TextBox_Assignment) == assignment);
                Grab(editor, caption.size() > 100000 ? "word-editor-megabyte" : "word-editor-accents");
                QTest::mouseClick(editor->CommandButton_Cancel, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
            EXPECT_TRUE(editing.answered());
            Grab(dialog, caption.size() > 100000 ? "word-options-megabyte" : "word-options-accents");
        });
    }
}

// The key texts come from a language file (and from the word processor): each key is a field of
// its line, closed by itself before the keys are joined, in the editor's boxes, in the options'
// row and in the menu the word processor shows, so that what one key sets reverses neither the
// keys after it nor the words between them.
TEST_F(WordDialogsTest, EachKeyTextIsAFieldOfItsLine) {
    const QString folder = languageFolder();
    int n = 0;
    // Each text from outside becomes the Ctrl key's name in its own file, Keys1, Keys2 and so on,
    // so every case starts from a newly chosen language.
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const QString file = "Keys" + QString::number(++n);
        writeFile(folder + "/" + file + ".lng",
                  utf16le("<<KeyEvents>>\r\nCtrl=" + QString(field.text).replace("\r\n", "{p}") + "\r\n"));
        withOptions([&file](DOTOptions* dialog) {
            dialog->ComboBox_InterfaceLang->setCurrentIndex(dialog->ComboBox_InterfaceLang->findText(file));
            ASSERT_GE(dialog->ComboBox_InterfaceLang->currentIndex(), 2);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        // Each key, then the joining word or mark, reads as it would with nothing before it.
        const auto fields = [](const QString& line, const QString& between) {
            EXPECT_TRUE(OneLine(line)) << line.toStdString();
            const qsizetype at = line.indexOf(between);
            ASSERT_GT(at, 0) << line.toStdString();
            EXPECT_TRUE(ReadsOnPast(line, at, QFont()));
            EXPECT_TRUE(ReadsOnPast(line, at + between.size(), QFont()));
            EXPECT_TRUE(EndsItsDirections(line, QFont()));
        };
        withOptions([&](DOTOptions* dialog) {
            ClickListRow(dialog->ListBox_Shortcuts, 0);
            ModalAnswer editing([&](QWidget* modal) {
                auto* editor = qobject_cast<EditShortcut*>(modal);
                ASSERT_TRUE(editor);
                // Both combinations hold Ctrl, so the text from the file appears in both keys,
                // which the editor joins with ";".
                QTest::keyClick(editor->TextBox_New, Qt::Key_B, Qt::ControlModifier);
                QTest::keyClick(editor->TextBox_New, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
                fields(editor->TextBox_New->text(), ";");
                QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
            ASSERT_TRUE(editing.answered());
            const QString row = dialog->ListBox_Shortcuts->topLevelItem(0)->text(DOTOptions::ColumnText);
            // The options row joins the same keys with " OR ".
            fields(row, " OR ");
            ModalAnswer again([&](QWidget* modal) {
                auto* editor = qobject_cast<EditShortcut*>(modal);
                ASSERT_TRUE(editor);
                // Opened again, the editor shows the row's keys as the old shortcut, joined the
                // same way.
                fields(editor->TextBox_OLD->text(), " OR ");
                QTest::mouseClick(editor->CommandButton_Cancel, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
            EXPECT_TRUE(again.answered());
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        // After OK the menu's shortcut text for the activation holds the same keys.
        fields(host->GetControlText(host->Controls(popup())[0], Word::ControlText::ShortcutText), " OR ");
    }
}

TEST_F(WordDialogsTest, OkRebuildsAMissingMenuEntry) {
    // The menu entry is deleted behind the add-in's back, and OK with no changes must bring it
    // back.
    host->DeleteControl(popup());
    withOptions([](DOTOptions* dialog) { QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton); });
    EXPECT_TRUE(Menu::MainMenuEntryExists(*host));
}

TEST_F(WordDialogsTest, EditorTakesPressedCombinationsAndShowsTheirAssignments) {
    withOptions([&](DOTOptions* dialog) {
        // Row 4 is the about command, which starts without a key.
        dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(4)); // About
        ModalAnswer editing([&](QWidget* modal) {
            auto* editor = qobject_cast<EditShortcut*>(modal);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->windowTitle(), "Edit shortcut");
            EXPECT_EQ(editor->TextBox_Command->text(), "About Treva.NET...");
            EXPECT_EQ(editor->TextBox_OLD->text(), "");
            QLineEdit* box = editor->TextBox_New;
            const auto ctrlShiftAlt = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
            QTest::keyClick(box, Qt::Key_S, ctrlShiftAlt);
            // The same combination pressed twice is recorded once.
            QTest::keyClick(box, Qt::Key_S, ctrlShiftAlt);
            EXPECT_EQ(box->text(), "Alt+Ctrl+Shift+S") << "one combination once";
            // The assignment box names what the recorded combination is bound to now, here search
            // selection.
            EXPECT_EQ(editor->TextBox_Assignment->text(), "Kalvetrin: Search selection");
            QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
            EXPECT_EQ(box->text(), "Alt+Ctrl+Shift+S;Ctrl+B");
            EXPECT_EQ(editor->TextBox_Assignment->text(), "Kalvetrin: Search selection; Bold");
            // Alt alone adds nothing. Ctrl+Alt+Q adds code 1617, which is bound to nothing, so the
            // assignment text stays as it was.
            QTest::keyClick(box, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
            EXPECT_EQ(editor->NewKeyCodes(), "1875;578;1617");
            EXPECT_EQ(editor->TextBox_Assignment->text(), "Kalvetrin: Search selection; Bold")
                << "unbound adds nothing";
            // Each Backspace takes off the last combination: two of them leave only 1875.
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), "Alt+Ctrl+Shift+S");
            EXPECT_EQ(editor->NewKeyCodes(), "1875");
            // Backspace on the last combination empties the box, the codes and the assignment.
            QTest::keyClick(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), "");
            EXPECT_EQ(editor->NewKeyCodes(), "");
            EXPECT_EQ(editor->TextBox_Assignment->text(), "");
            // Ctrl+Alt+X is recorded as code 1624 and becomes the row's key on OK.
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
            QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
        EXPECT_TRUE(editing.answered());
        QTreeWidgetItem* about = dialog->ListBox_Shortcuts->topLevelItem(4);
        EXPECT_EQ(about->text(DOTOptions::ColumnKeysNow), "1624");
        EXPECT_EQ(about->text(DOTOptions::ColumnText), "Alt+Ctrl+X");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // OK in the options binds 1624 to the about command in the host.
    EXPECT_EQ(host->FindKey(1624), "AboutTrevanet");
}

TEST_F(WordDialogsTest, EditorFindsWholeCodesOnlyAndOkWithoutCodesClearsTheRow) {
    withOptions([&](DOTOptions* dialog) {
        // A row holding 1875 must not be taken for the key 75 ("K" alone).
        dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(0));
        ModalAnswer editing([&](QWidget* modal) {
            auto* editor = qobject_cast<EditShortcut*>(modal);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->TextBox_OLD->text(), "Alt+Ctrl+Shift+T");
            // K alone is code 75. The assignment stays empty because codes are compared whole, so
            // the 1875 of row 1 does not match.
            QTest::keyClick(editor->TextBox_New, Qt::Key_K);
            EXPECT_EQ(editor->NewKeyCodes(), "75");
            EXPECT_EQ(editor->TextBox_Assignment->text(), "");
            // With the only combination removed, OK takes no codes and clears row 0.
            QTest::keyClick(editor->TextBox_New, Qt::Key_Backspace);
            QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
        EXPECT_EQ(dialog->ListBox_Shortcuts->topLevelItem(0)->text(DOTOptions::ColumnText), "");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    // After OK the activation's default 1876 is no longer bound.
    EXPECT_EQ(host->FindKey(1876), "") << "the activation lost its key";
}

// Return and Enter confirm the editor and Escape cancels it, as in every dialog: none of them
// becomes a key of the command.
TEST_F(WordDialogsTest, EditorTakesReturnAndEnterForOkAndEscapeForCancel) {
    // Return and keypad Enter confirm, so the row takes Ctrl+B as 578. Escape cancels, so it keeps
    // 1875.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Codes; // the row's new codes afterwards
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "578"},
        {Qt::Key_Enter, Qt::KeypadModifier, "578"},
        {Qt::Key_Escape, Qt::NoModifier, "1875"},
    };
    // Both languages are tried because the keys' names differ, "Ctrl" in English and "Strg" in
    // German.
    for (const int language : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << language << "/" << c.Key);
            TextElements::SetCurrentMenuLanguage(language);
            withOptions([&](DOTOptions* dialog) {
                dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(1));
                bool closed = false;
                ModalAnswer editing([&](QWidget* modal) {
                    auto* editor = qobject_cast<EditShortcut*>(modal);
                    ASSERT_TRUE(editor);
                    QTest::keyClick(editor->TextBox_New, Qt::Key_B, Qt::ControlModifier);
                    Grab(editor, "WordEditShortcut");
                    // The closing key comes after Ctrl+B and must not be recorded: the codes stay
                    // "578".
                    QTest::keyClick(editor->TextBox_New, c.Key, c.Modifiers);
                    EXPECT_EQ(editor->NewKeyCodes(), "578");
                    EXPECT_EQ(editor->TextBox_New->text(), language == 0 ? "Ctrl+B" : "Strg+B");
                    // If the key left the editor open, reject closes it so that the test can go on
                    // and fail at the check below.
                    closed = !editor->isVisible();
                    if (!closed)
                        editor->reject();
                });
                QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
                ASSERT_TRUE(editing.answered());
                EXPECT_TRUE(closed) << "the key closed the editor";
                EXPECT_EQ(dialog->ListBox_Shortcuts->topLevelItem(1)->text(DOTOptions::ColumnKeysNow),
                          c.Codes);
            });
        }
}

// The shortcut editor opens for the command the user clicked or moved to in the options' list;
// once a Ctrl+click took that command's choice away, "Edit" is off and opens nothing.
TEST_F(WordDialogsTest, EditTakesTheCommandChosenAndNoneWhoseChoiceWasTakenAway) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        withOptions([&](DOTOptions* dialog) {
            QTreeWidget* list = dialog->ListBox_Shortcuts;
            // The command the editor was opened for; empty when none opened.
            const auto edited = [&] {
                QString command;
                ModalAnswer editing([&command](QWidget* modal) {
                    if (auto* editor = qobject_cast<EditShortcut*>(modal)) {
                        command = editor->TextBox_Command->text();
                        QTest::mouseClick(editor->CommandButton_Cancel, Qt::LeftButton);
                    } else {
                        modal->close();
                    }
                });
                QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
                // Lets a click that opened nothing finish before the result is read.
                QCoreApplication::processEvents();
                return command.toStdString();
            };
            const auto caption = [&](int row) {
                return list->topLevelItem(row)->text(DOTOptions::ColumnCaption).toStdString();
            };
            // A click on row 4 chooses the about command and enables Edit.
            ClickListRow(list, 4);
            EXPECT_TRUE(dialog->CommandButton_EditShortcut->isEnabled());
            EXPECT_EQ(edited(), caption(4));

            // Ctrl+click on the chosen row takes the choice away while the current row stays 4, so
            // Edit must follow the choice and not the current row.
            ClickListRow(list, 4, Qt::ControlModifier);
            ASSERT_EQ(list->currentIndex().row(), 4);
            EXPECT_FALSE(dialog->CommandButton_EditShortcut->isEnabled());
            EXPECT_EQ(edited(), "");
            Grab(dialog, "addin-options-unchosen");

            // Up from the current row 4 chooses row 3, and Edit opens for it.
            PressInList(list, Qt::Key_Up);
            EXPECT_TRUE(dialog->CommandButton_EditShortcut->isEnabled());
            EXPECT_EQ(edited(), caption(3));
        });
    }
    // Leaves the shared current language set to English for what runs after this test.
    TextElements::SetCurrentMenuLanguage(0);
}

TEST_F(WordDialogsTest, EditorCancelChangesNothingAndWithoutARowNothingOpens) {
    withOptions([&](DOTOptions* dialog) {
        // Both the selection and the current item are cleared, so no row is chosen.
        dialog->ListBox_Shortcuts->clearSelection();
        dialog->ListBox_Shortcuts->setCurrentItem(nullptr);
        QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
        // The options dialog is still the active modal window, so Edit opened nothing.
        EXPECT_EQ(QApplication::activeModalWidget(), dialog) << "no editor without a chosen row";
        dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(1));
        ModalAnswer editing([&](QWidget* modal) {
            auto* editor = qobject_cast<EditShortcut*>(modal);
            ASSERT_TRUE(editor);
            // Ctrl+Y is recorded and then cancelled; the row keeps its 1875.
            QTest::keyClick(editor->TextBox_New, Qt::Key_Y, Qt::ControlModifier);
            QTest::mouseClick(editor->CommandButton_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
        EXPECT_TRUE(editing.answered());
        EXPECT_EQ(dialog->ListBox_Shortcuts->topLevelItem(1)->text(DOTOptions::ColumnKeysNow), "1875");
    });
}

// A key without a key code (umlauts, ß, "#" of the German layout, dead keys, AltGr's characters)
// makes no shortcut, with Ctrl or Alt either: all of them would share one code, and a binding of
// it would take every such key.
TEST_F(WordDialogsTest, EditorRecordsNothingForKeysWithoutAKeyCode) {
    // Each key with the text it types. The dead keys type nothing, and "@" is the AltGr+Q
    // character.
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_Adiaeresis, "ä"}, {Qt::Key_Odiaeresis, "ö"},
                                                {Qt::Key_Udiaeresis, "ü"}, {Qt::Key_ssharp, "ß"},
                                                {Qt::Key_NumberSign, "#"}, {Qt::Key_Dead_Circumflex, ""},
                                                {Qt::Key_Dead_Acute, ""},  {Qt::Key_At, "@"} /* AltGr+Q */};
    // Each key is tried with each of the five modifier sets listed, including none.
    const Qt::KeyboardModifiers held[] = {Qt::ControlModifier, Qt::AltModifier,
                                          Qt::ControlModifier | Qt::AltModifier, Qt::GroupSwitchModifier,
                                          Qt::NoModifier};
    withOptions([&](DOTOptions* dialog) {
        dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(1));
        ModalAnswer editing([&](QWidget* modal) {
            auto* editor = qobject_cast<EditShortcut*>(modal);
            ASSERT_TRUE(editor);
            for (const auto& [key, text] : keys)
                for (const Qt::KeyboardModifiers modifiers : held) {
                    // sendKeyEvent lets the test give each key the exact text it types.
                    QTest::sendKeyEvent(QTest::Click, editor->TextBox_New, key, text, modifiers);
                    EXPECT_EQ(editor->NewKeyCodes(), "") << text.toStdString() << "/" << modifiers;
                }
            EXPECT_EQ(editor->TextBox_New->text(), "");
            EXPECT_EQ(editor->TextBox_Assignment->text(), "");
            QTest::keyClick(editor->TextBox_New, Qt::Key_B, Qt::ControlModifier);
            // Ctrl+ä after Ctrl+B adds nothing and leaves Ctrl+B in the box.
            QTest::sendKeyEvent(QTest::Click, editor->TextBox_New, Qt::Key_Adiaeresis, "ä",
                                Qt::ControlModifier);
            EXPECT_EQ(editor->TextBox_New->text(), "Ctrl+B");
            QTest::mouseClick(editor->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
        ASSERT_TRUE(editing.answered());
        // Only Ctrl+B reaches the row, as 578.
        EXPECT_EQ(dialog->ListBox_Shortcuts->topLevelItem(1)->text(DOTOptions::ColumnKeysNow), "578");
    });
}

// ---- Help and about box ----

class WordHelpTest : public WordDialogsTest {
protected:
    // One call of the help viewer: the file, the viewer command and the context number.
    struct Opened {
        QString file;
        int command;
        int context;
    };
    // Sets up a help folder under programDir()/Treva with the given files holding short marker
    // content. It points the install folder there and replaces the viewer with one that records
    // every call and reports success.
    void installHelp(const QStringList& files) {
        QDir().mkpath(programDir() + "/Treva/Help");
        for (const QString& file : files)
            writeFile(programDir() + "/Treva/Help/" + file, "ITSF");
        const auto key = Registry::Key::Create(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet");
        key->SetValue("InstallDir", Registry::Value::String(programDir() + "/Treva"));
        HelpViewer::SetViewer([this](const QString& file, int command, int context) {
            opened.push_back({file, command, context});
            return true;
        });
    }
    std::vector<Opened> opened;
};

// The general help opens context 500 in the English file. F1 in the options asks for the default
// topic instead.
TEST_F(WordHelpTest, GeneralHelpOpensContext500AndDialogsTheDefaultTopic) {
    installHelp({"English.html", "Deutsch.html"});
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    withOptions([](DOTOptions* dialog) { QTest::keyClick(dialog->ListBox_Shortcuts, Qt::Key_F1); });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].file, programDir() + "/Treva/Help/English.html");
    EXPECT_EQ(opened[0].command, HelpViewer::HelpContext);
    EXPECT_EQ(opened[0].context, 500);
    EXPECT_EQ(opened[1].command, HelpViewer::DisplayTopic);
    // With German current, the general help opens the German file.
    TextElements::SetCurrentMenuLanguage(1);
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    EXPECT_EQ(opened.back().file, programDir() + "/Treva/Help/Deutsch.html");
}

// The general help opens a section of the help the program ships, in English and in German,
// that names the add-in's commands, options and shortcut editor by their captions.
// Return on a focused button presses that button, not the default OK: Cancel cancels, Help helps
// and leaves the editor open.
TEST_F(WordHelpTest, ReturnOnAFocusedEditorButtonPressesThatButton) {
    installHelp({"English.html"});
    // The focused button, the key pressed, whether the editor closes, the expected number of help
    // calls and the row's codes afterwards.
    const struct {
        const char* Button;
        Qt::Key Key;
        bool Closes;
        size_t HelpOpened;
        const char* Codes; // the row's codes afterwards
    } cases[] = {
        {"CommandButton_Cancel", Qt::Key_Return, true, 0, "1875"},
        {"CommandButton_Cancel", Qt::Key_Enter, true, 0, "1875"},
        {"CommandButton_Help", Qt::Key_Return, false, 1, "1875"},
        {"CommandButton_OK", Qt::Key_Return, true, 0, "578"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Button << "/" << c.Key);
        opened.clear();
        withOptions([&](DOTOptions* dialog) {
            dialog->ListBox_Shortcuts->setCurrentItem(dialog->ListBox_Shortcuts->topLevelItem(1));
            bool closed = false;
            ModalAnswer editing([&](QWidget* modal) {
                auto* editor = qobject_cast<EditShortcut*>(modal);
                ASSERT_TRUE(editor);
                QTest::keyClick(editor->TextBox_New, Qt::Key_B, Qt::ControlModifier);
                // The button is looked up by its object name.
                auto* button = editor->findChild<QPushButton*>(c.Button);
                ASSERT_TRUE(button);
                // A button takes the focus only in the active window: the editor is made it, and
                // on a busy machine the window system may take a moment to follow.
                const bool focused = QTest::qWaitFor(
                    [&] {
                        editor->activateWindow();
                        button->setFocus();
                        return button->hasFocus();
                    },
                    5000);
                // Without the focus the case cannot run. The failure is recorded and the editor
                // closed so that RunMacro returns.
                if (!focused) {
                    ADD_FAILURE() << "the editor's " << c.Button << " did not take the focus";
                    editor->reject();
                    return;
                }
                // Keypad Enter carries the keypad modifier, as a real keypad key would.
                QTest::keyClick(button, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                closed = !editor->isVisible();
                if (!closed)
                    editor->reject();
            });
            QTest::mouseClick(dialog->CommandButton_EditShortcut, Qt::LeftButton);
            ASSERT_TRUE(editing.answered());
            EXPECT_EQ(closed, c.Closes);
            EXPECT_EQ(dialog->ListBox_Shortcuts->topLevelItem(1)->text(DOTOptions::ColumnKeysNow), c.Codes);
        });
        // Only the Help case calls the viewer, once, with the default topic.
        ASSERT_EQ(opened.size(), c.HelpOpened);
        if (c.HelpOpened > 0) {
            EXPECT_EQ(opened[0].command, HelpViewer::DisplayTopic);
        }
    }
}

TEST_F(WordHelpTest, TheGeneralHelpOpensTheAddinsSectionOfTheShippedHelp) {
    installHelp({"English.html"});
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    ASSERT_EQ(opened.size(), 1u);
    // The context the general help asked for picks the section checked in the shipped help files.
    const int context = opened[0].context;
    const std::pair<const char*, const char*> captions[] = {
        {"Menu", "ActivateTrevaNET"},
        {"Menu", "SearchSelection"},
        {"Menu", "ShowOptions"},
        {"Menu", "StartHelp"},
        {"Menu", "AboutTrevanet"},
        {"Dialog_Options", "Button_EditShortcut"},
        {"Dialog_Options", "Button_Default"},
        {"Dialog_Options", "Frame_ShortcutPresentation"},
        {"Dialog_Options", "Option_System"},
        {"Dialog_Options", "CheckBox_Toolbar"},
        {"Dialog_EditShortCut", "Caption"},
        {"Dialog_EditShortCut", "Label_NewShortcuts"},
        {"Dialog_EditShortCut", "Label_CurrentlyAssignedTo"},
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        const QString section =
            HelpSections(QString(TREVA_HELP_FILES) + (language == 0 ? "/English.html" : "/Deutsch.html"))
                .value(context);
        ASSERT_FALSE(section.isEmpty()) << "no section " << context;
        for (const auto& [group, key] : captions) {
            // Captions are compared without "&", "..." and ":" and with outer blanks trimmed, so
            // "&Optionen" is looked for as "Optionen".
            const QString caption =
                TextElements::GetText(language, group, key).remove('&').remove("...").remove(':').trimmed();
            EXPECT_TRUE(section.contains(caption)) << caption.toStdString();
        }
        // The commands' first keys, as the add-in names them.
        for (const qint32 code : {1876, 1875, 1871, 1904}) {
            // The key text the add-in builds for each default code in that language, with 0 as the
            // last argument.
            const QString keys = ShortcutFunctions::ShortcutDisplayText(*host, code, language, 0);
            EXPECT_TRUE(section.contains(keys)) << keys.toStdString();
        }
    }
}

// The desktop's opener finds no browser for the help: the user learns which file holds it.
TEST_F(WordHelpTest, HelpThatTheDesktopCannotOpenIsTold) {
    installHelp({"English.html"});
    // The desktop's opener is replaced, so no browser starts and the test sees what the add-in
    // asked it to open.
    FakeOpener opener(3);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    // The failure is waited for up to ten seconds, because the opener gives up after the macro has
    // returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
    const QString file = programDir() + "/Treva/Help/English.html";
    // The message names the help file by putting its path into the text's "{v1}".
    EXPECT_EQ(boxes.texts,
              QStringList({ModalAnswer::asShown(
                  TextElements::GetText(0, "Miscellaneous", "NotOpened").replace("{v1}", file))}));
    // The opener was asked for the file's URL with "#context-500" added.
    EXPECT_EQ(opener.opened(), QStringList({QUrl::fromLocalFile(file).toString() + "#context-500"}));
}

TEST_F(WordHelpTest, MissingLanguageHelpFallsBackToEnglish) {
    installHelp({"English.html"});
    // The store names a language file, yet no help exists for it.
    saveAddinSetting("MenuLanguageFile", "Klingon");
    // Neither German nor the language file has help of its own here, so both fall back to the
    // English file.
    for (const int language : {1, 2}) {
        TextElements::SetCurrentMenuLanguage(language);
        ASSERT_TRUE(host->RunMacro("StartHelp"));
        EXPECT_EQ(opened.back().file, programDir() + "/Treva/Help/English.html") << language;
    }
}

TEST_F(WordHelpTest, WithoutHelpTheMessageNamesTheAddinsFolder) {
    // No help files, although the install folder is set.
    installHelp({});
    ModalAnswer answer(QMessageBox::Ok);
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Information");
    // The message names the add-in's own folder, not the help folder.
    EXPECT_EQ(answer.text(),
              "Help files not found.\n\nPlease, re-install Treva.NET, or copy the Treva.NET help files "
              "in the program directory \"" +
                  addinFolder() + "\" !");
    EXPECT_TRUE(opened.empty());

    // Without any install folder, the message still names the add-in's folder.
    Registry::Key::Open(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet")
        ->DeleteValue("InstallDir");
    ModalAnswer noFolder(QMessageBox::Ok);
    ASSERT_TRUE(host->RunMacro("StartHelp"));
    EXPECT_TRUE(noFolder.answered());
    EXPECT_TRUE(noFolder.text().endsWith("program directory \"" + addinFolder() + "\" !"));
}

TEST_F(WordHelpTest, AboutBoxShowsVersionAndFolderAndOpensThePages) {
    installHelp({"English.html"});
    QList<QUrl> pages;
    // Set to false before the second click, so the second page fails to open.
    bool browserWorks = true;
    DesktopServices::SetUrlHandler([&](const QUrl& url) {
        pages << url;
        return browserWorks;
    });
    ModalAnswer about([&](QWidget* modal) {
        auto* info = qobject_cast<Info*>(modal);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->windowTitle(), "About");
        EXPECT_EQ(info->TextBox_Versionsnummer->text(), "Version: 1.2 - 24 March 2003");
        EXPECT_EQ(info->TextBox_Programmverzeichnis->text(), "Program directory: \"" + addinFolder() + "\"");
        EXPECT_EQ(info->Label_Programmer->text(), "Programmed by:");
        // The homepage opens, and no message follows.
        QTest::mouseClick(info->Label_Homepage, Qt::LeftButton);
        browserWorks = false;
        MessageBoxRecorder failure;
        // The programmer's page fails, so exactly one message names that page.
        QTest::mouseClick(info->Label_ProgrammerName, Qt::LeftButton);
        // The page that did not open is named.
        EXPECT_EQ(failure.texts,
                  QStringList({ModalAnswer::asShown(TextElements::GetText(0, "Miscellaneous", "NotOpened")
                                                        .replace("{v1}", AddinTexts::AuthorPage()))}));
        EXPECT_TRUE(failure.texts.value(0).contains("https://www.morvane.example/members/treva-team"));
        // F1 on the about box opens the default help topic, which is the one viewer call counted
        // below.
        QTest::keyClick(info->CommandButton_OK, Qt::Key_F1);
        QTest::mouseClick(info->CommandButton_OK, Qt::LeftButton);
    });
    ASSERT_TRUE(host->RunMacro("AboutTrevanet"));
    EXPECT_TRUE(about.answered());
    // Both pages were passed to the handler in click order, including the one that failed.
    EXPECT_EQ(pages, QList<QUrl>({QUrl("https://www.morvane.example"),
                                  QUrl("https://www.morvane.example/members/treva-team")}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].command, HelpViewer::DisplayTopic);
}

// The desktop's opener gives up only after the about box's message window has gone: the page is
// named once all the same, while the about box stays usable.
TEST_F(WordHelpTest, AboutBoxNamesAPageTheDesktopGaveUpOn) {
    FakeOpener opener(3);
    MessageBoxRecorder failure;
    bool answered = false;
    ModalAnswer about([&](QWidget* modal) {
        auto* info = qobject_cast<Info*>(modal);
        ASSERT_TRUE(info);
        QTest::mouseClick(info->Label_Homepage, Qt::LeftButton);
        // Waits for the failure that the opener reports after the message window has gone.
        answered = QTest::qWaitFor([&] { return !failure.texts.isEmpty(); }, 10000);
        QTest::qWait(100);
        // The about box is still open and usable when the failure comes.
        EXPECT_TRUE(info->isVisible());
        info->CommandButton_OK->click();
    });
    ASSERT_TRUE(host->RunMacro("AboutTrevanet"));
    EXPECT_TRUE(about.answered());
    EXPECT_TRUE(answered);
    EXPECT_EQ(failure.texts,
              QStringList({ModalAnswer::asShown(TextElements::GetText(0, "Miscellaneous", "NotOpened")
                                                    .replace("{v1}", AddinTexts::HomePage()))}));
    // The opener was asked for the homepage exactly once.
    EXPECT_EQ(opener.opened(), QStringList({QUrl(AddinTexts::HomePage()).toString()}));
}

TEST_F(WordHelpTest, AddinTextsInBothLanguages) {
    struct Case {
        int language;
        QString group;
        QString key;
        QString text;
    };
    // Expected texts by language, group and key. Several expect the key itself, such as
    // "SourceText" and "Caption", and the message that the template is not loaded holds two CR
    // characters in a row.
    const std::vector<Case> cases = {
        {1, "Menu", "ShowOptions", "&Optionen"},
        {1, "KeyEvents", "End", "EndID"},
        {0, "Languages", "German", "German"},
        {1, "Languages", "German", "Deutsch"},
        {0, "Menu", "TrevanetNotActive",
         "The Treva.NET template \"Trevanet.dot\" is not loaded.\r\rPlease re-install the Treva.NET add-in."},
        {1, "Menu", "TrevanetNotActive",
         "Die Treva.NET-Vorlage \"Trevanet.dot\" ist nicht geladen.\r\rBitte installieren Sie das "
         "Treva.NET-Add-in neu."},
        {1, "Dialog_MorvMessages", "ExplorerIniFailed", "Der Webbrowser konnte nicht gestartet werden."},
        {0, "Dialog_Options", "Frame_SourceText", "SourceText"},
        {1, "Dialog_EditShortCut", "Label_OldShortcuts", "Alter Tastenkürzel:"},
        {0, "Dialog_Main", "Caption", "Caption"},
    };
    // Each case names its group and key when it fails.
    for (const Case& c : cases)
        EXPECT_EQ(TextElements::GetText(c.language, c.group, c.key), c.text)
            << c.group.toStdString() << "/" << c.key.toStdString();
}

} // namespace
