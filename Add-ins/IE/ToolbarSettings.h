#pragma once

#include <QString>

// The toolbar's own copy of the common modules: its settings store under
// "Software\TrevanetIEBar\", the add-ins' built-in texts, the language folder beside
// its own folder, and its help in the main program's folder with one topic.
namespace ToolbarSettings {

inline constexpr char SettingsKey[] = "Software\\TrevanetIEBar\\";
// The help context of the toolbar's one topic.
constexpr int HelpContext = 210;

// Sets it all up; `libraryFile` is the toolbar library's file.
void Install(const QString& libraryFile);

// "LanguageFiles" in the parent of the library's folder; empty for an unknown file.
QString LanguageFilesDir(const QString& libraryFile);

} // namespace ToolbarSettings
