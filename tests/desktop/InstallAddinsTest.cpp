/*
 * Tests the InstallAddins dialog and the AddinInstallation calls behind it. It covers registering
 * the toolbar library and its entry in the browser's list, choosing the Word library by installed
 * version, copying the Word 97 template into the start-up folder, and recording the program folder
 * for installed add-ins. place copies a fixture library to a path under the program directory.
 * click and AnswerMessage capture the message box an action shows. Several tests put a folder
 * named HKEY_LOCAL_MACHINE.reg under registryRoot so that machine-level writes fail. Status labels
 * are checked after actions and on freshly opened dialogs, so the status comes from current state
 * rather than from the dialog's memory.
 */
#include "desktop/InstallAddins.h"

#include "common/Directories.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/AddinFiles.h"
#include "desktop/AddinInstallation.h"
#include "tests/desktop/DesktopTest.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/MappedFile.h"
#include "tests/support/ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using Registry::Key;
using Registry::Root;
using Registry::Value;

namespace {

// English text for a key of this dialog's text section; the expected messages are built from it.
QString English(const QString& key) {
    return TextElements::GetText(0, "Dialog_InstallAddins", key);
}

// A success message as the box shows it.
QString Success(const QString& key, const QString& launchKey) {
    return ModalAnswer::asShown(English(key) + "\r\r" + English(launchKey));
}

class InstallAddinsTest : public DesktopTest {
protected:
    std::unique_ptr<InstallAddins> open() {
        auto dialog = std::make_unique<InstallAddins>(nullptr);
        dialog->show();
        return dialog;
    }

    // Clicks the button and returns the one message box it showed, with its text, icon, title and
    // whether it was answered.
    static ShownMessage click(QPushButton* button) {
        return AnswerMessage([button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // The class id is the value name under the browser's toolbar list key. The value is the
    // toolbar's caption, or "" once removed.
    static QString toolbarEntry(const QString& classId) {
        return Variables::RegReadValue(Root::LocalMachine, AddinInstallation::ToolbarListKey, classId);
    }

    // Each version gets its own Path, "/opt/office/" followed by the version, under that version's
    // InstallRoot key.
    static void setInstallRoot(const char* version) {
        const auto key = Key::Create(
            Root::LocalMachine, QString("SOFTWARE\\Microsoft\\Office\\%1\\Word\\InstallRoot").arg(version));
        ASSERT_TRUE(key && key->SetValue("Path", Value::String("/opt/office/" + QString(version))));
    }

    // Word's start-up folder, named by Word 2003's setting.
    QString startupFolder() const {
        const QString folder = programDir() + "/Word Startup";
        QDir().mkpath(folder);
        const auto key = Key::Create(Root::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Word\\Options");
        EXPECT_TRUE(key && key->SetValue("STARTUP-PATH", Value::String(folder)));
        return folder;
    }
};

TEST_F(InstallAddinsTest, InstallingTheToolbarRegistersItAndEntersItInTheBrowsersList) {
    const QString library = place(FIXTURE_TOOLBAR, AddinFiles::ToolbarLibrary);
    const QString classId = classIdOf(library, "CToolbar");
    auto dialog = open();
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Not installed");

    const ShownMessage shown = click(dialog->CommandButton_InstallIE);
    ASSERT_TRUE(shown.answered);
    EXPECT_EQ(shown.text,
              "The Add-in was installed successfully.\n\nPlease (re-)launch the Internet Explorer and "
              "activate the toolbar \"Treva.NET Toolbar\".");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.title, "Information");
    // Registration points the class id's in-process server at the placed library.
    EXPECT_EQ(Directories::GetInprocServerPath(classId), library);
    EXPECT_EQ(toolbarEntry(classId), "Treva.NET Toolbar");
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Installed");
    // A newly opened dialog also shows "Installed", so the status is read from the registry, not
    // kept from the click.
    EXPECT_EQ(open()->Label_StatusIE->text(), "Installed");

    // Registered, but taken out of the browser's list by hand.
    Variables::RegDeleteValueOf(Root::LocalMachine, AddinInstallation::ToolbarListKey, classId);
    // The status needs both the registration and the list entry: removing the entry alone shows
    // "Not installed".
    EXPECT_EQ(open()->Label_StatusIE->text(), "Not installed");
}

TEST_F(InstallAddinsTest, UninstallingTheToolbarRemovesTheRegistrationAndTheEntry) {
    const QString library = place(FIXTURE_TOOLBAR, AddinFiles::ToolbarLibrary);
    const QString classId = classIdOf(library, "CToolbar");
    // Installed directly, before the dialog opens, so that the dialog starts with "Installed".
    ASSERT_EQ(AddinInstallation::InstallToolbar(), AddinInstallation::Outcome::Done);
    auto dialog = open();
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Installed");

    const ShownMessage shown = click(dialog->CommandButton_UninstallIE);
    EXPECT_EQ(shown.text, Success("UninstallSuccess", "LaunchIE"));
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(Directories::GetInprocServerPath(classId), "");
    EXPECT_EQ(toolbarEntry(classId), "");
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Not installed");
}

TEST_F(InstallAddinsTest, AFailedUnregistrationKeepsTheBrowsersEntry) {
    // This fixture's library fails to unregister, so its list entry must be kept and the status
    // must stay "Installed".
    const QString library = place(FIXTURE_TOOLBAR_STUCK, AddinFiles::ToolbarLibrary);
    const QString classId = classIdOf(library, "CToolbar");
    ASSERT_EQ(AddinInstallation::InstallToolbar(), AddinInstallation::Outcome::Done);
    auto dialog = open();

    const ShownMessage shown = click(dialog->CommandButton_UninstallIE);
    EXPECT_EQ(shown.text, ModalAnswer::asShown(English("UninstallFailure")));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(toolbarEntry(classId), "Treva.NET Toolbar");
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Installed");
}

TEST_F(InstallAddinsTest, AToolbarEntryThatCannotBeRemovedIsAFailure) {
    place(FIXTURE_TOOLBAR, AddinFiles::ToolbarLibrary);
    ASSERT_EQ(AddinInstallation::InstallToolbar(), AddinInstallation::Outcome::Done);
    // A folder in place of the local machine's tree: the browser's list cannot be written.
    const QString tree = QDir(registryRoot()).filePath("HKEY_LOCAL_MACHINE.reg");
    ASSERT_TRUE(QFile::remove(tree));
    ASSERT_TRUE(QDir().mkdir(tree));
    auto dialog = open();

    const ShownMessage shown = click(dialog->CommandButton_UninstallIE);
    EXPECT_EQ(shown.text, ModalAnswer::asShown(English("UninstallFailure")));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
}

TEST_F(InstallAddinsTest, ALibraryWithoutTheToolbarClassCannotBeRemoved) {
    place(FIXTURE_OTHER_CLASS, AddinFiles::ToolbarLibrary);
    auto dialog = open();

    const ShownMessage shown = click(dialog->CommandButton_UninstallIE);
    EXPECT_EQ(shown.text, ModalAnswer::asShown(English("UninstallFailure")));
    EXPECT_EQ(shown.title, "Error");
}

TEST_F(InstallAddinsTest, ALibraryWithoutTheToolbarClassIsNeverRegistered) {
    const QString library = place(FIXTURE_OTHER_CLASS, AddinFiles::ToolbarLibrary);
    auto dialog = open();

    const ShownMessage shown = click(dialog->CommandButton_InstallIE);
    EXPECT_EQ(shown.text, ModalAnswer::asShown(English("InstallFailure")));
    EXPECT_EQ(shown.title, "Error");
    // Its entry point would have registered its own class.
    EXPECT_EQ(Directories::GetInprocServerPath(classIdOf(library, "OtherClass")), "");
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Not installed");
}

TEST_F(InstallAddinsTest, AToolbarEntryThatCannotBeWrittenIsAFailure) {
    place(FIXTURE_TOOLBAR, AddinFiles::ToolbarLibrary);
    // A folder in place of the local machine's tree: nothing can be written there.
    ASSERT_TRUE(QDir(registryRoot()).mkdir("HKEY_LOCAL_MACHINE.reg"));
    auto dialog = open();

    const ShownMessage shown = click(dialog->CommandButton_InstallIE);
    EXPECT_EQ(shown.text, ModalAnswer::asShown(English("InstallFailure")));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Not installed");
}

TEST_F(InstallAddinsTest, AMissingLibraryIsReportedAndChangesNothing) {
    auto dialog = open();
    for (QPushButton* button : {dialog->CommandButton_InstallIE, dialog->CommandButton_UninstallIE}) {
        const ShownMessage shown = click(button);
        EXPECT_EQ(shown.text, ModalAnswer::asShown(English("AddinNotFound")));
        EXPECT_EQ(shown.icon, QMessageBox::Warning);
        EXPECT_EQ(shown.title, "Error");
    }
    // The Word buttons are checked only after an install root exists; without one they answer
    // OnlyWord2000 instead.
    setInstallRoot("9.0");
    for (QPushButton* button : {dialog->CommandButton_InstallWord, dialog->CommandButton_UninstallWord})
        EXPECT_EQ(click(button).text, ModalAnswer::asShown(English("AddinNotFound")));
    EXPECT_EQ(dialog->Label_StatusIE->text(), "Not installed");
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Not installed");
}

TEST_F(InstallAddinsTest, WordTwoThousandIsChosenBeforeWordXP) {
    setInstallRoot("9.0");
    setInstallRoot("10.0");
    // The same fixture is placed under both names, so only the choice of library tells them apart.
    const QString word2000 = place(FIXTURE_WORD, AddinFiles::WordLibrary2000);
    const QString wordXP = place(FIXTURE_WORD, AddinFiles::WordLibraryXP);
    auto dialog = open();
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Not installed");

    const ShownMessage installed = click(dialog->CommandButton_InstallWord);
    EXPECT_EQ(installed.text, Success("InstallSuccess", "LaunchWord"));
    EXPECT_EQ(installed.icon, QMessageBox::Information);
    EXPECT_EQ(installed.title, "Information");
    EXPECT_TRUE(Directories::IsComponentRegistered(word2000, "InterfaceWord"));
    EXPECT_FALSE(Directories::IsComponentRegistered(wordXP, "InterfaceWord"));
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Installed");

    // Removing warns under the information title.
    const ShownMessage removed = click(dialog->CommandButton_UninstallWord);
    EXPECT_EQ(removed.text, Success("UninstallSuccess", "LaunchWord"));
    EXPECT_EQ(removed.icon, QMessageBox::Warning);
    EXPECT_EQ(removed.title, "Information");
    EXPECT_FALSE(Directories::IsComponentRegistered(word2000, "InterfaceWord"));
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Not installed");
}

TEST_F(InstallAddinsTest, WordXPAndWordTwoThousandThreeEachGetTheirLibrary) {
    const struct {
        const char* version;
        QString library;
    } cases[] = {{"10.0", AddinFiles::WordLibraryXP}, {"11.0", AddinFiles::WordLibrary2003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Cleared for each version so that the other version's install root plays no part in the
        // choice.
        clearState();
        setInstallRoot(c.version);
        const QString library = place(FIXTURE_WORD, c.library);
        EXPECT_EQ(AddinInstallation::ChosenWordLibrary(), library);
        EXPECT_EQ(AddinInstallation::RegisterWordLibrary(true), AddinInstallation::Outcome::Done);
        EXPECT_TRUE(AddinInstallation::WordAddinInstalled());
    }
}

TEST_F(InstallAddinsTest, EachInstalledAddinIsToldTheProgramFolderAndAFailedOneIsNot) {
    // Reads the program folder that installs record in the machine tree, or "" when none is
    // recorded.
    const auto programFolder = [] {
        return Variables::RegReadValue(Root::LocalMachine, Directories::ProgramFolderKey,
                                       Directories::ProgramFolderValue);
    };
    // An add-in that was not installed is told nothing.
    ASSERT_EQ(AddinInstallation::InstallToolbar(), AddinInstallation::Outcome::FileMissing);
    EXPECT_EQ(programFolder(), "");

    const struct {
        const char* addin;
        std::function<AddinInstallation::Outcome()> install;
    } cases[] = {
        {"toolbar",
         [this] {
             place(FIXTURE_TOOLBAR, AddinFiles::ToolbarLibrary);
             return AddinInstallation::InstallToolbar();
         }},
        {"Word library",
         [this] {
             setInstallRoot("10.0");
             place(FIXTURE_WORD, AddinFiles::WordLibraryXP);
             return AddinInstallation::RegisterWordLibrary(true);
         }},
        {"Word 97 template",
         [this] {
             startupFolder();
             place(FIXTURE_WORD, AddinFiles::Word97Template);
             return AddinInstallation::InstallWord97Template();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addin);
        // Each case starts from a cleared state, so the folder it finds can only come from its own
        // install.
        clearState();
        EXPECT_EQ(programFolder(), "");
        ASSERT_EQ(c.install(), AddinInstallation::Outcome::Done);
        EXPECT_EQ(programFolder(), Directories::GetProgramDir());
    }
    // Removing an add-in leaves the folder for the other one.
    ASSERT_EQ(AddinInstallation::UninstallWord97Template(), AddinInstallation::Outcome::Done);
    EXPECT_EQ(programFolder(), Directories::GetProgramDir());
}

// An add-in installed without its program folder recorded cannot start the program: that is a
// failure, told as one, naming where the folder could not be recorded.
TEST_F(InstallAddinsTest, AnAddinWhoseProgramFolderCannotBeRecordedIsAFailureTold) {
    const QString installed = startupFolder() + "/TrevaNET.dot";
    QDir(programDir()).mkpath("Add-ins/Word/97");
    writeFile(programDir() + "/" + AddinFiles::Word97Template, "template");
    // A folder in place of the local machine's tree: nothing can be recorded there.
    ASSERT_TRUE(QDir(registryRoot()).mkdir("HKEY_LOCAL_MACHINE.reg"));
    auto dialog = open();

    const ShownMessage shown = AnswerMessage([&] { dialog->InstallWord97DOT(); });
    EXPECT_EQ(
        shown.text,
        ModalAnswer::asShown(
            English("ProgramFolderNotRecorded").replace("{v1}", QDir::toNativeSeparators(registryRoot()))));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.title, "Error");
    EXPECT_TRUE(QFile::exists(installed));
    // A direct second install reports the same outcome, so the failure does not depend on the
    // dialog.
    EXPECT_EQ(AddinInstallation::InstallWord97Template(),
              AddinInstallation::Outcome::ProgramFolderNotRecorded);
}

TEST_F(InstallAddinsTest, WithoutWordTheButtonsRefuseAndTheTemplateTellsTheStatus) {
    const QString folder = startupFolder();
    // No install root is set, so the status depends only on whether the template is in the
    // start-up folder.
    EXPECT_EQ(open()->Label_StatusWord->text(), "Not installed");
    writeFile(folder + "/TrevaNET.dot", "template");
    auto dialog = open();
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Installed");

    for (QPushButton* button : {dialog->CommandButton_InstallWord, dialog->CommandButton_UninstallWord}) {
        const ShownMessage shown = click(button);
        // OnlyWord2000 is compared raw, without asShown, unlike the other messages.
        EXPECT_EQ(shown.text, English("OnlyWord2000"));
        EXPECT_EQ(shown.icon, QMessageBox::Warning);
        EXPECT_EQ(shown.title, "Error");
    }
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Installed");
}

TEST_F(InstallAddinsTest, TheWordNinetySevenTemplateIsCopiedAndRemoved) {
    auto dialog = open();
    // No start-up folder at all.
    EXPECT_EQ(AnswerMessage([&] { dialog->InstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("WordNotInstalled")));
    EXPECT_EQ(AnswerMessage([&] { dialog->UninstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("WordNotInstalled")));

    const QString installed = startupFolder() + "/TrevaNET.dot";
    // A start-up folder now exists but the source template does not, so install reports
    // AddinNotFound, and uninstall finds nothing to remove.
    EXPECT_EQ(AnswerMessage([&] { dialog->InstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("AddinNotFound")));
    EXPECT_EQ(AnswerMessage([&] { dialog->UninstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("DOTNotInstalled")));

    QDir(programDir()).mkpath("Add-ins/Word/97");
    writeFile(programDir() + "/" + AddinFiles::Word97Template, "new template");
    writeFile(installed, "old template");
    // The copy overwrites the old installed template with the new one.
    const ShownMessage copied = AnswerMessage([&] { dialog->InstallWord97DOT(); });
    EXPECT_EQ(copied.text, Success("InstallSuccess", "LaunchWord"));
    EXPECT_EQ(copied.icon, QMessageBox::Information);
    EXPECT_EQ(readFile(installed), "new template");
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Installed");

    const ShownMessage removed = AnswerMessage([&] { dialog->UninstallWord97DOT(); });
    EXPECT_EQ(removed.text, Success("UninstallSuccess", "LaunchWord"));
    // The success text for removal shows under the error title.
    EXPECT_EQ(removed.title, "Error");
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_EQ(dialog->Label_StatusWord->text(), "Not installed");

    // A template that cannot be deleted (a folder in its place) is in use.
    ASSERT_TRUE(QDir().mkpath(installed + "/busy"));
    EXPECT_EQ(AnswerMessage([&] { dialog->InstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("WordAddinActive")));
    EXPECT_EQ(AnswerMessage([&] { dialog->UninstallWord97DOT(); }).text,
              ModalAnswer::asShown(English("DOTNotInstalled")));
}

// A running Word keeps the template it loaded: the new one takes its place beside it, never
// written into it. A copy that cannot be read to its end leaves the installed one as it was.
TEST_F(InstallAddinsTest, TheTemplateWordHasLoadedIsReplacedNotWrittenInto) {
    const QString installed = startupFolder() + "/TrevaNET.dot";
    const QString source = programDir() + "/" + AddinFiles::Word97Template;
    QDir(programDir()).mkpath("Add-ins/Word/97");
    writeFile(installed, "old template");
    writeFile(source, "new template");
    // Maps the installed file as a running Word would hold it. After the install, the mapping
    // still reads the old bytes, and the path now names a new file.
    const MappedFile loaded(installed);
    ASSERT_TRUE(loaded.IsMapped());

    ASSERT_EQ(AddinInstallation::InstallWord97Template(), AddinInstallation::Outcome::Done);
    EXPECT_EQ(loaded.Content(), "old template");
    EXPECT_TRUE(loaded.LeftItsPath());
    EXPECT_EQ(readFile(installed), "new template");

    // A program file that fails at its first read, as a damaged disk fails.
    ASSERT_TRUE(QFile::remove(source));
    // On Linux, reading /proc/self/mem from its start fails, so the copy fails at its first read.
    ASSERT_TRUE(QFile::link("/proc/self/mem", source));
    EXPECT_EQ(AddinInstallation::InstallWord97Template(), AddinInstallation::Outcome::Failed);
    EXPECT_EQ(readFile(installed), "new template");
    // The installed template is left as it was, and no other file, hidden ones included, remains
    // in the start-up folder after the failed copy.
    EXPECT_EQ(QDir(startupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"TrevaNET.dot"});
}

TEST_F(InstallAddinsTest, CaptionsHelpAndClose) {
    HelpTopicRecorder help(programDir());
    auto dialog = open();
    EXPECT_EQ(dialog->objectName(), "InstallAddins");
    EXPECT_EQ(dialog->windowTitle(), "Install Add-ins");
    EXPECT_EQ(dialog->Frame_Word->title(), "Microsoft Word toolbar");
    EXPECT_EQ(dialog->Frame_InternetExplorer->title(), "Internet Explorer toolbar");
    EXPECT_EQ(dialog->CommandButton_InstallIE->text(), "Install IE toolbar");
    EXPECT_EQ(dialog->CommandButton_Close->text(), "Close");
    int german = 1;
    dialog->ChangeLang(german);
    EXPECT_EQ(dialog->CommandButton_UninstallWord->text(), "Word-Symbolleiste deinstallieren");
    // Both status captions share one text.
    EXPECT_EQ(dialog->Label_StatusIEL->text(), dialog->Label_StatusWordL->text());
    EXPECT_EQ(dialog->Label_StatusIEL->text(), "Status:");

    QTest::keyClick(dialog->CommandButton_InstallWord, Qt::Key_F1);
    QTest::mouseClick(dialog->CommandButton_Help, Qt::LeftButton);
    // F1 on a button and the Help button open the same help context.
    EXPECT_EQ(help.contexts, (QList<int>{530, 530}));

    QTest::mouseClick(dialog->CommandButton_Close, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
