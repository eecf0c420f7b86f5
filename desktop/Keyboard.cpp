/*
 * Turns key events into the program's two stored forms, shortcut codes and keystroke texts, and
 * turns codes back into display texts. ShortcutFromKeyEvent builds both forms from one event: it
 * adds the modifier weights to the key code and puts the modifier prefixes before the key's
 * keystroke text. KeystrokeKeyText and KeyName share the function-key test and the keypad table,
 * so braced names and shown names cover the same keys. ShortcutText reverses the code arithmetic,
 * and ShortcutListText applies it to each field of a ";" list. KeystrokeSteps and ShownSteps split
 * joined sequences while keeping a ";" key inside its step.
 */
#include "desktop/Keyboard.h"

#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace Keyboard {

namespace {

// The modifier weights are separate bits above the largest key code, 255, so a key code and its
// modifiers never overlap. CombineShortcutCode treats a value equal to one of these weights as a
// modifier. KeyName gives a bare 256, 512 or 1024 the modifier's own name.
constexpr qint32 ShiftValue = 256;
constexpr qint32 CtrlValue = 512;
constexpr qint32 AltValue = 1024;

// Looks up the text named `key` in the "KeyEvents" group for the given language.
QString keyText(const char* key, int language) {
    return TextElements::GetText(language, QStringLiteral("KeyEvents"), QLatin1String(key));
}

// The character a key code stands for: what a punctuation key types on the US layout, "<" for
// the key beside the left Shift (as it types on the layouts that have it), else the character
// the system's ANSI code page gives the code; "" outside a byte.
QString characterOf(qint32 code) {
    switch (code) {
    case VirtualKeys::Oem102:
        return QStringLiteral("<");
    case VirtualKeys::Oem1:
        return QStringLiteral(";");
    case VirtualKeys::OemPlus:
        return QStringLiteral("=");
    case VirtualKeys::OemComma:
        return QStringLiteral(",");
    case VirtualKeys::OemMinus:
        return QStringLiteral("-");
    case VirtualKeys::OemPeriod:
        return QStringLiteral(".");
    case VirtualKeys::Oem2:
        return QStringLiteral("/");
    case VirtualKeys::Oem3:
        return QStringLiteral("`");
    case VirtualKeys::Oem4:
        return QStringLiteral("[");
    case VirtualKeys::Oem5:
        return QStringLiteral("\\");
    case VirtualKeys::Oem6:
        return QStringLiteral("]");
    case VirtualKeys::Oem7:
        return QStringLiteral("'");
    default:
        break;
    }
    // Only a single byte can go through the code page, so any other code gives an empty text.
    // KeyName relies on this for key values above 255 that reach its default case.
    if (code < 0 || code > 255)
        return {};
    return Unicode::AnsiToUnicode(QByteArray(1, char(code)));
}

// The keypad's operators: their braced names and the names shown for them.
struct KeypadOperator {
    qint32 Code;
    const char* Braced;
    const char* Shown;
};
// This one table gives both the braced keystroke name and the shown name, so KeystrokeKeyText and
// KeyName always agree on the keypad keys.
constexpr KeypadOperator KeypadOperators[] = {
    {VirtualKeys::Multiply, "{MULTIPLY}", "Num *"}, {VirtualKeys::Add, "{ADD}", "Num +"},
    {VirtualKeys::Subtract, "{SUBTRACT}", "Num -"}, {VirtualKeys::Decimal, "{DECIMAL}", "Num ."},
    {VirtualKeys::Divide, "{DIVIDE}", "Num /"},
};

// F1 to F24.
bool isFunctionKey(qint32 code) {
    // Callers subtract 111, so 112 becomes "F1" and 135 becomes "F24".
    return code >= 112 && code <= 135;
}

// Searches the table in order and returns null for any code that is not a keypad operator.
const KeypadOperator* keypadOperator(qint32 code) {
    for (const KeypadOperator& key : KeypadOperators)
        if (key.Code == code)
            return &key;
    return nullptr;
}

} // namespace

KeyShortcut ShortcutFromKeyEvent(qint16 keyCode, qint16 shift) {
    const int k = keyCode;
    // A key that the platform does not accept as a shortcut key gives an empty text and code 0.
    if (!VirtualKeys::IsShortcutKey(k))
        return {};
    const bool withShift = shift & VirtualKeys::ShiftMask;
    const bool withCtrl = shift & VirtualKeys::CtrlMask;
    const bool withAlt = shift & VirtualKeys::AltMask;
    // Without modifiers, only braced keys get a keystroke text, because specialOnly is true. For
    // example, 'A' (65) gives the empty text with code 65, while End (35) gives "{END}" with code
    // 35.
    if (!withShift && !withCtrl && !withAlt) {
        if (k == 8)
            return {};
        return {KeystrokeKeyText(keyCode, true), k};
    }
    QString prefix;
    qint32 code = k;
    // The prefixes are added in the fixed order Alt, Ctrl, Shift, whatever order the keys were
    // pressed in. For example, Ctrl+Shift+End gives "^+{END}" and 35 + 512 + 256 = 803.
    if (withAlt) {
        prefix += u'%';
        code += AltValue;
    }
    if (withCtrl) {
        prefix += u'^';
        code += CtrlValue;
    }
    if (withShift) {
        prefix += u'+';
        code += ShiftValue;
    }
    return {prefix + KeystrokeKeyText(keyCode, false), code};
}

// The checks run in order: function keys, then keypad operators, then the fixed braced names, then
// the character. Space has no braced name, so it passes through as its character, or as "" when
// specialOnly is true.
QString KeystrokeKeyText(qint16 keyCode, bool specialOnly) {
    if (isFunctionKey(keyCode))
        return QStringLiteral("{F%1}").arg(keyCode - 111);
    if (const KeypadOperator* key = keypadOperator(keyCode))
        return QLatin1String(key->Braced);
    switch (keyCode) {
    case 8:
        return QStringLiteral("{BACKSPACE}");
    case 9:
        return QStringLiteral("{TAB}");
    case 13:
        return QStringLiteral("{ENTER}");
    case 19:
        return QStringLiteral("{BREAK}");
    case 20:
        return QStringLiteral("{CAPSLOCK}");
    case 27:
        return QStringLiteral("{ESC}");
    case 33:
        return QStringLiteral("{PGUP}");
    case 34:
        return QStringLiteral("{PGDN}");
    case 35:
        return QStringLiteral("{END}");
    case 36:
        return QStringLiteral("{HOME}");
    case 37:
        return QStringLiteral("{LEFT}");
    case 38:
        return QStringLiteral("{UP}");
    case 39:
        return QStringLiteral("{RIGHT}");
    case 40:
        return QStringLiteral("{DOWN}");
    case 42:
        return QStringLiteral("{PRTSC}");
    case 45:
        return QStringLiteral("{INS}");
    case 46:
        return QStringLiteral("{DEL}");
    case 47:
        return QStringLiteral("{HELP}");
    case 144:
        return QStringLiteral("{NUMLOCK}");
    case 145:
        return QStringLiteral("{SCROLLLOCK}");
    default:
        return specialOnly ? QString() : characterOf(keyCode);
    }
}

// Steps are split at ";", except where the step so far holds only prefixes. For "^;;{ENTER}", the
// first ";" follows "^" and becomes the key, the second ";" ends "^;", and the result is ["^;",
// "{ENTER}"]. A ";" met while the step is empty stops the split and returns what was found so far:
// "A;;B" gives ["A"], and a leading ";" gives an empty list.
QStringList KeystrokeSteps(const QString& sequence) {
    QStringList steps;
    QString step;
    for (const QChar c : sequence) {
        const bool onlyPrefixes = !step.isEmpty() && std::all_of(step.begin(), step.end(), [](QChar p) {
            return p == u'%' || p == u'^' || p == u'+';
        });
        if (c != u';' || onlyPrefixes) {
            step += c;
            continue;
        }
        if (step.isEmpty())
            return steps;
        steps << step;
        step.clear();
    }
    if (!step.isEmpty())
        steps << step;
    return steps;
}

// Unlike KeystrokeSteps, empty steps are kept, and a trailing ";" adds an empty last step. "A;;B"
// gives ["A", "", "B"], "A;" gives ["A", ""], and "Ctrl+;;Alt+X" gives ["Ctrl+;", "Alt+X"]. Empty
// input gives an empty list.
QStringList ShownSteps(const QString& shown) {
    QStringList steps;
    QString step;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool theKey =
            shown[i] == u';' && step.endsWith(u'+') && (i + 1 == shown.size() || shown[i + 1] == u';');
        if (shown[i] != u';' || theKey) {
            step += shown[i];
            continue;
        }
        steps << step;
        step.clear();
    }
    if (!shown.isEmpty())
        steps << step;
    return steps;
}

// The list arrives by value, so removing the last step leaves the caller's list as it was. An
// empty list gives "".
QString WithoutLastStep(QStringList steps) {
    if (!steps.isEmpty())
        steps.removeLast();
    return steps.join(u';');
}

// Unlike KeystrokeKeyText, this also names Space and the bare modifier weights. TAB is a fixed
// text rather than a translated one, and any other code falls through to its character.
QString KeyName(qint32 code, int language) {
    if (isFunctionKey(code))
        return QStringLiteral("F%1").arg(code - 111);
    if (const KeypadOperator* key = keypadOperator(code))
        return QLatin1String(key->Shown);
    switch (code) {
    case 8:
        return keyText("Back", language);
    case 9:
        return QStringLiteral("TAB");
    case 13:
        return keyText("Return", language);
    case 19:
        return keyText("Break", language);
    case 20:
        return keyText("CapsLock", language);
    case 27:
        return keyText("Esc", language);
    case 32:
        return keyText("Space", language);
    case 33:
        return keyText("PageUp", language);
    case 34:
        return keyText("PageDown", language);
    case 35:
        return keyText("End", language);
    case 36:
        return keyText("Home", language);
    case 37:
        return keyText("Left", language);
    case 38:
        return keyText("Up", language);
    case 39:
        return keyText("Right", language);
    case 40:
        return keyText("Down", language);
    case 42:
        return keyText("Print", language);
    case 45:
        return keyText("Ins", language);
    case 46:
        return keyText("Delete", language);
    case 47:
        return keyText("Help", language);
    case 144:
        return keyText("NumLock", language);
    case 145:
        return keyText("ScrollLock", language);
    case ShiftValue:
        return keyText("Shift", language);
    case CtrlValue:
        return keyText("Ctrl", language);
    case AltValue:
        return keyText("Alt", language);
    default:
        return characterOf(code);
    }
}

QString ShortcutText(qint32 code, int language) {
    if (code < 1)
        return {};
    // The ranges of the codes: 1 to 256 no modifier, 257 to 512 Shift, and so on; each
    // range's first key is 1 and its last is 256.
    const qint32 modifiers = code <= ShiftValue ? 0 : qMin<qint32>((code - 1) / ShiftValue, 7);
    const qint32 key = code - modifiers * ShiftValue;
    QString text;
    if (modifiers & 4)
        text += keyText("Alt", language) + u'+';
    if (modifiers & 2)
        text += keyText("Ctrl", language) + u'+';
    if (modifiers & 1)
        text += keyText("Shift", language) + u'+';
    return text + KeyName(key, language);
}

// Fields are read by a 1-based index. An empty field ends the list, and fields that are not
// numbers are skipped. For "598;803", the texts of the two codes are joined with the translated
// "OR" between spaces.
QString ShortcutListText(const QString& codes, int language) {
    const QString separator = u' ' + keyText("OR", language) + u' ';
    QStringList texts;
    const int count = Variables::CountFields(codes, QStringLiteral(";"));
    for (int i = 1; i <= count; ++i) {
        const QString field = Variables::GetField(codes, i, QStringLiteral(";"));
        if (field.isEmpty())
            break;
        bool number = false;
        const qint32 code = field.trimmed().toInt(&number);
        if (number)
            texts << ShortcutText(code, language);
    }
    return texts.join(separator);
}

// Modifiers are OR-ed together, so a repeated modifier counts once. Only the first non-modifier
// value becomes the key, and 0 counts as one. (86, 512, 0, 0) gives 598, but (0, 86, 512, 0) gives
// 512.
qint32 CombineShortcutCode(qint16 value1, qint16 value2, qint16 value3, qint16 value4) {
    const qint16 values[] = {value1, value2, value3, value4};
    qint32 modifiers = 0;
    qint32 key = 0;
    bool keyFound = false;
    for (qint16 value : values) {
        if (value == ShiftValue || value == CtrlValue || value == AltValue) {
            modifiers |= value;
        } else if (!keyFound) {
            key = value;
            keyFound = true;
        }
    }
    // Without modifiers, a key below 1 gives 0. With modifiers, the key is added as it is.
    if (modifiers == 0)
        return key >= 1 ? key : 0;
    return key + modifiers;
}

bool AnyKeyDown() {
    return VirtualKeys::AnyKeyDown();
}

} // namespace Keyboard
