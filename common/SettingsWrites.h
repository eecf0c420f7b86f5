#pragma once

// A write that the settings store refuses is told to the user with "SettingsNotSaved", which
// names the settings folder: once per user action, however many values the action saves.
//
// An action covers the writes made at its own event-loop level while it is open. A handler
// that saves more than one value, or calls routines that do, opens one; an action opened while
// another of the same level is open (a handler calling another) joins it. Writes made in a
// nested event loop (a modal dialog's own handlers) are actions of their own. A dialog that keeps
// its input in the settings stays open on a refusal, so that nothing the user entered is lost
// unseen.
namespace SettingsWrites {

// Notes the answer of one write and returns it. A refusal is told when the open action of the
// current level ends; without one, at once.
bool Note(bool saved);

class Action {
public:
    Action();
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Tells now a refusal noted so far, when this action answers for its level (one that joined
    // another leaves it to that one); the action then tells nothing more. For a handler whose
    // saving is done before its longer work.
    void Tell();

private:
    friend bool Note(bool saved);
    // The action that answers for the writes made at the event-loop level, or null.
    static Action* Of(int level);

    int m_level;
    bool m_refused = false;
    bool m_told = false;
};

} // namespace SettingsWrites
