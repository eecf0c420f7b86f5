/*
 * Supplies the shared help setup and look for the add-in's windows. InstallHelp gives Help the
 * function that finds the help folder, the add-in's folder and a single topic. ApplyVisualStyle
 * recolours controls chosen by their names.
 */
#include "Add-ins/Word/DialogUtilities.h"

#include "Add-ins/Word/SendData.h"
#include "common/Help.h"

#include <QWidget>

namespace DialogUtilities {

void InstallHelp(int contextId, std::function<QString()> addinFolder) {
    Help::SetHelpFolder(&HelpFolder);
    Help::SetOwnFolder(std::move(addinFolder));
    Help::SetHelpTopics({{QString(), contextId}});
}

QString HelpFolder() {
    const QString folder = SendData::GetMainProgramDir();
    // Joined with '/', so a main program folder "X" gives "X/Help".
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Help");
}

QString WindowsVersionName() {
    return QStringLiteral("Failed");
}

void ApplyVisualStyle(QWidget* form) {
    if (!form || !WindowsVersionName().contains(QStringLiteral("XP")))
        return;
    const QColor background = form->palette().color(QPalette::Window);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString name = control->objectName().toLower();
        // Matched on lowercased substrings of object names, so "CommandButton_OK" matches
        // "commandbutton_" and group boxes or combo boxes never match.
        if (name.contains(QStringLiteral("label_")) || name.contains(QStringLiteral("commandbutton_")) ||
            name.contains(QStringLiteral("optionbutton_")) || name.contains(QStringLiteral("checkbox_"))) {
            QPalette palette = control->palette();
            palette.setColor(QPalette::Button, background);
            palette.setColor(QPalette::Window, background);
            control->setPalette(palette);
        }
    }
}

} // namespace DialogUtilities
