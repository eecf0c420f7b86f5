#include "platform/ForeignWindows.h"

#include "platform/X11Desktop.h"

namespace ForeignWindows {

namespace {

class X11WindowSystem : public WindowSystem {
public:
    bool Available() override { return X11Desktop::Connected(); }

    QList<Window> TopLevelWindows() override {
        QList<Window> windows;
        for (const X11Desktop::TopLevel& window : X11Desktop::TopLevelWindows())
            windows.append({window.Id, window.ProcessId, window.Title, window.Visible});
        return windows;
    }

    WindowId ActiveWindow() override { return X11Desktop::ActiveWindow(); }
    bool Activate(WindowId id) override { return X11Desktop::Activate(id); }
};

WindowSystem*& replacement() {
    static WindowSystem* system = nullptr;
    return system;
}

WindowSystem& windowSystem() {
    static X11WindowSystem x11;
    return replacement() != nullptr ? *replacement() : x11;
}

bool titleContains(const QString& title, const QString& titlePart) {
    return !titlePart.isEmpty() && title.contains(titlePart, Qt::CaseInsensitive);
}

} // namespace

void SetWindowSystem(WindowSystem* system) {
    replacement() = system;
}

bool Available() {
    return windowSystem().Available();
}

WindowId FindWindowByTitle(const QString& titlePart) {
    if (titlePart.isEmpty())
        return 0;
    for (const Window& window : windowSystem().TopLevelWindows())
        if (titleContains(window.Title, titlePart))
            return window.Id;
    return 0;
}

bool ActivateProcessWindow(qint64 processId) {
    if (processId <= 0)
        return false;
    for (const Window& window : windowSystem().TopLevelWindows())
        if (window.ProcessId == processId && window.Visible)
            return windowSystem().Activate(window.Id);
    return false;
}

bool ActivateWindow(WindowId id) {
    return id != 0 && windowSystem().Activate(id);
}

bool IsActive(qint64 processId, const QString& titlePart) {
    const WindowId active = windowSystem().ActiveWindow();
    if (active == 0)
        return false;
    for (const Window& window : windowSystem().TopLevelWindows())
        if (window.Id == active)
            return (processId > 0 && window.ProcessId == processId) || titleContains(window.Title, titlePart);
    return false;
}

} // namespace ForeignWindows
