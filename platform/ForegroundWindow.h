#pragma once

#include <QString>

#include <functional>

// The title of the window the user works in now, on the whole desktop (not only this
// program's): the starter of the main program waits for it to become "Treva.NET".
namespace ForegroundWindow {

// The full title of the desktop's active window: on an X11 display the window named
// by the root window's _NET_ACTIVE_WINDOW; empty without such a display or window.
QString Title();

using TitleSource = std::function<QString()>;

// Replaces where the title comes from; an empty function restores the desktop's.
void SetTitleSource(TitleSource source);

} // namespace ForegroundWindow
