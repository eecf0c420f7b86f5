#include "Add-ins/Word/AddinSettings.h"

#include "Add-ins/Word/AddinStartup.h"
#include "Add-ins/Word/AddinTexts.h"
#include "Add-ins/Word/DialogUtilities.h"
#include "Add-ins/Word/SendData.h"
#include "common/TextElements.h"
#include "common/Variables.h"

namespace AddinSettings {

void Install(Word::IWordHost& word) {
    Variables::SetSettingsKey(QLatin1String(SettingsKey));
    AddinTexts::Install();
    Word::IWordHost* host = &word;
    TextElements::SetLanguageFilesDir([host] { return LanguageFilesDir(*host); });
    DialogUtilities::InstallHelp(HelpContext, [host] { return AddinStartup::GetAddinFolder(*host); });
    SendData::SetHost({word.PathSeparator(), [host] { host->Activate(); }});
}

QString LanguageFilesDir(Word::IWordHost& word) {
    // The program and its localisation editor keep the language files in the program's folder,
    // which the program recorded when it installed the add-in; the add-in offers the same files.
    const QString folder = SendData::GetMainProgramDir();
    if (folder.isEmpty())
        return {};
    return folder + word.PathSeparator() + QStringLiteral("LanguageFiles");
}

} // namespace AddinSettings
