#pragma once

#include "platform/WordHost.h"

// The two commands that hand a request to the main program.
namespace Diverse {

// Brings the main program to the front (starting it when needed), without the
// connection-failure message.
void ActivateMainProgram();

// Sends the word processor's selection as a search: an empty selection is widened to
// the word, else the sentence, else the paragraph at the insertion point; the languages
// are those the toolbar's boxes show, else the add-in's settings General/"SourceLang" and
// "TargetLang".
void SearchSelection(Word::IWordHost& word);

} // namespace Diverse
