#pragma once

#include <QString>

#include <optional>

// The program's folders, the user's name for document headers, and the registration
// of the add-in libraries as COM-style components.
namespace Directories {

// The folder of the Trevanet executable (TREVANET_HOME overrides it), without a
// trailing "/"; callers append "/" and a name ("Help", "LanguageFiles", "Downloads").
QString GetProgramDir();

// Where the add-ins find the program folder (local machine): the program's add-in installation
// writes it for each add-in it installs; the add-ins read it to start the program and to find
// its help.
inline const QString ProgramFolderKey = QStringLiteral("Software\\Morvane\\Trevanet");
inline const QString ProgramFolderValue = QStringLiteral("InstallDir");

// The path of fileName in the program folder's "Databases", which is created when it
// is missing.
QString GetDatabasePath(const QString& fileName);

// The first non-empty of: the setting General/"UserName", the location service's
// "User Name" in the registry, the user's login name.
QString GetUserDisplayName();

// The default value of HKEY_CLASSES_ROOT\CLSID\<classId>\InprocServer32, or empty.
QString GetInprocServerPath(const QString& classId);

// The class id ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case) of the class
// named className (compared without case) in the type information of libraryFile, or
// the library's own id when className is empty. nullopt when the file does not exist,
// has no such class, or exists but holds no readable type information. The callers
// are dialog handlers that show an add-in's status or a failure message, so the last
// case throws nothing: it sets *error (when given) to the reason, and a caller that
// must tell it apart looks there. *error is cleared otherwise.
//
// The type information is read from the file without loading it. It is a text block
// of lines separated by "\n", ended by a NUL byte or the end of the file:
//
//   TREVANET-TYPELIB 1
//   library {GUID}
//   class <name> {GUID}        (one line per class, in the library's order)
//
// A library embeds it as a character array that the linker keeps, in one of its own
// source files (a static library's unused objects would be left out):
//   [[gnu::used]] static const char typeLib[] = "TREVANET-TYPELIB 1\n"
//       "library {GUID}\n" "class TrevanetBar {GUID}\n";
// A separate file holding only the block works as well. The first block in the file
// that parses whole is the one read.
std::optional<QString> GetClassIdFromTypeLib(const QString& libraryFile, const QString& className,
                                             QString* error = nullptr);

// True when the class of that library is registered with exactly libraryFile (paths
// compared without case) as its in-process server, and that file exists. A file
// without readable type information is not registered; *error says so as in
// GetClassIdFromTypeLib.
bool IsComponentRegistered(const QString& libraryFile, const QString& className, QString* error = nullptr);

} // namespace Directories
