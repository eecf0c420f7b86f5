#pragma once

#include <QString>

#include <functional>

class QWidget;

// What every window of the add-ins shares: their help (the main program's help files,
// one topic) and their look.
namespace DialogUtilities {

// The add-ins' help: the files in the folder "Help" of the main program's folder
// ("InstallDir"), with one topic: the general help opens `contextId`, every dialog's
// help the file's default topic. The missing-files message names `addinFolder`.
void InstallHelp(int contextId, std::function<QString()> addinFolder);
// The main program's "Help" folder; empty while "InstallDir" is not set.
QString HelpFolder();

// The name of the operating system as the add-in's look depends on it; here always
// "Failed" (no system the add-in knows).
QString WindowsVersionName();
// Gives labels, buttons, option buttons and check boxes the form's background colour on
// systems whose name contains "XP".
void ApplyVisualStyle(QWidget* form);

} // namespace DialogUtilities
