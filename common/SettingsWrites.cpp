#include "common/SettingsWrites.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/Registry.h"

#include <QDir>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <utility>

namespace SettingsWrites {

namespace {

const QString SettingsNotSaved = QStringLiteral("SettingsNotSaved");

// Oldest first.
QList<Action*>& openActions() {
    static QList<Action*> actions;
    return actions;
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

// The program's own writes whose refusal has been told in this session.
QSet<QString>& toldOwnWrites() {
    static QSet<QString> keys;
    return keys;
}

} // namespace

// What was refused outside an action at one event-loop level since its loop last ran. Qt delivers
// a deferred deletion once control is back in the loop that asked for it, not in the loop of a
// modal dialog opened meanwhile: by then the handlers that wrote have returned.
class Turn : public QObject {
public:
    static Turn& Of(int level) {
        Turn*& turn = All()[level];
        if (!turn)
            turn = new Turn(level);
        return *turn;
    }
    static QHash<int, Turn*>& All() {
        static QHash<int, Turn*> turns;
        return turns;
    }

    bool refused = false;
    QStringList ownWrites;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete) {
            if (All().value(m_level) == this)
                All().remove(m_level);
            if (refused)
                Action::TellUser(SettingsNotSaved);
            for (const QString& key : std::as_const(ownWrites))
                Action::TellUser(key);
        }
        return QObject::event(event);
    }

private:
    explicit Turn(int level) : m_level(level) { deleteLater(); }

    int m_level;
};

void Action::TellUser(const QString& key) {
    // One telling answers for every refusal noted before it, at any level.
    if (key == SettingsNotSaved) {
        for (Action* action : std::as_const(openActions()))
            action->m_refused = false;
        for (Turn* turn : std::as_const(Turn::All()))
            turn->refused = false;
    }
    // Every refusal reaches the user here.
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() =
        TextElements::GetText(language, QStringLiteral("Miscellaneous"), key)
            .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(Registry::Folder()));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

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
        TellUser(SettingsNotSaved);
}

Action* Action::Of(int level) {
    for (Action* action : openActions())
        if (action->m_level == level)
            return action;
    return nullptr;
}

bool Action::Tell() {
    const Action* answering = Of(m_level);
    const bool refused = answering && answering->m_refused;
    if (answering == this && refused && !m_told) {
        m_told = true;
        TellUser(SettingsNotSaved);
    }
    return !refused;
}

bool Note(bool saved) {
    if (saved)
        return true;
    const int level = loopLevel();
    if (Action* action = Action::Of(level))
        action->m_refused = true;
    else
        Turn::Of(level).refused = true;
    return false;
}

bool NoteOwnWrite(bool saved, const QString& key) {
    if (!saved && !toldOwnWrites().contains(key)) {
        toldOwnWrites().insert(key);
        Turn::Of(loopLevel()).ownWrites.append(key);
    }
    return saved;
}

void ResetState() {
    // Deleting a turn takes back its telling.
    qDeleteAll(std::exchange(Turn::All(), {}));
    toldOwnWrites().clear();
}

} // namespace SettingsWrites
