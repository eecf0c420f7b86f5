#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The X window system, as far as other programs' windows, the keyboard's state and
// injected keystrokes need it. The connection goes to the display named by DISPLAY,
// opened at the first call; without one (no X server, or pure Wayland) nothing is
// found, nothing is typed and every call says so.
namespace X11Desktop {

struct TopLevel {
    quint64 Id = 0;
    qint64 ProcessId = 0; // 0 when the window does not tell
    QString Title;
    bool Visible = false;
};

bool Connected();

// Whether any key is held down; no value without a display.
std::optional<bool> AnyKeyDown();

// The top-level windows of every program, the top of the stacking order first: the
// window manager's client list where it keeps one (minimized windows included), else
// the root window's mapped children.
QList<TopLevel> TopLevelWindows();

// The window that has the keyboard focus, as one of TopLevelWindows(); 0 when none does.
quint64 ActiveWindow();

// Maps the window when it is hidden, raises it and asks for the keyboard focus (through
// the window manager where there is one). False when the window is gone.
bool Activate(quint64 id);

// Holds the modifiers, presses and releases one key, releases the modifiers, and returns
// once the server has processed the events. The key is a virtual key code (letters and
// digits by their upper-case ASCII code, which names the key, not a character) or, when
// the code is 0, a character (typed with Shift where the keyboard map puts it there).
// False when the display, the test extension or a key for the character is missing.
bool SendKeystroke(bool shift, bool ctrl, bool alt, int virtualKey, char32_t character);

} // namespace X11Desktop
