#pragma once

#include "platform/ForeignWindows.h"

#include <QList>
#include <QString>

// Other programs' windows, for tests: windows are added by the test or
// by a fake start, and activation can be made to fail.
class FakeWindowSystem : public ForeignWindows::WindowSystem {
public:
    bool Available() override { return available; }
    // Without a window system no window is found, however many the fake starts have added.
    QList<ForeignWindows::Window> TopLevelWindows() override {
        return available ? windows : QList<ForeignWindows::Window>();
    }
    ForeignWindows::WindowId ActiveWindow() override { return active; }
    bool Activate(ForeignWindows::WindowId id) override;

    // Adds a window and returns its id.
    ForeignWindows::WindowId AddWindow(qint64 processId, const QString& title, bool visible = true);
    const ForeignWindows::Window* Find(ForeignWindows::WindowId id) const;
    QString ActiveTitle() const;

    bool available = true;
    bool activationFails = false;
    QList<ForeignWindows::Window> windows;
    ForeignWindows::WindowId active = 0;
    QList<ForeignWindows::WindowId> activated;

private:
    ForeignWindows::WindowId m_nextId = 100;
};
