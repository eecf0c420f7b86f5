/*
 * Finds the program folder and its databases folder, the name to put in document headers, and
 * whether an add-in library is registered as an in-process component. Registration is checked in
 * two steps. First the class id is read from a text block embedded in the library file, without
 * loading the library. Then the registry's InprocServer32 entry for that id must name the same
 * file, and that file must exist. The helpers in the anonymous namespace find and parse that
 * block, and they report failures as text in the caller's QString rather than by throwing.
 */
#include "common/Directories.h"

#include "common/Variables.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace Directories {

namespace {

// The marker and version line that start every block. This binary holds its own copy of the
// marker, which is one reason a scan must try each occurrence.
const QByteArray TypeLibMarker = QByteArrayLiteral("TREVANET-TYPELIB 1\n");

// The parsed content of a block: the library id, and the classes in block order. Every id is
// already braced and in upper case.
struct TypeLib {
    QString libraryId;
    QList<std::pair<QString, QString>> classes; // name, id
};

// Normalizes an id to the braced upper-case form. Text that does not begin with "{" is refused,
// and so is text that QUuid::fromString reads as null. For example, "{ab...}" comes back as
// "{AB...}".
std::optional<QString> braced(QByteArrayView text) {
    const QUuid id = QUuid::fromString(QLatin1String(text));
    if (id.isNull() || !text.startsWith('{'))
        return std::nullopt;
    return id.toString(QUuid::WithBraces).toUpper();
}

// One block, from its marker to a NUL byte or the end of the data.
std::optional<TypeLib> parseTypeLib(QByteArrayView block) {
    // Everything after the first NUL is ignored, so a C string embedded in a binary ends at its
    // terminator.
    const qsizetype end = block.indexOf('\0');
    if (end >= 0)
        block = block.first(end);
    // The caller only passes data that starts at a marker, so this drops the marker together with
    // its newline.
    block = block.sliced(TypeLibMarker.size());
    TypeLib lib;
    bool libraryLine = true;
    // Splits on "\n" only. Empty lines are skipped, including the one left after a final newline.
    for (QByteArrayView line : QByteArray::fromRawData(block.data(), block.size()).split('\n')) {
        if (line.isEmpty())
            continue;
        if (libraryLine) {
            // The first non-empty line must be the library line. Any other line rejects the whole
            // block.
            if (!line.startsWith("library "))
                return std::nullopt;
            // "library " is 8 characters long, and the rest of the line must be a single braced
            // id.
            const auto id = braced(line.sliced(8));
            if (!id)
                return std::nullopt;
            lib.libraryId = *id;
            libraryLine = false;
            continue;
        }
        // The name runs from after "class " up to the last space, so it may hold spaces of its
        // own. In "class TrevanetBar {GUID}" the last space is at 17, which yields the 11
        // characters "TrevanetBar". A last space at or before 6 means there is no name.
        const qsizetype space = line.lastIndexOf(' ');
        if (!line.startsWith("class ") || space <= 6)
            return std::nullopt;
        const auto id = braced(line.sliced(space + 1));
        if (!id)
            return std::nullopt;
        lib.classes.append({QString::fromUtf8(line.sliced(6, space - 6)), *id});
    }
    // A block holding only the marker has no library line and is not readable.
    if (libraryLine)
        return std::nullopt;
    return lib;
}

// nullopt with the reason in error when the file holds no readable type information.
std::optional<TypeLib> readTypeLib(const QString& libraryFile, QString& error) {
    QFile file(libraryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(libraryFile, file.errorString());
        return std::nullopt;
    }
    // The whole file is read into memory and scanned as bytes.
    const QByteArray data = file.readAll();
    // The reader's own copy of the marker lies in every library that links it;
    // only a block that parses whole counts.
    for (qsizetype at = data.indexOf(TypeLibMarker); at >= 0; at = data.indexOf(TypeLibMarker, at + 1))
        if (auto lib = parseTypeLib(QByteArrayView(data).sliced(at)))
            return lib;
    // Reached when the file holds no marker or when no marked block parses whole.
    error = QStringLiteral("no type information in %1").arg(libraryFile);
    return std::nullopt;
}

} // namespace

// The sources are tried in order: TREVANET_HOME, then the executable's folder through Qt, then
// /proc/self/exe for calls made before a QCoreApplication exists.
QString GetProgramDir() {
    const QString configured = qEnvironmentVariable("TREVANET_HOME");
    QString dir = !configured.isEmpty() ? configured
                  : QCoreApplication::instance()
                      ? QCoreApplication::applicationDirPath()
                      : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    // Strips trailing slashes but keeps a lone "/": "/opt/x//" becomes "/opt/x".
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

// The folder is created only when it is absent; an existing folder is left as it is.
QString GetDatabasePath(const QString& fileName) {
    const QString folder = GetProgramDir() + QStringLiteral("/Databases");
    // The member's questions, answers and notes: a folder the program makes is his alone.
    if (!QFileInfo::exists(folder))
        PrivateFolder::Make(folder);
    return folder + QLatin1Char('/') + fileName;
}

// Each source is asked only when the one before gave an empty name. The result is empty if all
// three do.
QString GetUserDisplayName() {
    QString name = Variables::GetSetting(Variables::SettingText, QStringLiteral("General"),
                                         QStringLiteral("UserName"), QString())
                       .toString();
    if (name.isEmpty())
        name = Variables::RegReadValue(Registry::Root::CurrentUser,
                                       QStringLiteral("Software\\Microsoft\\User Location Service\\Client"),
                                       QStringLiteral("User Name"));
    if (name.isEmpty()) {
        // getpwuid gives null for a uid it does not know, and that leaves the name empty.
        if (const passwd* user = getpwuid(geteuid()))
            name = QString::fromLocal8Bit(user->pw_name);
    }
    return name;
}

QString GetInprocServerPath(const QString& classId) {
    // An empty id yields an empty path without a registry read.
    if (classId.isEmpty())
        return {};
    return Variables::RegReadValue(Registry::Root::ClassesRoot,
                                   QStringLiteral("CLSID\\") + classId + QStringLiteral("\\InprocServer32"),
                                   QString());
}

std::optional<QString> GetClassIdFromTypeLib(const QString& libraryFile, const QString& className,
                                             QString* error) {
    // The reason stays empty for a missing file or an unknown class. So *error is cleared in those
    // cases and only names a read or parse failure.
    QString reason;
    const auto result = [&]() -> std::optional<QString> {
        // A path that is not a regular file, such as a folder, gives nullopt with no reason.
        if (!QFileInfo(libraryFile).isFile())
            return std::nullopt;
        const std::optional<TypeLib> lib = readTypeLib(libraryFile, reason);
        if (!lib)
            return std::nullopt;
        if (className.isEmpty())
            return lib->libraryId;
        // The first class whose name matches, ignoring case, wins.
        for (const auto& [name, id] : lib->classes)
            if (name.toLower() == className.toLower())
                return id;
        return std::nullopt;
    }();
    // When given, *error is written on every call.
    if (error)
        *error = reason;
    return result;
}

bool IsComponentRegistered(const QString& libraryFile, const QString& className, QString* error) {
    const auto classId = GetClassIdFromTypeLib(libraryFile, className, error);
    // An unreadable file leaves its reason in *error, and the registry is not read.
    if (!classId || classId->isEmpty())
        return false;
    const QString server = GetInprocServerPath(*classId);
    if (server.isEmpty())
        return false;
    // The paths are compared as text, ignoring case, without being made absolute. The same file
    // named by another path therefore counts as not registered.
    return QFileInfo::exists(server) && server.toLower() == libraryFile.toLower();
}

} // namespace Directories
