#include "platform/SessionSignals.h"

#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

// The signals by which the session's end reaches a process.
const int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t earlierHandlerRan = 0;
extern "C" void earlierHandler(int) {
    earlierHandlerRan = 1;
}

// Sets the handling of `signal` for the test and gives the earlier one back at its end.
class SignalHandling {
public:
    SignalHandling(int signal, void (*handler)(int)) : m_signal(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &m_saved);
    }
    ~SignalHandling() { ::sigaction(m_signal, &m_saved, nullptr); }

    SignalHandling(const SignalHandling&) = delete;
    SignalHandling& operator=(const SignalHandling&) = delete;

private:
    int m_signal;
    struct sigaction m_saved {};
};

// Each signal reaches the event loop as one request; the process goes on.
TEST(SessionSignals, EachEndSignalBecomesARequestOnTheEventLoop) {
    for (const int signal : EndSignals) {
        SCOPED_TRACE(strsignal(signal));
        const SignalHandling fallback(signal, &earlierHandler);
        earlierHandlerRan = 0;
        SessionSignals watcher;
        QSignalSpy requests(&watcher, &SessionSignals::EndRequested);
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(requests.wait(2000));
        EXPECT_EQ(requests.count(), 1);
        EXPECT_EQ(earlierHandlerRan, 0);
    }
}

// Signals that come before the event loop runs are all there when it does; a second request
// while the first waits is the same request.
TEST(SessionSignals, SignalsBeforeTheEventLoopRunsAreOneRequest) {
    const SignalHandling fallback(SIGTERM, &earlierHandler);
    SessionSignals watcher;
    QSignalSpy requests(&watcher, &SessionSignals::EndRequested);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(requests.wait(2000));
    requests.wait(100);
    EXPECT_EQ(requests.count(), 1);
}

// Once the watcher is gone, the signal is handled as before it came.
TEST(SessionSignals, TheEarlierHandlingComesBackWithTheWatchersEnd) {
    const SignalHandling earlier(SIGHUP, &earlierHandler);
    earlierHandlerRan = 0;
    { SessionSignals watcher; }
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_EQ(earlierHandlerRan, 1);
    earlierHandlerRan = 0;
}

// A program started to outlive its terminal (nohup) ignores SIGHUP, and keeps ignoring it.
TEST(SessionSignals, AnIgnoredSignalStaysIgnored) {
    const SignalHandling ignored(SIGHUP, SIG_IGN);
    SessionSignals watcher;
    QSignalSpy requests(&watcher, &SessionSignals::EndRequested);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_FALSE(requests.wait(200));
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// The session manager asks for the data at a checkpoint that saves the session, and before a
// logout that may still be cancelled: that is a save, within the request, and no end.
TEST(SessionSignals, TheRequestToCommitTheDataIsASaveAndNoEnd) {
    SessionSignals watcher;
    QSignalSpy saves(&watcher, &SessionSignals::SaveRequested);
    QSignalSpy ends(&watcher, &SessionSignals::EndRequested);
    // The session manager Qt keeps for the application, which the request hands on.
    auto* manager = qGuiApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr);

    emit qGuiApp->commitDataRequest(*manager);

    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(ends.count(), 0);
}

} // namespace
