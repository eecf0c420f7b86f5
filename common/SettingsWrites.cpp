#include "common/SettingsWrites.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/Registry.h"

#include <QDir>
#include <QThread>

namespace SettingsWrites {

namespace {

// Oldest first.
QList<Action*>& openActions() {
    static QList<Action*> actions;
    return actions;
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

void tell() {
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() =
        TextElements::GetText(language, QStringLiteral("Miscellaneous"), QStringLiteral("SettingsNotSaved"))
            .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(Registry::Folder()));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

} // namespace

Action::Action() : m_level(loopLevel()) {
    openActions().append(this);
}

Action::~Action() {
    const bool answers = Of(m_level) == this;
    openActions().removeOne(this);
    if (!answers)
        return;
    // The start-up's action may end while a handler of its level is still open: that one
    // answers for the rest.
    if (Action* next = Of(m_level)) {
        next->m_refused = next->m_refused || m_refused;
        next->m_told = next->m_told || m_told;
        return;
    }
    if (m_refused && !m_told)
        tell();
}

Action* Action::Of(int level) {
    for (Action* action : openActions())
        if (action->m_level == level)
            return action;
    return nullptr;
}

bool Note(bool saved) {
    if (saved)
        return true;
    if (Action* action = Action::Of(loopLevel()))
        action->m_refused = true;
    else
        tell();
    return false;
}

void Action::Tell() {
    if (Of(m_level) != this || !m_refused || m_told)
        return;
    m_told = true;
    tell();
}

} // namespace SettingsWrites
