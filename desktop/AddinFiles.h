#pragma once

#include <QString>

// Where the two add-in libraries and the Word 97 template lie, relative to the program
// folder. The add-ins' build writes the libraries there under exactly these names (no
// "lib" prefix); the installation dialog registers them from there, and the start-up
// offer looks for the Word 2000 library before it offers the installation.
namespace AddinFiles {

// The browser toolbar library; its type information names the class "CToolbar".
inline const QString ToolbarLibrary = QStringLiteral("Add-ins/IE/TrevanetBar.so");

// The Word add-in library, one build per Word edition; its type information names the
// class "InterfaceWord". Word 2000 (Office 9.0), Word XP (10.0), Word 2003 (11.0).
inline const QString WordLibrary2000 = QStringLiteral("Add-ins/Word/2000/TrevaNET.so");
inline const QString WordLibraryXP = QStringLiteral("Add-ins/Word/XP/TrevaNET.so");
inline const QString WordLibrary2003 = QStringLiteral("Add-ins/Word/XXX/TrevaNET.so");

// The template that Word 97 loads from its start-up folder, and its name there.
inline const QString Word97Template = QStringLiteral("Add-ins/Word/97/TrevaNET.dot");
inline const QString TemplateFileName = QStringLiteral("TrevaNET.dot");

// The classes whose registration tells that an add-in is installed.
inline const QString ToolbarClass = QStringLiteral("CToolbar");
inline const QString WordClass = QStringLiteral("InterfaceWord");

// The full path of one of the files above in the program folder.
QString InProgramDir(const QString& relativePath);

} // namespace AddinFiles
