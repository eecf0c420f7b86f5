#pragma once

class QString;

// Whether someone is at the screen to answer. When the desktop session ends, the program closes
// with nobody there: no message box waits for a click, and every window that would ask before it
// closes keeps what it can instead of asking.
namespace Unattended {

// True from the end of the session on.
bool Active();
void Begin();
// Someone answers again; for tests.
void Reset();

// A message that nobody is there to read goes to the standard error stream, which the session
// keeps in its log.
void Log(const QString& title, const QString& text);

// Closes the window that holds the program in a loop of its own: an open menu or list, else the
// active modal window (of nested ones the deepest), which keeps what it can as it closes. A window
// that will not close is hidden. False when no such window is open.
bool CloseTopWindow();

} // namespace Unattended
