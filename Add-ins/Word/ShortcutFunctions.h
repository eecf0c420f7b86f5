#pragma once

#include "platform/WordHost.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The add-in's keyboard shortcuts: key bindings of its template to its macros. The
// word processor is told not to save the template, so the add-in keeps the bindings in
// its setting General/"ShortKeys" and makes them again at every start.
//
// Key codes are the word processor's: the key's code plus 256 for Shift, 512 for Ctrl
// and 1024 for Alt. "ShortKeys" (a KeyBindingList) holds entries joined by "|-|", each
// one or more key codes joined by "|", then "|.|" and the macro's name.
namespace ShortcutFunctions {

// Stores KeyBindingsText as General/"ShortKeys".
void SaveKeyBindings(Word::IWordHost& word);

// Every binding of the customization context, in the word processor's order: code,
// "|.|", the command after its last "."; joined by "|-|".
QString KeyBindingsText(Word::IWordHost& word);

// Makes the template's bindings those of "ShortKeys": nothing when it is empty or the
// template cannot be made the customization context; otherwise clears every binding
// whose key code is none of the saved ones and binds each saved key to its macro
// unless it already runs it. Only keys that the shortcut editor can record count as saved.
void RestoreKeyBindings(Word::IWordHost& word, Word::ObjectId addinTemplate);

// The key codes of a saved list, whole numbers only, that the shortcut editor can record: a key
// with a key code of its own, with or without Shift, Ctrl and Alt.
QSet<qint32> SavedKeyCodes(const QString& keyBindingList);

// The display text of a ";"-list of key codes (from the first field up to an empty
// one; fields that are not numbers are skipped), the texts joined by " OR ", as FieldsLine
// makes it. `presentation` above 0 uses the word processor's own key texts.
QString DescribeShortcuts(Word::IWordHost& word, const QString& keyCodes, int language, int presentation);
// Texts from outside (the word processor's key names and commands, a language file's captions) on
// one line: each a field of the line (ShownText::FieldLine), closed before they are joined by
// `separator`, and no more of them than a line holds, "…" for the rest. The line is shown as it
// stands: closed again as one field, it would be set apart in a direction its first field decides,
// which could read the fields after it in reverse order.
QString FieldsLine(const QStringList& texts, const QString& separator);
QString ShortcutDisplayText(Word::IWordHost& word, qint32 keyCode, int language, int presentation);
QString KeyDisplayName(Word::IWordHost& word, qint32 key, int language, int presentation);

// The key code of a key press (key code and shift state: 1 Shift, 2 Ctrl, 4 Alt); 0
// when the press makes no shortcut: a modifier key alone, a key without a key code whatever
// the modifiers, Backspace alone, or a key the word processor has no name for.
qint32 ShortcutFromKeyEvent(Word::IWordHost& word, int keyCode, int shift);

// Mode 1 binds the key to the command in the category unless it already runs it; any
// other mode clears the key's binding.
void BindKey(Word::IWordHost& word, int mode, qint32 keyCode, int category, const QString& command);

} // namespace ShortcutFunctions
