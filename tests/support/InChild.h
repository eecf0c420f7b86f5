#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define IN_CHILD_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// The sanitizers' checks take several times a step's CPU time: a bound on it is this many times
// larger under them.
#ifdef IN_CHILD_UNDER_ADDRESS_SANITIZER
inline constexpr double SanitizerSlowdown = 4;
#else
inline constexpr double SanitizerSlowdown = 1;
#endif

namespace InChildDetail {

inline bool writeAll(int fd, const char* at, qsizetype size) {
    while (size > 0) {
        const ssize_t written = write(fd, at, size_t(size));
        if (written <= 0)
            return false;
        at += written;
        size -= written;
    }
    return true;
}

inline bool readAll(int fd, char* at, qsizetype size, const QDeadlineTimer& deadline) {
    while (size > 0) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
            return false;
        const ssize_t got = read(fd, at, size_t(size));
        if (got <= 0)
            return false;
        at += got;
        size -= got;
    }
    return true;
}

} // namespace InChildDetail

// This thread's CPU time, in seconds.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs `step` and gives its CPU time, or ends the process once the step has taken `limit` seconds
// of this thread's CPU time (a tenth of a second at least). The timer runs on the thread's own
// clock, which counts exactly what the step takes: the process's interval timer, sampled at the
// system's ticks, was seen to fire at a fraction of its time.
inline double CpuBounded(const std::function<void()>& step, double limit) {
    const long long nanoseconds = static_cast<long long>(std::ceil(std::max(limit, 0.1) * 1e9));
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGPROF;
    timer_t timer{};
    if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &timer) != 0)
        _exit(2);
    itimerspec armed{};
    armed.it_value.tv_sec = time_t(nanoseconds / 1000000000);
    armed.it_value.tv_nsec = long(nanoseconds % 1000000000);
    timer_settime(timer, 0, &armed, nullptr);
    const double start = ThreadCpuSeconds();
    step();
    const double taken = ThreadCpuSeconds() - start;
    timer_delete(timer);
    return taken;
}

// What `body` gives back when a child process runs it: the child shares no memory with the test
// that its work would first have to copy, and what it builds is gone with it. Nothing comes back
// from a child that failed, was stopped by CpuBounded, or gave no whole answer within
// `wallMilliseconds` (it is stopped then).
inline std::optional<QByteArray> InChild(const std::function<QByteArray()>& body, int wallMilliseconds) {
    using namespace InChildDetail;
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(channel[0]);
        signal(SIGPROF, SIG_DFL);
        sigset_t profiling;
        sigemptyset(&profiling);
        sigaddset(&profiling, SIGPROF);
        sigprocmask(SIG_UNBLOCK, &profiling, nullptr);
#ifdef IN_CHILD_UNDER_ADDRESS_SANITIZER
        // The sanitizer keeps freed memory in a quarantine that the child takes over as full as
        // the test process left it; drained once now, it is not drained in the middle of a step.
        __sanitizer_purge_allocator();
#endif
        const QByteArray result = body();
        const qint64 size = result.size();
        const bool sent = writeAll(channel[1], reinterpret_cast<const char*>(&size), sizeof size) &&
                          writeAll(channel[1], result.constData(), size);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const QDeadlineTimer deadline(wallMilliseconds);
    qint64 size = -1;
    QByteArray result;
    bool received = readAll(channel[0], reinterpret_cast<char*>(&size), sizeof size, deadline) && size >= 0;
    if (received) {
        result.resize(size);
        received = readAll(channel[0], result.data(), size, deadline);
    }
    if (!received)
        kill(child, SIGKILL);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

// The text `step` gives when a child process runs it alone, stopped once the step has taken
// `cpuLimit` seconds of CPU time (and, should it wait for something instead, after a minute more
// on the wall clock): nothing comes back from a step stopped or failed. So a step that would build
// gigabytes for a minute fails within its limit.
inline std::optional<QByteArray> InChildWithin(const std::function<QByteArray()>& step, double cpuLimit) {
    return InChild(
        [&] {
            QByteArray result;
            CpuBounded([&] { result = step(); }, cpuLimit);
            return result;
        },
        60000 + int(std::ceil(cpuLimit * 10 * 1000)));
}
