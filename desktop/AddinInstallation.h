#pragma once

#include <QString>

// Installing and removing the two add-ins. Installing copies nothing: the library's own
// registration entry point records it in the registry (`Register`), and the toolbar is
// entered in the browser's list of toolbars as well. The Word 97 template is the one file
// that is copied, into Word's start-up folder.
namespace AddinInstallation {

// The browser's list of toolbars (local machine): one value per toolbar, named by its
// class id, holding ToolbarTitle.
inline const QString ToolbarListKey = QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar");
inline const QString ToolbarTitle = QStringLiteral("Treva.NET Toolbar");

// The toolbar library's full path.
QString ToolbarLibrary();
// The Word library for the first installed Word version in the order Word 2000, Word XP,
// Word 2003; empty when none of them is installed.
QString ChosenWordLibrary();
// Word 2000, XP or 2003 is installed.
bool WordInstalled();

// The toolbar's class is registered with the toolbar file itself, and the browser's list
// holds it.
bool ToolbarInstalled();
// With Word installed: the Word library's class is registered with that library. Without:
// Word's start-up folder holds the template.
bool WordAddinInstalled();

enum class Outcome {
    Done,
    FileMissing,     // the library or template is not where the program put it
    Failed,          // registration, the toolbar entry or the copy failed
    NoStartupFolder, // Word's start-up folder does not exist
    NoTemplate,      // the start-up folder holds no template to remove
    TemplateInUse,   // the template in the start-up folder cannot be deleted
    // Installed, but the program folder ("InstallDir") could not be recorded: the add-in cannot
    // start the program
    ProgramFolderNotRecorded,
};

// Registers the toolbar and enters it in the browser's list. A library whose type
// information has no toolbar class is not registered at all.
Outcome InstallToolbar();
// Unregisters the toolbar and, once that worked, takes it out of the browser's list.
Outcome UninstallToolbar();
// Registers or unregisters the chosen Word library.
Outcome RegisterWordLibrary(bool doRegister);
// Copies the Word 97 template into Word's start-up folder, replacing one that is there: the copy
// goes in beside it and takes its place at once, so that a running Word keeps the template it
// loaded.
Outcome InstallWord97Template();
// Deletes the template from Word's start-up folder.
Outcome UninstallWord97Template();

} // namespace AddinInstallation
