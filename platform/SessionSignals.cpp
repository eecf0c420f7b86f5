/*
 * Turns the process's end signals into a Qt signal. The constructor makes a non-blocking pipe,
 * watches its reading end with a socket notifier, and installs onEndSignal for each end signal not
 * already ignored. The handler sets a flag and writes one byte. Drain, run by the event loop,
 * empties the pipe and emits EndRequested once per wake-up. The destructor restores the earlier
 * handlers before it closes the pipe.
 */
#include "platform/SessionSignals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends. The handler takes the writing end from an atomic, which changes only while no
// watcher handles the signals.
std::atomic<int> writeEnd{-1};
std::atomic<bool> endSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int readEnd = -1;
// Indexed like EndSignals; handled[i] is true only where the handler was installed, so the
// destructor restores just those.
std::array<struct sigaction, EndSignals.size()> earlier{};
std::array<bool, EndSignals.size()> handled{};

extern "C" void onEndSignal(int) {
    // The write below may change errno under the interrupted code, so it is saved and restored.
    const int savedErrno = errno;
    endSignalled.store(true, std::memory_order_relaxed);
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost when this byte is not written.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(std::memory_order_relaxed), &byte, 1);
    errno = savedErrno;
}

} // namespace

SessionSignals::SessionSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // On failure m_notifier stays null, no handler is installed, and the destructor does nothing.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd.store(ends[1]);
    m_notifier = new QSocketNotifier(qintptr(readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionSignals::Drain);

    for (size_t i = 0; i < EndSignals.size(); ++i) {
        struct sigaction current {};
        handled[i] = false;
        // A signal that was ignored, or whose handling cannot be read, keeps its handling.
        if (::sigaction(EndSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &onEndSignal;
        sigemptyset(&action.sa_mask);
        // A system call that the signal interrupts goes on.
        action.sa_flags = SA_RESTART;
        handled[i] = ::sigaction(EndSignals[i], &action, &earlier[i]) == 0;
    }

#if QT_CONFIG(sessionmanager)
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit SaveRequested(); });
#endif
}

SessionSignals::~SessionSignals() {
    if (m_notifier == nullptr)
        return;
    for (size_t i = 0; i < EndSignals.size(); ++i)
        if (handled[i])
            ::sigaction(EndSignals[i], &earlier[i], nullptr);
    delete m_notifier;
    ::close(writeEnd.exchange(-1));
    ::close(readEnd);
    readEnd = -1;
    endSignalled.store(false);
}

bool SessionSignals::EndSignalled() {
    return endSignalled.load(std::memory_order_relaxed);
}

void SessionSignals::Drain() {
    char bytes[64];
    bool requested = false;
    // Reads until the non-blocking pipe is empty, so a burst of signals gives one EndRequested.
    while (::read(readEnd, bytes, sizeof bytes) > 0)
        requested = true;
    if (requested)
        emit EndRequested();
}
