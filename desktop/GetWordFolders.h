#pragma once

#include <QString>
#include <QVariant>

#include "platform/Registry.h"

// What the program knows of Microsoft Word on this computer: which versions are installed
// (the install roots of Word 2000, XP and 2003, Office 9.0, 10.0 and 11.0) and the folder
// from which Word loads its start-up templates. Nothing here reports a failure: a missing
// key, value or folder gives an empty text (or an invalid QVariant), and the callers decide.
namespace GetWordFolders {

// The local machine's value "Path" of "SOFTWARE\Microsoft\Office\<n>\Word\InstallRoot";
// not empty when that Word version is installed.
QString GetWordInstallRoot9();
QString GetWordInstallRoot10();
QString GetWordInstallRoot11();

// Word's start-up folder, without a final separator; empty when no such folder exists.
QString GetWordStartupFolder();

// The current user's "STARTUP-PATH" of "Software\Microsoft\Office\<n>\Word\Options", or,
// when it is missing or empty, the application-data folder and "Microsoft/Word/Startup".
QString GetStartupPath8();
QString GetStartupPath9();
QString GetStartupPath10();
QString GetStartupPath11();

// The user's application-data folder followed by "/"; empty when there is none.
QString GetAppDataFolder();

// A value of the current user's registry as QueryRegValue gives it; invalid when the key
// or the value is missing.
QVariant GetUserRegValue(const QString& keyPath, const QString& valueName);

// Statuses of QueryRegValue.
enum QueryStatus : int { QuerySucceeded = 0, QueryValueMissing = 2, QueryUnsupportedType = -1 };

// A string or expandable string (its environment references left as they are) as text, a
// 32-bit number as a number. Another type leaves value untouched; a missing value makes it
// invalid.
int QueryRegValue(const Registry::Key& key, const QString& valueName, QVariant& value);

} // namespace GetWordFolders
