#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A modal window that no test answers keeps its exec() waiting, and with it the whole test
// executable, until the suite's time limit. The watchdog bounds that wait for every test: a modal
// window that stays the active one longer than any test keeps a window open fails the running
// test, naming the window, and is closed, so that the test goes on to its end.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int limitMs);

    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    void poll();
    // How long the modal window may take to end by itself, beyond the limit.
    static int EndsByItselfWithin(const QWidget* modal);

    const int m_limitMs;
    QTimer m_timer;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_since;
};
