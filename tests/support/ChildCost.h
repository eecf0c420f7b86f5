#pragma once

#include "tests/support/CostGrowth.h"

#include <QByteArray>
#include <QFile>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

// What one step cost when a child process ran it alone: the text it gave back, its CPU time, and
// how far the child's resident memory grew above what it held when the step began. Measured in a
// child, the memory is the step's own: the test process's heap, threads and fonts are counted in
// neither the start nor the peak.
struct ChildCost {
    QByteArray result;
    double cpuSeconds = 0;
    long peakGrowthKb = 0;
};

// The sanitizers' checks take several times a step's time, and their quarantine keeps what a step
// has freed: a bound on what a step may cost is this many times larger under them.
#ifdef COST_GROWTH_DRAINS_QUARANTINE
inline constexpr double CostAllowance = 4;
#else
inline constexpr double CostAllowance = 1;
#endif

namespace ChildCostDetail {

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in kB, or -1.
inline long statusKb(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(std::strlen(name))).trimmed().split(' ').first().toLong();
    return -1;
}

inline bool writeAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, at, size);
        if (written <= 0)
            return false;
        at += written;
        size -= size_t(written);
    }
    return true;
}

inline bool readAll(int fd, void* data, size_t size, int milliseconds) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0)
            return false;
        const ssize_t got = read(fd, at, size);
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

} // namespace ChildCostDetail

// Runs `step` in a child process, stopped once it has taken `cpuLimit` seconds of CPU time (and,
// should it wait for something instead, after a minute on the wall clock): nothing comes back from
// a step stopped or failed.
inline std::optional<ChildCost> CostInChild(const std::function<QByteArray()>& step, double cpuLimit) {
    using namespace ChildCostDetail;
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
        __sanitizer_purge_allocator();
#endif
        // The peak starts again from what the child holds now, where the system lets it.
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long start = statusKb("VmRSS:");
        QByteArray result;
        const double cpu = CostGrowthDetail::timed([&] { result = step(); }, cpuLimit);
        const long peak = statusKb("VmHWM:");
        const long growth = start < 0 || peak < 0 ? -1 : std::max(0L, peak - start);
        const qint64 size = result.size();
        const bool sent = writeAll(channel[1], &cpu, sizeof cpu) &&
                          writeAll(channel[1], &growth, sizeof growth) &&
                          writeAll(channel[1], &size, sizeof size) &&
                          writeAll(channel[1], result.constData(), size_t(size));
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const int wall = 60000 + int(std::ceil(cpuLimit * 10 * 1000));
    ChildCost cost;
    qint64 size = 0;
    bool received = readAll(channel[0], &cost.cpuSeconds, sizeof cost.cpuSeconds, wall) &&
                    readAll(channel[0], &cost.peakGrowthKb, sizeof cost.peakGrowthKb, wall) &&
                    readAll(channel[0], &size, sizeof size, wall) && size >= 0;
    if (received) {
        cost.result.resize(size);
        received = readAll(channel[0], cost.result.data(), size_t(size), wall);
    }
    if (!received)
        kill(child, SIGKILL);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return cost;
}
