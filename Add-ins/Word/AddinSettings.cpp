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
    DialogUtilities::InstallHelp(500, [host] { return AddinStartup::GetAddinFolder(*host); });
    SendData::SetHost({word.PathSeparator(), [host] { host->Activate(); }});
}

QString LanguageFilesDir(Word::IWordHost& word) {
    const QString folder = AddinStartup::GetAddinFolder(word);
    if (folder.isEmpty())
        return {};
    return Variables::TextBeforeLast(folder, word.PathSeparator()) + QStringLiteral("/LanguageFiles");
}

} // namespace AddinSettings
