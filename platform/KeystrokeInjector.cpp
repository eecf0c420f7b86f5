#include "platform/KeystrokeInjector.h"

#include "platform/X11Desktop.h"

#include <QHash>

namespace KeystrokeInjector {

namespace {

std::function<bool(const QString&)>& sender() {
    static std::function<bool(const QString&)> s;
    return s;
}

// The braced names and their key codes.
const QHash<QString, int>& keyNames() {
    static const QHash<QString, int> names = [] {
        QHash<QString, int> table{
            {"BACKSPACE", 8},  {"BS", 8},        {"BKSP", 8},       {"TAB", 9},       {"ENTER", 13},
            {"BREAK", 19},     {"CAPSLOCK", 20}, {"ESC", 27},       {"ESCAPE", 27},   {"PGUP", 33},
            {"PGDN", 34},      {"END", 35},      {"HOME", 36},      {"LEFT", 37},     {"UP", 38},
            {"RIGHT", 39},     {"DOWN", 40},     {"PRTSC", 42},     {"INS", 45},      {"INSERT", 45},
            {"DEL", 46},       {"DELETE", 46},   {"HELP", 47},      {"NUMLOCK", 144}, {"SCROLLLOCK", 145},
            {"MULTIPLY", 106}, {"ADD", 107},     {"SUBTRACT", 109}, {"DECIMAL", 110}, {"DIVIDE", 111},
        };
        for (int n = 1; n <= 24; ++n)
            table.insert(QStringLiteral("F%1").arg(n), 111 + n);
        return table;
    }();
    return names;
}

} // namespace

std::optional<Keystroke> Parse(const QString& step) {
    Keystroke keystroke;
    qsizetype at = 0;
    for (; at < step.size(); ++at) {
        bool* modifier = step[at] == u'+'   ? &keystroke.Shift
                         : step[at] == u'^' ? &keystroke.Ctrl
                         : step[at] == u'%' ? &keystroke.Alt
                                            : nullptr;
        if (modifier == nullptr)
            break;
        if (*modifier)
            return std::nullopt;
        *modifier = true;
    }
    const QString key = step.mid(at);
    if (key.size() > 2 && key.startsWith(u'{') && key.endsWith(u'}')) {
        const auto name = keyNames().constFind(key.mid(1, key.size() - 2).toUpper());
        if (name == keyNames().constEnd())
            return std::nullopt;
        keystroke.KeyCode = *name;
        return keystroke;
    }
    const QList<uint> characters = key.toUcs4();
    if (characters.size() != 1)
        return std::nullopt;
    const QChar::Category category = QChar::category(characters.front());
    if (category == QChar::Other_Control || category == QChar::Other_Format)
        return std::nullopt;
    const char32_t character = characters.front();
    if ((keystroke.Ctrl || keystroke.Alt) && character < 0x80 && QChar::isLetterOrNumber(character))
        keystroke.KeyCode = int(QChar::toUpper(character));
    else
        keystroke.Character = character;
    return keystroke;
}

bool SendStep(const QString& step) {
    const std::optional<Keystroke> keystroke = Parse(step);
    if (!keystroke)
        return false;
    if (sender())
        return sender()(step);
    return X11Desktop::SendKeystroke(keystroke->Shift, keystroke->Ctrl, keystroke->Alt, keystroke->KeyCode,
                                     keystroke->Character);
}

void SetSender(std::function<bool(const QString& step)> s) {
    sender() = std::move(s);
}

} // namespace KeystrokeInjector
