/*
 * Reads Word's install roots and start-up folder from the registry and the user's application-data
 * folder. The start-up folder search tries the current user's STARTUP-PATH for Office 11.0 down to
 * 8.0, and each of those falls back to the application-data folder. Only when all of that is empty
 * does GetWordStartupFolder consult the Common\General StartUp name and the Explorer Shell Folders
 * AppData value. The result is trimmed of trailing slashes and kept only if it names an existing
 * directory. Typed reads go through GetUserRegValue and QueryRegValue, which turn strings and
 * 32-bit numbers into QVariant values.
 */
#include "desktop/GetWordFolders.h"

#include "common/Variables.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace GetWordFolders {

namespace {

// Reads from the local machine hive; version is the Office number as text, so "9.0" reads the Path
// value under Office\9.0\Word\InstallRoot.
QString installRoot(const char* version) {
    return Variables::RegReadValue(
        Registry::Root::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Office\\%1\\Word\\InstallRoot").arg(QLatin1String(version)),
        QStringLiteral("Path"));
}

QString optionsKey(const char* version) {
    return QStringLiteral("Software\\Microsoft\\Office\\%1\\Word\\Options").arg(QLatin1String(version));
}

// A stored STARTUP-PATH wins when it converts to non-empty text. Otherwise GetAppDataFolder, which
// already ends in "/", is joined directly, so a folder X/ gives X/Microsoft/Word/Startup. With
// neither, the result is empty, and that is what sends GetWordStartupFolder on to its later
// fallbacks.
QString startupPath(const char* version) {
    const QVariant path = GetUserRegValue(optionsKey(version), QStringLiteral("STARTUP-PATH"));
    if (path.isValid() && !path.toString().isEmpty())
        return path.toString();
    const QString appData = GetAppDataFolder();
    return appData.isEmpty() ? QString() : appData + QStringLiteral("Microsoft/Word/Startup");
}

// The current user's plain string value, without the settings encoding.
QString userString(const QString& keyPath, const QString& valueName) {
    return Variables::RegReadValue(Registry::Root::CurrentUser, keyPath, valueName);
}

} // namespace

QString GetWordInstallRoot9() {
    return installRoot("9.0");
}

QString GetWordInstallRoot10() {
    return installRoot("10.0");
}

QString GetWordInstallRoot11() {
    return installRoot("11.0");
}

QString GetStartupPath8() {
    return startupPath("8.0");
}

QString GetStartupPath9() {
    return startupPath("9.0");
}

QString GetStartupPath10() {
    return startupPath("10.0");
}

QString GetStartupPath11() {
    return startupPath("11.0");
}

// Newest version first: the first non-empty path from 11.0 down to 8.0 is taken.
QString GetWordStartupFolder() {
    QString folder = GetStartupPath11();
    if (folder.isEmpty())
        folder = GetStartupPath10();
    if (folder.isEmpty())
        folder = GetStartupPath9();
    if (folder.isEmpty())
        folder = GetStartupPath8();

    // Without an application-data folder, the folder that Word's own settings name.
    QString startupName;
    // Runs only while folder is still empty. The first version whose Common\General StartUp name
    // is set decides, and its STARTUP-PATH is then read as plain text. startupName is kept for the
    // next step even if that path is empty.
    for (const char* version : {"11.0", "10.0", "9.0", "8.0"}) {
        if (!folder.isEmpty())
            break;
        startupName = userString(
            QStringLiteral("Software\\Microsoft\\Office\\%1\\Common\\General").arg(QLatin1String(version)),
            QStringLiteral("StartUp"));
        if (!startupName.isEmpty()) {
            folder = userString(optionsKey(version), QStringLiteral("STARTUP-PATH"));
            break;
        }
    }
    // Last resort: the Shell Folders AppData value plus Word's folder, named by the StartUp value
    // found above or "StartUp" when none was. For example, AppData A with no name gives
    // A/Microsoft/Word/StartUp.
    if (folder.isEmpty()) {
        const QString appData = userString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("AppData"));
        if (!appData.isEmpty())
            folder = appData + QStringLiteral("/Microsoft/Word/") +
                     (startupName.isEmpty() ? QStringLiteral("StartUp") : startupName);
    }

    // Trailing slashes are dropped but a lone "/" is kept, so "X/Startup//" becomes "X/Startup".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // A path that is not an existing directory, a file for example, yields an empty result.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    return folder;
}

QString GetAppDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The appended "/" lets callers join a relative part directly; an empty location stays empty
    // rather than becoming "/".
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}

QVariant GetUserRegValue(const QString& keyPath, const QString& valueName) {
    QVariant value;
    // value stays invalid when the key cannot be opened. QueryRegValue's status is ignored, so a
    // value of an unsupported type also leaves it invalid here.
    if (const auto key = Registry::Key::Open(Registry::Root::CurrentUser, keyPath))
        QueryRegValue(*key, valueName, value);
    return value;
}

int QueryRegValue(const Registry::Key& key, const QString& valueName, QVariant& value) {
    const std::optional<Registry::Value> found = key.Query(valueName);
    if (!found) {
        value = QVariant();
        return QueryValueMissing;
    }
    switch (found->type) {
    case Registry::ValueType::String:
    case Registry::ValueType::ExpandString: {
        // A stored text ends at its first NUL, as the platform's buffers do.
        const qsizetype nul = found->text.indexOf(QChar(0));
        // For example, "abc" followed by a NUL and "def" becomes "abc"; text without a NUL is kept
        // whole.
        value = nul < 0 ? found->text : found->text.left(nul);
        return QuerySucceeded;
    }
    case Registry::ValueType::DWord:
        value = QVariant::fromValue(found->dword);
        return QuerySucceeded;
    // Binary and other types return -1 and leave value as the caller passed it.
    default:
        return QueryUnsupportedType;
    }
}

} // namespace GetWordFolders
