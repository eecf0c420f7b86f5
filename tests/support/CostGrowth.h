#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define COST_GROWTH_DRAINS_QUARANTINE 1
#endif
#endif

// Work to measure, made with its own input by a call of its maker.
using CostWork = std::function<void()>;
using CostWorkMaker = std::function<CostWork()>;

namespace CostGrowthDetail {

inline double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs `step` and gives its CPU time, or ends the process once the step has taken `limit` seconds
// of this thread's CPU time (a tenth of a second at least). The timer runs on the thread's own
// clock, which counts exactly what the step takes: the process's interval timer, sampled at the
// system's ticks, was seen to fire at a fraction of its time.
inline double timed(const std::function<void()>& step, double limit) {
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
    const double start = cpuSeconds();
    step();
    const double taken = cpuSeconds() - start;
    timer_delete(timer);
    return taken;
}

// The least CPU time of `runs` runs of the work `make` makes. A child process makes the work with
// its input (within `makeLimit` seconds), so that it shares no memory of the test that a run would
// first have to copy, and runs it: first once, within `firstLimit` seconds and not counted, as it
// pays for what any run needs once (the memory it takes from the system, page by page, which a
// smaller work may find still free from its making), then each counted run within `limit` seconds;
// nothing then, within seconds, where the work would have run for minutes.
inline std::optional<double> leastInChild(const CostWorkMaker& make, int runs, double makeLimit,
                                          double firstLimit, double limit) {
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
#ifdef COST_GROWTH_DRAINS_QUARANTINE
        // The sanitizer keeps freed memory in a quarantine that the child takes over as full as
        // the test process left it; drained once now, it is not drained in the middle of a run.
        __sanitizer_purge_allocator();
#endif
        CostWork work;
        timed([&] { work = make(); }, makeLimit);
        timed(work, firstLimit);
        double least = std::numeric_limits<double>::infinity();
        for (int run = 0; run < runs; ++run)
            least = std::min(least, timed(work, limit));
        const ssize_t written = write(channel[1], &least, sizeof least);
        _exit(written == sizeof least ? 0 : 1);
    }
    close(channel[1]);
    // The system stops the child by its CPU time; the clock on the wall only guards against a
    // child that waits for something and never takes its CPU time at all.
    const int wallMilliseconds = 60000 + int(std::ceil((makeLimit + firstLimit + limit * runs) * 10 * 1000));
    pollfd ready{channel[0], POLLIN, 0};
    std::optional<double> least;
    if (poll(&ready, 1, wallMilliseconds) > 0) {
        double reported = 0;
        if (read(channel[0], &reported, sizeof reported) == sizeof reported)
            least = reported;
    } else {
        kill(child, SIGKILL);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return least;
}

} // namespace CostGrowthDetail

// How many times more CPU time the work `large` makes takes than the work `small` makes. The time is
// CPU time, so other work on a busy machine does not count, and each is the least of a few runs, so
// that an interrupt or a cold cache does not either. For work `factor` times larger, a walk in
// linear time gives about `factor`, one in quadratic time about its square: a test compares with a
// bound between the two, with room on both sides for what noise is left.
//
// CPU time still varies with what shares the core and its memory (a busy sibling thread, another
// process's stream through the cache), for a second or two at a time: the smaller and the larger
// are measured together, one round after the other, and a round over the bound is measured again,
// up to three rounds, so that a slow moment on the machine is not taken for a slow walk.
//
// Each work is bounded, so that a walk grown quadratic fails within seconds, with infinity or its
// growth, instead of running for minutes: a run is stopped after a second (a test's smaller work
// takes milliseconds), a counted run of the larger once it has taken twice `bound` times the
// smaller. Making the input may take up to ten seconds.
inline double CostGrowth(const CostWorkMaker& small, const CostWorkMaker& large, double bound, int runs = 3) {
    constexpr double MakeLimit = 10.0;
    constexpr double RunLimit = 1.0;
    constexpr int Rounds = 3;
    double least = std::numeric_limits<double>::infinity();
    for (int round = 0; round < Rounds && !(least < bound); ++round) {
        const std::optional<double> smallCost =
            CostGrowthDetail::leastInChild(small, runs, MakeLimit, RunLimit, RunLimit);
        if (!smallCost)
            continue;
        const double reference = std::max(*smallCost, 1e-6);
        const std::optional<double> largeCost = CostGrowthDetail::leastInChild(
            large, runs, MakeLimit, RunLimit, std::min(2 * bound * reference, RunLimit));
        if (largeCost)
            least = std::min(least, *largeCost / reference);
    }
    return least;
}
