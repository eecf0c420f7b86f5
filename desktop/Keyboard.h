#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Key events in the two forms the program keeps them in, and their display texts.
//
// A shortcut code is one number per key combination: the key code (1 to 255) plus 256
// for Shift, 512 for Ctrl and 1024 for Alt (Ctrl+V is 598). Lists of codes are written
// in decimal joined by ";".
//
// A keystroke text is one step of a keystroke sequence typed into another program:
// modifier prefixes ("%" Alt, "^" Ctrl, "+" Shift, in that order) and one key, either a
// braced name ("{ENTER}", "{F5}") or the key's character (Ctrl+V is "^V"). The steps of a
// sequence are joined by ";", which is also the character of a key.
//
// Display texts ("Ctrl+Shift+End") come from the text group "KeyEvents" in the language
// asked for. Shift states are the key handlers' masks: 1 Shift, 2 Ctrl, 4 Alt.
namespace Keyboard {

struct KeyShortcut {
    QString Keys;    // the keystroke text; empty when the event makes no keystroke
    qint32 Code = 0; // the shortcut code; 0 when the event makes no shortcut
};

// The event of a modifier key alone, of a key without a key code, and a bare Backspace make
// neither. A key without modifiers has its code, but a keystroke text only when it has a braced name.
KeyShortcut ShortcutFromKeyEvent(qint16 keyCode, qint16 shift);

// The braced name of the key; for a key without one, its character ("" with specialOnly).
QString KeystrokeKeyText(qint16 keyCode, bool specialOnly);

// The steps of a keystroke sequence (keystroke texts joined by ";") up to the first empty one.
// A ";" that follows only modifier prefixes is the key of its step ("^;" is Ctrl and the ";"
// key), not the end of the step.
QStringList KeystrokeSteps(const QString& sequence);

// The display texts joined by ";" in `shown`, each step as it was shown. A ";" after "+" that
// ends the text or comes before another ";" is the ";" key of its step ("Ctrl+;").
QStringList ShownSteps(const QString& shown);

// The steps but the last, joined again by ";": the sequence after a Backspace in an editor.
QString WithoutLastStep(QStringList steps);

// "Alt+", "Ctrl+", "Shift+" (in this order, as held) and the key's name; "" below 1.
QString ShortcutText(qint32 code, int language);

// The display texts of the codes up to the first empty field, joined by " OR "; fields
// that are no number are left out.
QString ShortcutListText(const QString& codes, int language);

// The name of one key: its "KeyEvents" text, "TAB", "F1" to "F24", or its character ("<" for
// the key beside the left Shift).
QString KeyName(qint32 code, int language);

// The code of a key given with its modifiers in any order: each value is a modifier
// (256, 512, 1024), a key code, or 0; the first value that is no modifier is the key.
qint32 CombineShortcutCode(qint16 value1, qint16 value2, qint16 value3, qint16 value4);

// Whether any key is held down now.
bool AnyKeyDown();

} // namespace Keyboard
