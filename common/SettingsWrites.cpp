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

// The refusal of the write just made: the file that refused it and why.
QString LastRefusalLine() {
    const Registry::Refusal refusal = Registry::LastRefusal();
    if (refusal.file.isEmpty())
        return QDir::toNativeSeparators(Registry::Folder());
    return QDir::toNativeSeparators(refusal.file) + QStringLiteral(": ") + refusal.cause;
}

void AddRefusal(QStringList& refusals, const QString& line) {
    if (!refusals.contains(line))
        refusals << line;
}

QString Text(const QString& key, const QString& what) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"), key)
        .replace(QStringLiteral("{v1}"), what);
}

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

    QStringList refusals;
    QStringList ownWrites;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete) {
            if (All().value(m_level) == this)
                All().remove(m_level);
            if (!refusals.isEmpty())
                Action::TellRefusals(refusals);
            for (const QString& key : std::as_const(ownWrites))
                Action::TellUser(key, QDir::toNativeSeparators(Registry::Folder()));
        }
        return QObject::event(event);
    }

private:
    explicit Turn(int level) : m_level(level) { deleteLater(); }

    int m_level;
};

void Action::TellRefusals(QStringList refusals) {
    // One telling answers for every refusal noted before it, at any level.
    for (Action* action : std::as_const(openActions()))
        for (const QString& line : std::exchange(action->m_refusals, {}))
            AddRefusal(refusals, line);
    for (Turn* turn : std::as_const(Turn::All()))
        for (const QString& line : std::exchange(turn->refusals, {}))
            AddRefusal(refusals, line);
    TellUser(SettingsNotSaved, refusals.join(u'\r'));
}

void Action::TellUser(const QString& key, const QString& what) {
    // Every refusal reaches the user here.
    TextElements::MessageText() = Text(key, what);
    MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(), MessageBoxUnicode::Critical,
        TextElements::GetMsgBoxTitle(TextElements::TitleError, TextElements::CurrentMenuLanguage()));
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
        for (const QString& line : std::as_const(m_refusals))
            AddRefusal(next->m_refusals, line);
        next->m_told = next->m_told || m_told;
        return;
    }
    if (!m_refusals.isEmpty() && !m_told)
        TellRefusals(m_refusals);
}

Action* Action::Of(int level) {
    for (Action* action : openActions())
        if (action->m_level == level)
            return action;
    return nullptr;
}

bool Action::Tell() {
    const Action* answering = Of(m_level);
    const bool refused = answering && !answering->m_refusals.isEmpty();
    if (answering == this && refused && !m_told) {
        m_told = true;
        TellRefusals({});
    }
    return !refused;
}

bool Note(bool saved) {
    if (saved)
        return true;
    const int level = loopLevel();
    AddRefusal(Action::Of(level) ? Action::Of(level)->m_refusals : Turn::Of(level).refusals,
               LastRefusalLine());
    return false;
}

bool NoteOwnWrite(bool saved, const QString& key) {
    if (!saved && !toldOwnWrites().contains(key)) {
        toldOwnWrites().insert(key);
        Turn::Of(loopLevel()).ownWrites.append(key);
    }
    return saved;
}

QString RefusedText() {
    return Text(SettingsNotSaved, LastRefusalLine());
}

void ResetState() {
    // Deleting a turn takes back its telling.
    qDeleteAll(std::exchange(Turn::All(), {}));
    toldOwnWrites().clear();
}

} // namespace SettingsWrites
