#pragma once

#include <QEvent>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

// The X window system as the member's desktop is, for what the offscreen platform leaves out: a
// native window that Qt makes anew while it is shown, the frame the desktop draws around a window
// and where the desktop places it. A test runs itself again in a process of its own that shows its
// windows on an X server of its own (Xvfb), with a window manager (Openbox) where asked, and a
// screen of the size asked.
namespace XServer {

enum class Where {
    Here,        // this process shows its windows on that X server: the test goes on
    Elsewhere,   // another process ran the test there; its failures are this test's
    Unavailable, // no X server could be started (why: Why())
};

// Runs the current test on an X server with a screen of `screen`: in this process when it is the
// one started for that screen, else in a process of its own, started and waited for here (a
// minute at most). A test that runs on several screens calls it once for each and goes on only
// where it gives Here.
Where RunTestOn(QSize screen, bool windowManager);

// Why no X server could be started.
QString Why();

// Asks the window `window` is shown in to close, as the desktop does on Alt+F4 or a click on its
// close box: Qt refuses the request of a window that a modal dialog blocks. False without a
// display.
bool RequestClose(QWidget* window);

// Whether the desktop is told to keep `window` above `owner`, as the dialog of that window it is
// (on X its transient-for hint names the owner's native window). False without a display.
bool KeptAbove(QWidget* window, QWidget* owner);

// Runs `made` once, as Qt next makes a native window for `window`: one already shown is made anew.
class SurfaceWatch : public QObject {
public:
    SurfaceWatch(QWidget* window, std::function<void()> made) : m_made(std::move(made)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated &&
            m_made) {
            std::exchange(m_made, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> m_made;
};

} // namespace XServer
