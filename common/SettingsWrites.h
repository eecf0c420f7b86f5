#pragma once

#include <QString>
#include <QStringList>

// A write that the settings store refuses is told to the user with "SettingsNotSaved", which
// names each file that refused a write and why (Registry::LastRefusal): once per user action,
// however many values the action saves, and every time an action has one.
//
// What a handler writes outside an action is gathered: the refusals are told once, when control
// has returned to the event loop in which they were made (a modal dialog opened meanwhile runs a
// loop of its own). A handler that must know whether its writes were stored, or must tell before
// its longer work, opens an action: it covers the writes made at its own event-loop level while
// it is open and is told when it ends; an action opened while another of the same level is open
// (a handler calling another) joins it. Writes made in a nested event loop (a modal dialog's own
// handlers) are actions of their own. One telling answers for every refusal noted before it. A
// dialog that keeps its input in the settings stays open on a refusal, so that nothing the user
// entered is lost unseen.
namespace SettingsWrites {

class Turn;

// Notes the answer of one write, just made, and returns it. A refusal is told when the open action
// of the current level ends; without one, once control is back in the current event loop.
bool Note(bool saved);

// Notes the answer of a write that the program makes for itself, unasked. A refusal is told at
// most once per session, with the text `key` of the group "Miscellaneous" ({v1}: the settings
// folder), which says what does not work without it; it is told as a refusal outside an action is.
bool NoteOwnWrite(bool saved, const QString& key);

// The text that tells the refusal of the write this thread just made, for a report of its own
// (the session's end, which opens no box).
QString RefusedText();

// Forgets what is waiting to be told and what has been told in this session.
void ResetState();

class Action {
public:
    Action();
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Tells now a refusal noted so far, when this action answers for its level (one that joined
    // another leaves it to that one); the action then tells nothing more. For a handler whose
    // saving is done before its longer work. False when a write was refused since the last
    // telling: a dialog that keeps its input in the settings stays open then.
    bool Tell();

private:
    friend bool Note(bool saved);
    friend class Turn;
    // The action that answers for the writes made at the event-loop level, or null.
    static Action* Of(int level);
    // Tells "SettingsNotSaved" with `refusals` and every refusal noted so far at any level, each
    // "file: cause": the telling answers for them all.
    static void TellRefusals(QStringList refusals);
    // Shows the text `key` of "Miscellaneous" with `what` for {v1}.
    static void TellUser(const QString& key, const QString& what);

    int m_level;
    // The refusals noted and not told yet, each "file: cause".
    QStringList m_refusals;
    bool m_told = false;
};

} // namespace SettingsWrites
