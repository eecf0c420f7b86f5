#pragma once

#include "platform/WordHost.h"

#include <QString>

// The add-in's own copy of the common modules: its settings store under
// "Software\TrevanetDOT\", its built-in texts, its language folder beside its own
// folder, its help in the main program's folder, and what the word processor does
// around a message to the main program.
namespace AddinSettings {

inline constexpr char SettingsKey[] = "Software\\TrevanetDOT\\";
// The help context of the add-in's one topic.
constexpr int HelpContext = 500;

// Sets all of it up for the add-in connected to `word`.
void Install(Word::IWordHost& word);

// "LanguageFiles" in the main program's folder, where the program and its localisation
// editor keep them; empty while the program's folder is unknown.
QString LanguageFilesDir(Word::IWordHost& word);

} // namespace AddinSettings
