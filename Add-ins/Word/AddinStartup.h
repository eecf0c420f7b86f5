#pragma once

#include "platform/WordHost.h"

#include <QString>

// Start-up of the add-in in the word processor and the handling of its template
// "Trevanet.dot", which lies beside the add-in library and holds the macros that run
// the add-in's commands.
namespace AddinStartup {

// The start-up sequence, run when the word processor's own start-up is complete; every
// step ignores its failures.
void OnStartupComplete(Word::IWordHost& word);

// Deletes every global template whose name contains "trevanet" (any case); true when
// one was deleted.
bool RemoveAddinTemplates(Word::IWordHost& word);
// Deletes "Trevanet.dot" from the "Startup" folder of the word processor's program folder.
void DeleteStartupTemplateCopy(Word::IWordHost& word);
// Loads the template of the add-in folder as a global template.
void LoadAddinTemplate(Word::IWordHost& word);

// The folder of the registered library of the COM add-in "Trevanet.InterfaceWord"
// (ProgID compared exactly); empty when there is none.
QString GetAddinFolder(Word::IWordHost& word);
// The folder of the registered in-process server of a class id; empty when none.
QString GetComServerFolder(Word::IWordHost& word, const QString& classId);

// The loaded template named "trevanet.dot" (any case); 0 when it is not loaded.
Word::ObjectId FindAddinTemplate(Word::IWordHost& word);
// Tells the word processor not to offer saving the template; nothing when it is not loaded.
void MarkTemplateSaved(Word::IWordHost& word);

// Builds before "10." only: false when the word processor was started with an argument
// beginning with "/n" or with an existing file, so that it shows no menus of the add-in.
bool CheckWordCommandLine();
// The same test of a command line.
bool CheckWordCommandLine(const QString& commandLine);
// The process's command line as one text, arguments with blanks in double quotes.
QString GetCommandLineText();

// The toolbar's language combos: store the locale id of the chosen language.
void SaveSourceLanguage(Word::IWordHost& word);
void SaveTargetLanguage(Word::IWordHost& word);

} // namespace AddinStartup
