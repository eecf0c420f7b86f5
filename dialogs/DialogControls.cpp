#include "dialogs/DialogControls.h"

#include "common/Variables.h"

#include <QProgressBar>

QString MemberSetting(const char* name) {
    return Variables::GetSetting(Variables::SettingText, QStringLiteral("General"), QLatin1String(name),
                                 QString())
        .toString();
}

void ShowConfidenceScale(QProgressBar* bar) {
    bar->setRange(0, 5);
    bar->setFormat(QStringLiteral("%v / %m"));
    bar->setTextVisible(true);
    bar->reset();
}
