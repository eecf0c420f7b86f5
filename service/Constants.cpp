#include "service/Constants.h"

#include "common/Variables.h"

namespace Constants {

ServiceAccount& Account() {
    static ServiceAccount account;
    return account;
}

void ReadAccountSettings() {
    ServiceAccount& a = Account();
    const auto text = [](const char* name) {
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
    Account().ServiceUserId.clear();
    Account().ServiceUserName.clear();
    const bool id = Variables::SaveSetting("General", "MorvUserID", QString());
    const bool name = Variables::SaveSetting("General", "MorvUserName", QString());
    return id && name;
}

void ResetState() {
    Account() = ServiceAccount();
}

} // namespace Constants
