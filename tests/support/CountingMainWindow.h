#pragma once

#include "common/Window.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The program's main window in a test of what a dialog lets through: one button that counts the
// member's presses, so that a press the window takes shows. It is the program's main window from
// ShowAsMain until it goes.
class CountingMainWindow : public QWidget {
public:
    CountingMainWindow() : m_button(new QPushButton("Press", this)) {
        setObjectName("TrevaMain");
        connect(m_button, &QPushButton::clicked, this, [this] { ++presses; });
        resize(640, 480);
    }
    ~CountingMainWindow() override { Window::SetMainWindow(nullptr); }

    // Shown on the screen and made the program's main window; false when it never reached the screen.
    [[nodiscard]] bool ShowAsMain() {
        show();
        if (!QTest::qWaitForWindowExposed(this))
            return false;
        Window::SetMainWindow(this);
        return true;
    }

    // A press of the button, as the window system delivers the member's mouse: a modal dialog above
    // refuses it.
    void Press() { QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, m_button->geometry().center()); }

    int presses = 0;

private:
    QPushButton* m_button;
};
