/*
 * Points the shared modules at the toolbar's settings key, its texts, its language folder and its
 * help, deriving both folders from the library's path.
 */
#include "Add-ins/IE/ToolbarSettings.h"

#include "Add-ins/Word/AddinTexts.h"
#include "Add-ins/Word/DialogUtilities.h"
#include "common/TextElements.h"
#include "common/Variables.h"

#include <QFileInfo>

namespace ToolbarSettings {

void Install(const QString& libraryFile) {
    Variables::SetSettingsKey(QLatin1String(SettingsKey));
    AddinTexts::Install();
    // The lambdas capture the path by value, so each folder is computed when it is asked for.
    TextElements::SetLanguageFilesDir([libraryFile] { return LanguageFilesDir(libraryFile); });
    DialogUtilities::InstallHelp(HelpContext,
                                 [libraryFile] { return QFileInfo(libraryFile).absolutePath(); });
}

QString LanguageFilesDir(const QString& libraryFile) {
    if (libraryFile.isEmpty())
        return {};
    const QString folder = QFileInfo(libraryFile).absolutePath();
    // For "/opt/app/bin/bar.so" the folder is "/opt/app/bin", and the result is
    // "/opt/app/LanguageFiles".
    return Variables::TextBeforeLast(folder, QStringLiteral("/")) + QStringLiteral("/LanguageFiles");
}

} // namespace ToolbarSettings
