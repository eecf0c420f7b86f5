/*
 * Keeps one process-wide account record that every caller reaches through Account().
 * ReadAccountSettings fills it from the "General" settings section, and ForgetMember blanks its
 * identity fields both in memory and in those settings. ResetState swaps in a default record
 * without touching the settings.
 */
#include "service/Constants.h"

#include "common/Variables.h"

namespace Constants {

ServiceAccount& Account() {
    // A function-local static is built on the first call, so all callers share one record.
    static ServiceAccount account;
    return account;
}

void ReadAccountSettings() {
    ServiceAccount& a = Account();
    const auto text = [](const char* name) {
        // A text setting that is absent comes back as a null QString, the default passed here.
        return Variables::GetSetting(Variables::SettingText, "General", name, QString()).toString();
    };
    a.ServiceIsAdmin =
        Variables::GetSetting(Variables::SettingBoolean, "General", "IsAdmin", "False").toBool();
    a.ServiceIsMod = Variables::GetSetting(Variables::SettingBoolean, "General", "IsMod", "False").toBool();
    a.ServiceBanned = text("Banned");
    a.ServiceUserId = text("MorvUserID");
    a.ServiceUserName = text("MorvUserName");
    a.ServiceUserLevel = text("MorvUserLevel");
    a.ServiceMaxQuestions = text("MorvUserMaxQues");
    a.ServiceQuestionsPerDay = text("MorvUserQuesPerDay");
}

bool ForgetMember() {
    ServiceAccount& a = Account();
    a.ServiceIsAdmin = false;
    a.ServiceIsMod = false;
    a.ServiceBanned.clear();
    a.ServiceUserId.clear();
    a.ServiceUserName.clear();
    a.ServiceUserLevel.clear();
    bool written = true;
    for (const char* name : {"Banned", "MorvUserID", "MorvUserName", "MorvUserLevel"})
        written = Variables::SaveSetting("General", name, QString()) && written;
    for (const char* name : {"IsAdmin", "IsMod"})
        written = Variables::SaveSetting("General", name, QStringLiteral("False")) && written;
    return written;
}

void ResetState() {
    // A default record means both flags are false and all texts are empty, and no setting is
    // written.
    Account() = ServiceAccount();
}

} // namespace Constants
