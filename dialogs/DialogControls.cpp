#include "dialogs/DialogControls.h"

#include "common/Variables.h"

QString MemberSetting(const char* name) {
    return Variables::GetSetting(Variables::SettingText, QStringLiteral("General"), QLatin1String(name),
                                 QString())
        .toString();
}
