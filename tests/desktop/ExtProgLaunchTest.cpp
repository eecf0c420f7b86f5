/*
 * Drives the launcher, the program lists, the selection dialog and the busy window through real
 * key presses and mouse clicks, then reads what the LaunchTest base recorded: program starts,
 * keystrokes sent and windows opened. ExtProgLaunchTest gives each test a launcher over two
 * programs, shown active with its list focused. ProgramListsTest runs one table of commands over
 * the programs list and the launcher, in both menu languages, through a helper that answers or
 * closes any window a command opens. ShowMessagesTest acts as the main window, so the busy
 * window's download results come back to it.
 */
#include "desktop/ExtProgLaunch.h"

#include "common/TextElements.h"
#include "desktop/EditShortCut.h"
#include "desktop/ExtProgDefine.h"
#include "desktop/ExtProgSelect.h"
#include "desktop/ExternalProgs.h"
#include "desktop/Info.h"
#include "desktop/InstallAddins.h"
#include "desktop/ProgramListBox.h"
#include "desktop/ShowMessages.h"
#include "desktop/Update.h"
#include "platform/DesktopServices.h"
#include "service/DialogUnloading.h"
#include "tests/desktop/DesktopFakes.h"
#include "tests/support/EnterKey.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Shows `window` as the window the member works in; false when it did not become active.
bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    // QTest::qWaitForWindowActive returns false if the window is not active within its default
    // timeout; key clicks are only checked once this is known.
    return QTest::qWaitForWindowActive(window);
}

// The fixture holds two programs: Editor, with one shortcut code and the single keystroke step
// "x", and Dictionary, with two codes, window title "dictionary" and three steps.
class ExtProgLaunchTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        dictionary = makeProgram("dict/dictionary");
        editor = makeProgram("edit/editor");
        // Entries are separated by "|-|" and fields by "|..|": name, shortcut codes separated by
        // ";", then the definition. The list test below reads 598;1107 back as "Ctrl+V OR Alt+S".
        setPrograms("Editor|..|113|..|" + definition(editor, "", "x") + "|-|Dictionary|..|598;1107|..|" +
                    definition(dictionary, "dictionary", "%s;^v;{Enter}"));
        // The launcher is built after setPrograms, so its list holds both entries; host collects
        // the names of the windows the launcher opens.
        dialog = new ExtProgLaunch(&host);
        EXPECT_TRUE(ShowActive(dialog));
        // With the focus on the list, QTest key clicks on it arrive as the user's keys would.
        dialog->ListBox_ExternalProgs->setFocus();
    }
    void TearDown() override {
        // The launcher is deleted before the base teardown, the reverse of SetUp's order.
        delete dialog;
        LaunchTest::TearDown();
    }

    // "Launch" in `launcher` starts the editor once more.
    void LaunchStartsTheEditor(ExtProgLaunch& launcher) {
        const qsizetype before = starts.size();
        QTest::mouseClick(launcher.CommandButton_OK, Qt::LeftButton);
        // A failing ASSERT returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to end the test too.
        ASSERT_EQ(starts.size(), before + 1);
        EXPECT_EQ(starts.last().Program, editor);
    }

    QString dictionary;
    QString editor;
    RecordingHost host;
    // Created in SetUp and deleted in TearDown; the one-program tests build their own launchers
    // instead.
    ExtProgLaunch* dialog = nullptr;
};

TEST_F(ExtProgLaunchTest, TheListShowsEveryProgramWithItsShortcuts) {
    ProgramListBox* list = dialog->ListBox_ExternalProgs;
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->List(1, 0), "Dictionary");
    EXPECT_EQ(list->List(1, 1), "Ctrl+V OR Alt+S");
    // No row is chosen when the launcher opens, so "Launch" has nothing to start until the user
    // picks one.
    EXPECT_EQ(list->ListIndex(), -1);
}

// Row 0 (Editor) is chosen, yet Ctrl+V belongs to Dictionary, so the shortcut must ignore the
// selection.
TEST_F(ExtProgLaunchTest, AShortcutLaunchesItsProgramWhateverRowIsSelected) {
    dialog->ListBox_ExternalProgs->SetListIndex(0);
    QTest::keyClick(dialog->ListBox_ExternalProgs, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].Program, dictionary);
    // The program runs in its own folder, not in the test's current one.
    EXPECT_EQ(starts[0].WorkingFolder, QFileInfo(dictionary).absolutePath());
    // The keystroke string is split at ";" and each step is sent in order.
    EXPECT_EQ(sentKeys(), QStringList({"%s", "^v", "{Enter}"}));
    // Every step was typed while the started program's window was the active one.
    for (const Step& step : sent)
        EXPECT_EQ(step.ActiveTitle, "Stand-in Dictionary");
    // Unlike the "Launch" button, a shortcut leaves the launcher open.
    EXPECT_TRUE(dialog->isVisible());
    // The start ran through the busy window, which the host saw opened.
    EXPECT_TRUE(host.names.contains("ShowMessages"));
}

TEST_F(ExtProgLaunchTest, ArrowKeysStartNothingAndStillMoveTheSelection) {
    dialog->ListBox_ExternalProgs->SetListIndex(0);
    QTest::keyClick(dialog->ListBox_ExternalProgs, Qt::Key_Down);
    // An arrow key is not taken as a shortcut, yet the list still handles it and moves the choice
    // from row 0 to row 1.
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(dialog->ListBox_ExternalProgs->ListIndex(), 1);
}

TEST_F(ExtProgLaunchTest, LaunchStartsTheSelectedProgramAndCloses) {
    // A click with no row chosen starts nothing and keeps the dialog open.
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    dialog->ListBox_ExternalProgs->SetListIndex(0);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].Program, editor);
    // A launch through the button closes the launcher.
    EXPECT_FALSE(dialog->isVisible());
}

// A list of one program opens with nothing chosen and "Launch" off; Home, Down or Space chooses the
// program, as on any list, and "Launch" starts it.
TEST_F(ExtProgLaunchTest, AListOfOneProgramIsChosenByHomeDownOrSpace) {
    setPrograms("Editor|..|113|..|" + definition(editor, "", "x"));
    // Each key gets a fresh launcher, because the launch at the end of every pass closes it and
    // the next pass needs a list with nothing chosen.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        ExtProgLaunch launcher(&host);
        ASSERT_TRUE(ShowActive(&launcher));
        ProgramListBox* list = launcher.ListBox_ExternalProgs;
        ASSERT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_FALSE(launcher.CommandButton_OK->isEnabled());
        PressInList(list, key);
        EXPECT_EQ(list->ListIndex(), 0);
        EXPECT_TRUE(launcher.CommandButton_OK->isEnabled());
        Grab(&launcher, "launch-one-program-chosen");
        ASSERT_NO_FATAL_FAILURE(LaunchStartsTheEditor(launcher));
        EXPECT_FALSE(launcher.isVisible());
    }
}

// The one program's choice taken away (Ctrl+Space) leaves it current and "Launch" off; Home, End,
// Page Up or Page Down, which reach no other row, choose it again as the member expects, and
// "Launch" starts it.
TEST_F(ExtProgLaunchTest, TheOneProgramUnchosenIsChosenAgainByAKeyThatReachesIt) {
    setPrograms("Editor|..|113|..|" + definition(editor, "", "x"));
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        SCOPED_TRACE(key);
        ExtProgLaunch launcher(&host);
        ASSERT_TRUE(ShowActive(&launcher));
        ProgramListBox* list = launcher.ListBox_ExternalProgs;
        // Space first chooses the row; Ctrl+Space then takes the choice away while the row stays
        // current, which is the state this test needs.
        PressInList(list, Qt::Key_Space);
        ASSERT_EQ(list->ListIndex(), 0);
        PressInList(list, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_EQ(list->ListIndex(), -1);
        ASSERT_TRUE(list->currentIndex().isValid());
        EXPECT_FALSE(launcher.CommandButton_OK->isEnabled());
        // Each of these keys can only reach row 0 in a one-row list, and pressing it must choose
        // that row again.
        PressInList(list, key);
        EXPECT_EQ(list->ListIndex(), 0);
        EXPECT_TRUE(launcher.CommandButton_OK->isEnabled());
        ASSERT_NO_FATAL_FAILURE(LaunchStartsTheEditor(launcher));
    }
}

TEST_F(ExtProgLaunchTest, F1OpensHelpInsteadOfLaunching) {
    HelpTopicRecorder help(programDir());
    // The list now holds an entry with code 112; F1 must still only record one help context and
    // start nothing.
    setPrograms("Helpful|..|112|..|" + definition(editor, "", ""));
    QTest::keyClick(dialog->ListBox_ExternalProgs, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 1);
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(ExtProgLaunchTest, CaptionsInEnglishAndGerman) {
    EXPECT_EQ(dialog->windowTitle(), "Launch local program");
    EXPECT_EQ(dialog->CommandButton_OK->text(), "Launch");
    // Language 1 is German, as in the other tables, where 0 traces as English.
    int german = 1;
    dialog->ChangeLang(german);
    EXPECT_EQ(dialog->windowTitle(), "Lokales Programm starten");
    EXPECT_EQ(dialog->CommandButton_OK->text(), "Starten");
    EXPECT_EQ(dialog->Label_Shortcut->text(), "Tastenkürzel:");
}

// The lists of programs act on the program the user clicked or moved to, and on none once a
// Ctrl+click took its choice away: every command on a program is off then, and pressed does
// nothing. The list dialog and the launcher share the list; a table of both.
class ProgramListsTest : public LaunchTest {
protected:
    // What pressing `button` did: the window it opened with the program it names, the program it
    // removed or started; empty when it did nothing.
    QString pressed(QDialog* dialog, const QString& button) {
        // The list is found by object name, so this works for either dialog in the table.
        auto* list = dialog->findChild<ProgramListBox*>("ListBox_ExternalProgs");
        // Names and start count are taken before the click, so a removal or a start can be read by
        // comparison afterwards.
        const QStringList before = names(list);
        const qsizetype started = starts.size();
        QString did;
        // A launch shows the busy window, which closes itself; every other command opens a
        // window that is closed here at once.
        std::optional<ModalAnswer> answer;
        // The launcher's OK gets no answer, because its busy window closes on its own.
        if (button != "CommandButton_OK")
            answer.emplace([&did](QWidget* modal) {
                // A message box, such as a question before a removal, is answered Yes; did stays
                // empty, and the removal is then read from the list.
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    ModalAnswer::clickButton(box, QMessageBox::Yes);
                    return;
                }
                // did names the opened window and appends what its name and command boxes show,
                // giving for example "EditShortCut Lexicon".
                did = modal->objectName();
                for (const char* name : {"TextBox_Command", "TextBox_Name"})
                    if (auto* box = modal->findChild<QLineEdit*>(name))
                        did += ' ' + box->text();
                // Cancel closes the opened window, so the click below returns without changing
                // anything.
                modal->findChild<QPushButton*>("CommandButton_Cancel")->click();
            });
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        // Queued events run before the results are read.
        QCoreApplication::processEvents();
        // A start or a removal replaces whatever did held, so the result names the last effect
        // seen.
        if (starts.size() > started)
            did = "started " + QFileInfo(starts.last().Program).fileName();
        for (const QString& name : before)
            if (!names(list).contains(name))
                did = "removed " + name;
        return did;
    }

    // Collects the name column of every row, in list order.
    static QStringList names(const ProgramListBox* list) {
        QStringList texts;
        for (int row = 0; row < list->ListCount(); ++row)
            texts << list->List(row, ProgramListBox::NameColumn);
        return texts;
    }
};

TEST_F(ProgramListsTest, EveryCommandTakesTheProgramChosenAndNoneWhoseChoiceWasTakenAway) {
    const QString editor = makeProgram("edit/editor");
    const QString lexicon = makeProgram("dict/lexicon");
    // Builds the expected result of each command on a program. A start is named by file name, so
    // "Editor" becomes "started editor", matching the file made at "edit/editor".
    const auto what = [](const QString& command, const QString& program) -> QString {
        if (command == "CommandButton_Shortcut")
            return "EditShortCut " + program;
        if (command == "CommandButton_Edit")
            return "ExtProgDefine " + program;
        if (command == "CommandButton_Remove")
            return "removed " + program;
        return "started " + program.toLower();
    };
    const struct {
        const char* name;
        std::function<QDialog*(RecordingHost*)> open;
        QStringList commands;
        // The last command closes the dialog: it is pressed last, and only once.
        bool lastCloses;
    } cases[] = {
        {"programs list",
         [](RecordingHost* host) -> QDialog* { return new ExternalProgs(host); },
         {"CommandButton_Shortcut", "CommandButton_Edit", "CommandButton_Remove"},
         false},
        {"launcher",
         [](RecordingHost* host) -> QDialog* { return new ExtProgLaunch(host); },
         {"CommandButton_OK"},
         true},
    };
    // Language 0 traces as English and 1 as German; the language is set before each dialog is
    // built.
    for (const int language : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 0 ? ", English" : ", German"));
            TextElements::SetCurrentMenuLanguage(language);
            // The programs are set again on every pass because the final pass of the programs list
            // removes Editor. Lexicon has an empty shortcut field.
            setPrograms("Editor|..|113|..|" + definition(editor, "", "x") + "|-|Lexicon|..||..|" +
                        definition(lexicon, "", "y"));
            // Each case gets a fresh host, so names opened in one case do not show in the next.
            RecordingHost host;
            std::unique_ptr<QDialog> dialog(c.open(&host));
            ASSERT_TRUE(ShowActive(dialog.get()));
            auto* list = dialog->findChild<ProgramListBox*>("ListBox_ExternalProgs");
            const auto offered = [&] {
                QStringList on;
                for (const QString& command : c.commands)
                    if (dialog->findChild<QPushButton*>(command)->isEnabled())
                        on << command;
                return on;
            };
            // With no row chosen, every command button is off.
            EXPECT_EQ(offered(), QStringList()) << "before a click";

            ClickListRow(list, 1);
            EXPECT_EQ(list->ListIndex(), 1);
            EXPECT_EQ(offered(), c.commands) << "after a click";
            // Each command that neither closes the dialog nor removes the row acts on it at once.
            for (const QString& command : c.commands.mid(0, c.commands.size() - (c.lastCloses ? 1 : 0))) {
                if (command != "CommandButton_Remove") {
                    EXPECT_EQ(pressed(dialog.get(), command), what(command, "Lexicon"));
                }
            }

            // Ctrl+click takes the choice from row 1 while leaving it current.
            ClickListRow(list, 1, Qt::ControlModifier);
            EXPECT_EQ(list->ListIndex(), -1);
            EXPECT_EQ(list->currentIndex().row(), 1);
            EXPECT_EQ(offered(), QStringList()) << "after a Ctrl+click";
            // &c - cases is the index of the case, 0 or 1, and keeps the two images apart.
            Grab(dialog.get(), QString("program-list-unchosen-%1").arg(&c - cases));
            for (const QString& command : c.commands)
                EXPECT_EQ(pressed(dialog.get(), command), "") << command.toStdString();
            // Neither row was removed while nothing was chosen.
            EXPECT_EQ(names(list), QStringList({"Editor", "Lexicon"}));

            // Up moves from current row 1 to row 0 and chooses Editor.
            PressInList(list, Qt::Key_Up);
            EXPECT_EQ(list->ListIndex(), 0);
            EXPECT_EQ(offered(), c.commands) << "after the up arrow";
            // Command order matters here: the programs list presses Remove last, after Shortcut
            // and Edit have acted on Editor, and the launcher's OK starts the editor and closes
            // it.
            for (const QString& command : c.commands)
                EXPECT_EQ(pressed(dialog.get(), command), what(command, "Editor"));
            EXPECT_EQ(dialog->isVisible(), !c.lastCloses);
        }
    }
}

using ExtProgSelectTest = LaunchTest;

// ProgramExists is checked against ProgramList, which holds only "Lexicon". It is false with no
// catalogue rows, false with "Thesaurus" selected, and true only with "Lexicon" selected.
TEST_F(ExtProgSelectTest, OnlyAListedCatalogueEntryCountsAsExisting) {
    ProgramListBox list;
    list.AddItem("Lexicon");
    ExtProgSelect selection(nullptr);
    selection.ProgramList = &list;
    EXPECT_FALSE(selection.ProgramExists());
    selection.ListBox_Programs->addItem("Lexicon");
    selection.ListBox_Programs->addItem("Thesaurus");
    selection.ListBox_Programs->setCurrentRow(1);
    EXPECT_FALSE(selection.ProgramExists());
    selection.ListBox_Programs->setCurrentRow(0);
    EXPECT_TRUE(selection.ProgramExists());
}

TEST_F(ExtProgSelectTest, F1OpensItsHelp) {
    HelpTopicRecorder help(programDir());
    ExtProgSelect selection(nullptr);
    ASSERT_TRUE(ShowActive(&selection));
    QTest::keyClick(selection.ListBox_Programs, Qt::Key_F1);
    EXPECT_EQ(help.contexts.size(), 1);
}

// The busy window's two other tasks.
class ShowMessagesTest : public LaunchTest, public ShowMessagesHost {
protected:
    // Collects each download result in the order ShowModal delivered it.
    void SetDownloadSuccess(bool success) override { downloads << success; }
    QList<bool> downloads;
};

TEST_F(ShowMessagesTest, ADownloadTellsTheMainWindowWhetherItGotAFile) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/setup.bin", LoopbackHttpServer::text("installer", "application/octet-stream"));
    const QString folder = programDir() + "/Downloads";
    QDir().mkpath(folder);
    // The first path is routed on the server and the second is not, so the results must read true,
    // then false.
    for (const QString& path : {QStringLiteral("/setup.bin"), QStringLiteral("/missing.bin")}) {
        auto* busy = new ShowMessages(nullptr);
        busy->Aktion = "DownloadFile";
        busy->URL = server.origin() + path;
        busy->SavePath = folder;
        busy->MainWindow = this;
        // The download has finished by the time ShowModal returns, since the results are read
        // right after the loop.
        busy->ShowModal();
    }
    EXPECT_EQ(downloads, QList<bool>({true, false}));
    // The file is saved in SavePath under the last part of the URL's path.
    EXPECT_EQ(readFile(folder + "/setup.bin"), "installer");
}

TEST_F(ShowMessagesTest, ABrowserThatCannotOpenTheAddressIsReported) {
    QList<QUrl> opened;
    // The handler records each address and reports success, so any message box comes from
    // ShowMessages itself.
    DesktopServices::SetUrlHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    for (const QString& address :
         {QStringLiteral("https://example.org/"), QStringLiteral("ftp://example.org/")}) {
        MessageBoxWatch boxes;
        auto* busy = new ShowMessages(nullptr);
        busy->Procedure = "LaunchingBrowser";
        busy->Parameter = address;
        busy->ShowModal();
        // Only the ftp address produces a box, and the recorded list below shows that it never
        // reached the handler.
        EXPECT_EQ(boxes.texts.size(), address.startsWith("ftp") ? 1 : 0);
    }
    // The default handler is restored so later tests do not record into a gone lambda.
    DesktopServices::SetUrlHandler({});
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.org/")}));
}

TEST_F(ShowMessagesTest, AnUnknownTaskOnlyClosesTheWindow) {
    QPointer<ShowMessages> busy = new ShowMessages(nullptr);
    busy->Procedure = "Format the disk";
    // An unknown task ends as Accepted and starts nothing.
    EXPECT_EQ(busy->ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(ShowMessagesTest, EveryDialogClosesByItsFormName) {
    ProgramListBox list;
    QList<QPointer<DialogBase>> dialogs{new ExternalProgs(nullptr), new ExtProgDefine(nullptr),
                                        new ExtProgSelect(nullptr), new EditShortCut(nullptr),
                                        new ExtProgLaunch(nullptr)};
    const QStringList names = {"ExternalProgs", "ExtProgDefine", "ExtProgSelect", "EditShortCut",
                               "ExtProgLaunch"};
    for (int i = 0; i < dialogs.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // The object name must equal the form name, since UnloadDialog finds the dialog by that
        // name.
        EXPECT_EQ(dialogs[i]->objectName(), names[i]);
        dialogs[i]->show();
        DialogUnloading::UnloadDialog(names[i]);
        EXPECT_FALSE(dialogs[i]->isVisible());
        // The QPointer is null if the dialog was deleted on unloading, and deleting null does
        // nothing.
        delete dialogs[i];
    }
}

// Return on a button with the focus presses that button in every dialog of the desktop; Return in
// a box presses the dialog's default button, and none in the dialogs without one, whichever button
// had the focus before.
TEST_F(ShowMessagesTest, ReturnPressesTheFocusedButtonElseTheDefault) {
    QDomDocument reply;
    // The reply must parse, because the Update dialog reads its new version from this node.
    ASSERT_TRUE(reply.setContent(
        QStringLiteral("<new_version><no>1.3</no><link>https://www.morvane.example/s.exe</link>"
                       "<size>1000</size></new_version>")));
    const auto update = [&reply] {
        // The callback passed to Update always returns true.
        auto dialog =
            std::make_unique<Update>(nullptr, [](QString&, qint32, const QString&) { return true; });
        dialog->NewVersionNode = reply.documentElement();
        return dialog;
    };
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        QStringList inABox; // what Return in a box presses
    } cases[] = {
        {"ExternalProgs", [] { return std::make_unique<ExternalProgs>(nullptr); }, {}},
        {"ExtProgDefine", [] { return std::make_unique<ExtProgDefine>(nullptr); }, {}},
        {"ExtProgSelect", [] { return std::make_unique<ExtProgSelect>(nullptr); }, {}},
        {"ExtProgLaunch", [] { return std::make_unique<ExtProgLaunch>(nullptr); }, {}},
        {"EditShortCut", [] { return std::make_unique<EditShortCut>(nullptr); }, {"CommandButton_OK"}},
        {"Info", [] { return std::make_unique<Info>(nullptr); }, {"CommandButton_OK"}},
        {"InstallAddins", [] { return std::make_unique<InstallAddins>(nullptr); }, {"CommandButton_Close"}},
        {"Update", update, {"CommandButton_OK"}},
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " in language " + std::to_string(language));
            const std::unique_ptr<QDialog> dialog = c.make();
            ExpectReturnPressesTheFocusedButton(dialog.get(), 2, c.inABox);
            Grab(dialog.get(), QString("return-") + c.dialog);
            // Hidden before the dialog's unique_ptr deletes it at the end of the pass.
            dialog->hide();
        }
    }
}

} // namespace
