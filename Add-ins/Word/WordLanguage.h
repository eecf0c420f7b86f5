#pragma once

#include "platform/WordHost.h"

#include <QtGlobal>

// The language lists of the word processor's command-bar combo boxes: they list the
// display list of the language table (common/Language.h) of the interface language, in
// order, and their positions count from 1. A position is read against the order the lists
// were filled in, whatever the interface language is by then.
namespace Language {

// Builds the table of the interface language, empties the combo and adds the name of every
// language of the display list.
void FillLanguageList(Word::IWordHost& word, Word::ObjectId combo);

// The locale id of the language at the combo's chosen position; 0 when none is chosen
// or on any failure.
qint32 GetComboLanguageLCID(Word::IWordHost& word, Word::ObjectId combo);

// The 1-based position of the first listed language with that locale id; -1 for -1 and
// for an id no listed language has.
int FindLanguageListIndex(qint32 localeId);

// Forgets the order of the filled lists, as at start-up.
void ResetListedLanguages();

} // namespace Language
