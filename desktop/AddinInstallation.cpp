#include "desktop/AddinInstallation.h"

#include "common/Directories.h"
#include "common/Variables.h"
#include "desktop/AddinFiles.h"
#include "desktop/GetWordFolders.h"
#include "desktop/Register.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AddinInstallation {

namespace {

bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

QString toolbarClassId(const QString& library) {
    return Directories::GetClassIdFromTypeLib(library, AddinFiles::ToolbarClass).value_or(QString());
}

// The template's place in Word's start-up folder; empty when that folder does not exist.
QString installedTemplate() {
    const QString folder = GetWordFolders::GetWordStartupFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder + QLatin1Char('/') + AddinFiles::TemplateFileName;
}

// The add-in just installed finds the program through this folder: it starts the program from
// there when it is not running, and opens its help. Without it the add-in is of no use.
Outcome recordProgramFolder() {
    const auto key = Registry::Key::Create(Registry::Root::LocalMachine, Directories::ProgramFolderKey);
    return key && key->SetValue(Directories::ProgramFolderValue,
                                Registry::Value::String(Directories::GetProgramDir()))
               ? Outcome::Done
               : Outcome::ProgramFolderNotRecorded;
}

// The copy is written beside the installed file and renamed over it, never written into it: a
// Word that has the old one loaded keeps the file it loaded, and a copy that fails leaves it as it
// was. An installed file that cannot be replaced is in use.
Outcome replaceWithCopy(const QString& source, const QString& target) {
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return Outcome::Failed;
    QSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly))
        return QFileInfo::exists(target) ? Outcome::TemplateInUse : Outcome::Failed;
    // Read to its end, whatever size the file reports; a copy that stops short replaces nothing.
    char buffer[64 * 1024];
    qint64 count = 0;
    while ((count = from.read(buffer, sizeof buffer)) > 0)
        if (to.write(buffer, count) != count)
            break;
    if (count != 0)
        to.cancelWriting();
    if (to.commit())
        return Outcome::Done;
    return QFileInfo::exists(target) && to.error() == QFileDevice::RenameError ? Outcome::TemplateInUse
                                                                               : Outcome::Failed;
}

} // namespace

QString ToolbarLibrary() {
    return AddinFiles::InProgramDir(AddinFiles::ToolbarLibrary);
}

QString ChosenWordLibrary() {
    if (!GetWordFolders::GetWordInstallRoot9().isEmpty())
        return AddinFiles::InProgramDir(AddinFiles::WordLibrary2000);
    if (!GetWordFolders::GetWordInstallRoot10().isEmpty())
        return AddinFiles::InProgramDir(AddinFiles::WordLibraryXP);
    if (!GetWordFolders::GetWordInstallRoot11().isEmpty())
        return AddinFiles::InProgramDir(AddinFiles::WordLibrary2003);
    return {};
}

bool WordInstalled() {
    return !ChosenWordLibrary().isEmpty();
}

bool ToolbarInstalled() {
    const QString library = ToolbarLibrary();
    if (!Directories::IsComponentRegistered(library, AddinFiles::ToolbarClass))
        return false;
    const QString classId = toolbarClassId(library);
    return !classId.isEmpty() &&
           !Variables::RegReadValue(Registry::Root::LocalMachine, ToolbarListKey, classId).isEmpty();
}

bool WordAddinInstalled() {
    if (WordInstalled())
        return Directories::IsComponentRegistered(ChosenWordLibrary(), AddinFiles::WordClass);
    const QString dot = installedTemplate();
    return !dot.isEmpty() && isFile(dot);
}

Outcome InstallToolbar() {
    const QString library = ToolbarLibrary();
    if (!isFile(library))
        return Outcome::FileMissing;
    const QString classId = toolbarClassId(library);
    if (classId.isEmpty() || !Register::RegisterComServer(library, true))
        return Outcome::Failed;
    // A toolbar missing from the browser's list is not installed, whatever the
    // registration says.
    const auto list = Registry::Key::Create(Registry::Root::LocalMachine, ToolbarListKey);
    if (!list || !list->SetValue(classId, Registry::Value::String(ToolbarTitle)))
        return Outcome::Failed;
    return recordProgramFolder();
}

Outcome UninstallToolbar() {
    const QString library = ToolbarLibrary();
    if (!isFile(library))
        return Outcome::FileMissing;
    // Without its class id the toolbar's entry in the browser's list cannot be found, and the
    // browser would go on listing it.
    const QString classId = toolbarClassId(library);
    if (classId.isEmpty() || !Register::RegisterComServer(library, false))
        return Outcome::Failed;
    if (!Variables::RegDeleteValueOf(Registry::Root::LocalMachine, ToolbarListKey, classId))
        return Outcome::Failed;
    return Outcome::Done;
}

Outcome RegisterWordLibrary(bool doRegister) {
    const QString library = ChosenWordLibrary();
    if (library.isEmpty() || !isFile(library))
        return Outcome::FileMissing;
    if (!Register::RegisterComServer(library, doRegister))
        return Outcome::Failed;
    return doRegister ? recordProgramFolder() : Outcome::Done;
}

Outcome InstallWord97Template() {
    const QString target = installedTemplate();
    if (target.isEmpty())
        return Outcome::NoStartupFolder;
    const QString source = AddinFiles::InProgramDir(AddinFiles::Word97Template);
    if (!isFile(source))
        return Outcome::FileMissing;
    if (const Outcome placed = replaceWithCopy(source, target); placed != Outcome::Done)
        return placed;
    return recordProgramFolder();
}

Outcome UninstallWord97Template() {
    const QString target = installedTemplate();
    if (target.isEmpty())
        return Outcome::NoStartupFolder;
    if (!isFile(target))
        return Outcome::NoTemplate;
    return QFile::remove(target) ? Outcome::Done : Outcome::TemplateInUse;
}

} // namespace AddinInstallation
