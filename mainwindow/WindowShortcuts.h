#pragma once

// The main window's keyboard shortcuts, whichever control has the focus: each key code (the
// key's code, 512 more with Ctrl) and the action it runs. The help names them in a table.
namespace WindowShortcuts {

enum class Action { NewQuestion, Search, Send, Answer };

struct Shortcut {
    int Code;
    Action Run;
};

// F5 or Ctrl+E, F6 or Ctrl+S, F7 or Ctrl+K, F8 or Ctrl+A.
inline constexpr Shortcut All[] = {
    {116, Action::NewQuestion}, {581, Action::NewQuestion}, {117, Action::Search}, {595, Action::Search},
    {118, Action::Send},        {587, Action::Send},        {119, Action::Answer}, {577, Action::Answer},
};

} // namespace WindowShortcuts
