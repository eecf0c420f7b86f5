/*
 * Turns the word processor's key bindings of the add-in's macros into a saved settings text and
 * back, and turns key codes into display text. A key code is a key number from 0 to 255 plus 256
 * for Shift, 512 for Ctrl and 1024 for Alt. SaveKeyBindings stores KeyBindingsText under
 * "General"/"ShortKeys"; RestoreKeyBindings reads that text, switches to the given template's
 * customization context, clears the bindings whose codes are not saved and adds the saved ones
 * that are missing. ShortcutFromKeyEvent makes a code from a key event and BindKey sets or clears
 * one; DescribeShortcuts shows a ";"-list of codes through ShortcutDisplayText and KeyDisplayName.
 */
#include "Add-ins/Word/ShortcutFunctions.h"

#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QChar>
#include <QStringList>

namespace ShortcutFunctions {

namespace {

// Modifier weights added to the key number, so Ctrl+Shift+F (70) is 512 + 256 + 70 = 838.
constexpr qint32 Shift = 256;
constexpr qint32 Ctrl = 512;
constexpr qint32 Alt = 1024;

// An entry is the codes, "|"-separated, then "|.|" and the macro name, and entries are joined by
// "|-|", e.g. "838|.|Search|-|1606|.|Lookup".
const QString EntrySeparator = QStringLiteral("|-|");
const QString CommandSeparator = QStringLiteral("|.|");

QString keyText(int language, const char* key) {
    return TextElements::GetText(language, QStringLiteral("KeyEvents"), QLatin1String(key));
}

// Only the name after the last "." is stored and compared, so a binding counts as equal whatever
// module prefix the host reports.
QString commandName(const QString& command) {
    return Variables::TextAfterLast(command, QStringLiteral("."));
}

// Whether the shortcut editor can record `code`: a key of its own, with or without Shift, Ctrl and
// Alt. Lists saved before keys without a key code were refused may hold such a key (Ctrl with 0 is
// 512), which would run its command for every key without a code: ä, ß, the dead keys. Nor does the
// editor record the keys that work its dialog and its field: Return, Enter and Esc with whatever
// held, Tab and Shift+Tab, Backspace alone. Restored, the word processor's Return would search
// instead of starting a paragraph.
bool Recordable(qint32 code) {
    // Any code from 2048 on holds more than the three modifiers; 0 and negative codes hold no key.
    if (code <= 0 || code >= Shift + Ctrl + Alt + 256)
        return false;
    const int key = code % 256;
    const qint32 held = code - key;
    constexpr int Backspace = 8;
    constexpr int Tab = 9;
    constexpr int Return = 13;
    constexpr int Escape = 27;
    // Return and Escape are refused with any modifier, so 13 and 1549 are refused alike; Tab is
    // refused only alone or with Shift (9, 265), so Ctrl+Tab (521) may pass.
    if (key == Return || key == Escape || (key == Tab && (held == 0 || held == Shift)) ||
        (key == Backspace && held == 0))
        return false;
    return VirtualKeys::IsShortcutKey(key);
}

} // namespace

void SaveKeyBindings(Word::IWordHost& word) {
    SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("ShortKeys"),
                                                KeyBindingsText(word)));
}

// Writes one entry for each current binding, holding a single code; an empty binding list gives an
// empty text.
QString KeyBindingsText(Word::IWordHost& word) {
    QStringList entries;
    for (const Word::KeyBinding& binding : word.KeyBindings())
        entries << QString::number(binding.KeyCode) + CommandSeparator + commandName(binding.Command);
    return entries.join(EntrySeparator);
}

QSet<qint32> SavedKeyCodes(const QString& keyBindingList) {
    QSet<qint32> codes;
    for (const QString& entry : keyBindingList.split(EntrySeparator)) {
        const qsizetype end = entry.indexOf(CommandSeparator);
        // An entry without "|.|" contributes no codes, because left(0) is empty and its one empty
        // field fails toInt.
        for (const QString& field : entry.left(end < 0 ? 0 : end).split(u'|')) {
            bool ok = false;
            const qint32 code = field.trimmed().toInt(&ok);
            if (ok && Recordable(code))
                codes.insert(code);
        }
    }
    return codes;
}

void RestoreKeyBindings(Word::IWordHost& word, Word::ObjectId addinTemplate) {
    const QString saved = Variables::GetSetting(Variables::SettingText, QStringLiteral("General"),
                                                QStringLiteral("ShortKeys"), QString())
                              .toString();
    // An empty setting leaves every current binding untouched rather than clearing them all.
    if (saved.isEmpty() || !word.SetCustomizationContext(addinTemplate))
        return;
    // Whole codes: a binding on 75 is not kept because 1875 is saved.
    const QSet<qint32> keep = SavedKeyCodes(saved);
    // Clearing comes first, so a code moved to another command is freed before the adding pass
    // below binds it.
    for (const Word::KeyBinding& binding : word.KeyBindings())
        if (!keep.contains(binding.KeyCode))
            word.ClearKeyBinding(binding.KeyCode);
    for (const QString& entry : saved.split(EntrySeparator)) {
        const qsizetype separator = entry.indexOf(CommandSeparator);
        // Entries without a command are skipped here as SavedKeyCodes skips their codes.
        if (separator < 0)
            continue;
        const QString command = entry.mid(separator + CommandSeparator.size());
        for (const QString& field : entry.left(separator).split(u'|')) {
            bool ok = false;
            const qint32 code = field.trimmed().toInt(&ok);
            if (!ok || !Recordable(code))
                continue;
            // A key already bound to a macro of the same name is left alone, so restoring twice
            // adds nothing.
            if (commandName(word.FindKey(code)) != command)
                word.AddKeyBinding(Word::KeyCategoryMacro, command, code);
        }
    }
}

QString DescribeShortcuts(Word::IWordHost& word, const QString& keyCodes, int language, int presentation) {
    QStringList texts;
    for (const QString& field : keyCodes.split(u';')) {
        // The list ends at the first empty field, so "838;;1606" describes only 838; a field that
        // is not a number is skipped without ending it.
        if (field.isEmpty())
            break;
        bool ok = false;
        const qint32 code = field.trimmed().toInt(&ok);
        if (ok)
            texts << ShortcutDisplayText(word, code, language, presentation);
    }
    return FieldsLine(texts, u' ' + ShownText::FieldLine(keyText(language, "OR")) + u' ');
}

QString FieldsLine(const QStringList& texts, const QString& separator) {
    QString line;
    for (const QString& text : texts) {
        const QString field = ShownText::FieldLine(text);
        // The first field is always taken, however long; a later one that would push the line past
        // ShownText::LineBound ends it with "…" instead.
        if (!line.isEmpty() && line.size() + separator.size() + field.size() > ShownText::LineBound) {
            line += QChar(0x2026);
            break;
        }
        if (!line.isEmpty())
            line += separator;
        line += field;
    }
    return line;
}

QString ShortcutDisplayText(Word::IWordHost& word, qint32 keyCode, int language, int presentation) {
    // A positive presentation hands the whole code to the host's own text, with no modifier words.
    if (presentation > 0)
        return word.KeyString(keyCode);
    if (keyCode <= 0)
        return {};
    struct Range {
        qint32 above;
        qint32 base;
        int modifiers;
    };
    // Ranges from the top; each key part is the code minus the range's base.
    static constexpr Range Ranges[] = {
        {1792, 1792, Alt | Ctrl | Shift},
        {1536, 1536, Alt | Ctrl},
        {1280, 1280, Alt | Shift},
        {1024, 1024, Alt},
        {768, 768, Ctrl | Shift},
        {512, 512, Ctrl},
        {256, 256, Shift},
        {0, 0, 0},
    };
    // The first range whose bound the code exceeds wins: 1875 is above 1792, giving
    // "Alt+Ctrl+Shift+" and the name of key 83; 256 is not above 256 and falls to the last range
    // as key 256, shown as "Shift".
    for (const Range& range : Ranges) {
        if (keyCode <= range.above)
            continue;
        QString prefix;
        if (range.modifiers & Alt)
            prefix += keyText(language, "Alt") + u'+';
        if (range.modifiers & Ctrl)
            prefix += keyText(language, "Ctrl") + u'+';
        if (range.modifiers & Shift)
            prefix += keyText(language, "Shift") + u'+';
        return prefix + KeyDisplayName(word, keyCode - range.base, language, presentation);
    }
    return {};
}

QString KeyDisplayName(Word::IWordHost& word, qint32 key, int language, int presentation) {
    if (presentation > 0)
        return word.KeyString(key);
    switch (key) {
    case 8:
        return keyText(language, "Back");
    case 9:
        return QStringLiteral("TAB");
    case 13:
        return keyText(language, "Return");
    case 19:
        return keyText(language, "Break");
    case 33:
        return keyText(language, "PageUp");
    case 34:
        return keyText(language, "PageDown");
    case 35:
        return keyText(language, "End");
    case 36:
        return keyText(language, "Home");
    case 37:
        return keyText(language, "Left");
    case 38:
        return keyText(language, "Up");
    case 39:
        return keyText(language, "Right");
    case 40:
        return keyText(language, "Down");
    case 42:
        return keyText(language, "Print");
    case 45:
        return keyText(language, "Ins");
    case 46:
        return keyText(language, "Delete");
    case Shift:
        return keyText(language, "Shift");
    case Ctrl:
        return keyText(language, "Ctrl");
    case Alt:
        return keyText(language, "Alt");
    default:
        // Keys 112 to 127 are F1 to F16: 115 gives "F" and 115 − 111, "F4".
        if (key >= 112 && key <= 127)
            return u'F' + QString::number(key - 111);
        return word.KeyString(key);
    }
}

qint32 ShortcutFromKeyEvent(Word::IWordHost& word, int keyCode, int shift) {
    if (!VirtualKeys::IsShortcutKey(keyCode))
        return 0;
    // The shift argument is a bit mask: 1 Shift, 2 Ctrl, 4 Alt; e.g. shift 6 with key 70 gives
    // 1024 + 512 + 70 = 1606.
    const bool withShift = shift & 1;
    const bool withCtrl = shift & 2;
    const bool withAlt = shift & 4;
    // Only the three-modifier code is built by the host; the pairs and single modifiers are summed
    // here.
    if (withShift && withCtrl && withAlt)
        return word.BuildKeyCode(Alt, Ctrl, Shift, keyCode);
    if (withShift && withAlt)
        return Shift + Alt + keyCode;
    if (withShift && withCtrl)
        return Shift + Ctrl + keyCode;
    if (withCtrl && withAlt)
        return Alt + Ctrl + keyCode;
    // A Shift combination whose host text is "." is refused with 0, as is a plain key with that
    // text below.
    if (withShift)
        return word.KeyString(Shift + keyCode) == u"." ? 0 : Shift + keyCode;
    if (withAlt)
        return Alt + keyCode;
    if (withCtrl)
        return Ctrl + keyCode;
    // Backspace alone gives 0, matching Recordable, which refuses it without modifiers.
    if (keyCode == 8 || word.KeyString(keyCode) == u".")
        return 0;
    return keyCode;
}

void BindKey(Word::IWordHost& word, int mode, qint32 keyCode, int category, const QString& command) {
    // Any mode other than 1 clears the key's binding, whatever `category` and `command` hold.
    if (mode != 1) {
        word.ClearFindKey(keyCode);
        return;
    }
    // Here the whole command is compared with the host's answer, not only the name after the last
    // "."; a key already bound to the same command is not added again.
    if (word.FindKey(keyCode) != command)
        word.AddKeyBinding(category, command, keyCode);
}

} // namespace ShortcutFunctions
