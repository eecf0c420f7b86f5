/*
 * Windows live in the public list; AddWindow gives ids counting up from 100, so none of them
 * matches the starting active id of 0, and ActiveTitle is empty while no listed window has the
 * active id.
 */
#include "tests/support/FakeWindowSystem.h"

bool FakeWindowSystem::Activate(ForeignWindows::WindowId id) {
    // Noted before the failure check, so failed attempts are in the list too.
    activated << id;
    if (activationFails)
        return false;
    for (ForeignWindows::Window& window : windows) {
        if (window.Id == id) {
            window.Visible = true;
            active = id;
            return true;
        }
    }
    // An unknown id fails and leaves the active window as it was.
    return false;
}

ForeignWindows::WindowId FakeWindowSystem::AddWindow(qint64 processId, const QString& title, bool visible) {
    const ForeignWindows::WindowId id = m_nextId++;
    windows.append({id, processId, title, visible});
    return id;
}

const ForeignWindows::Window* FakeWindowSystem::Find(ForeignWindows::WindowId id) const {
    for (const ForeignWindows::Window& window : windows)
        if (window.Id == id)
            return &window;
    return nullptr;
}

QString FakeWindowSystem::ActiveTitle() const {
    const ForeignWindows::Window* window = Find(active);
    return window != nullptr ? window->Title : QString();
}
