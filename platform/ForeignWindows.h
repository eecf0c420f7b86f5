#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Other programs' top-level windows: finding one by a part of its title or by its
// process, bringing it to the front, and asking which one is active. Backed by the X
// window system; without it (pure Wayland) no window is found and none is active.
// Tests put in a window system of their own.
namespace ForeignWindows {

using WindowId = quint64;

struct Window {
    WindowId Id = 0;
    qint64 ProcessId = 0; // 0 when the window does not tell
    QString Title;
    bool Visible = false;
};

// What the functions below need of a window system.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // False when there is no window system to ask: nothing will ever be found.
    virtual bool Available() = 0;
    // Every program's top-level windows, the top-most first; minimized ones included,
    // and hidden ones where the window system keeps them.
    virtual QList<Window> TopLevelWindows() = 0;
    virtual WindowId ActiveWindow() = 0;
    // Shows the window when it is hidden, raises it and asks for the focus. The window
    // may become active only a moment later.
    virtual bool Activate(WindowId id) = 0;
};

// Replaces the window system; nullptr restores the desktop's own.
void SetWindowSystem(WindowSystem* system);

bool Available();

// The first top-level window, of any program, whose title contains `titlePart`
// compared without case; 0 when there is none or the part is empty.
WindowId FindWindowByTitle(const QString& titlePart);

// Brings up the first visible top-level window of the process; false when it has none.
bool ActivateProcessWindow(qint64 processId);

// Shows the window with its normal size when it is hidden and brings it to the front.
bool ActivateWindow(WindowId id);

// Whether the active window belongs to the process (when `processId` is above 0) or has
// `titlePart` in its title (when the part is not empty).
bool IsActive(qint64 processId, const QString& titlePart);

} // namespace ForeignWindows
