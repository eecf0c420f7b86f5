// One summary line per measured figure, in a fixed tab-separated form that scripts/bench collects
// from every benchmark's output into one table. The benchmarks print their own details as well.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace BenchFigure {

// Ours beside its baseline, in `unit`; a baseline of 0 means the figure stands alone, a target of
// 0 that it has none.
inline void Print(const char* name, double ours, double baseline, double target, const char* unit = "ms") {
    std::printf("figure\t%s\t%.1f %s\t", name, ours, unit);
    if (baseline > 0)
        std::printf("%.1f %s\t%.2f x\t", baseline, unit, ours / baseline);
    else
        std::printf("-\t-\t");
    if (target > 0)
        std::printf("<= %.2f x\n", target);
    else
        std::printf("-\n");
    std::fflush(stdout);
}

// The least time of `runs` runs of `step`, in nanoseconds: the run that nothing else on the machine
// slowed down. `prepare` runs before each, outside the time.
inline qint64 Best(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {}) {
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        const qint64 elapsed = timer.nsecsElapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

// A line of this process's /proc/self/status ("VmRSS:", "VmHWM:" for its peak) in kB, or -1.
inline long StatusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace BenchFigure
