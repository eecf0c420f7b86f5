#pragma once

class frmToolbar;

// The toolbar's commands: each hands a request to the main program.
namespace MainCommands {

// Brings the main program to the front, starting it when needed; no message when it
// cannot be reached.
void ActivateMainProgram();
// Sends the text of the search field as a search with the stored languages, keeps it in
// the field's list and empties the field; nothing for a text of blanks and line breaks.
void SearchFromToolbar(frmToolbar* form);
// Opens the toolbar's help topic.
void ShowToolbarHelp();

} // namespace MainCommands
