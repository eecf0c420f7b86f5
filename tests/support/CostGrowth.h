#pragma once

#include "tests/support/InChild.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

// Work to measure, made with its own input by a call of its maker.
using CostWork = std::function<void()>;
using CostWorkMaker = std::function<CostWork()>;

namespace CostGrowthDetail {

// The least CPU time of `runs` runs of the work `make` makes. A child process makes the work with
// its input (within `makeLimit` seconds), so that it shares no memory of the test that a run would
// first have to copy, and runs it: first once, within `firstLimit` seconds and not counted, as it
// pays for what any run needs once (the memory it takes from the system, page by page, which a
// smaller work may find still free from its making), then each counted run within `limit` seconds;
// nothing then, within seconds, where the work would have run for minutes.
inline std::optional<double> leastInChild(const CostWorkMaker& make, int runs, double makeLimit,
                                          double firstLimit, double limit) {
    // The system stops the child by its CPU time; the clock on the wall only guards against a
    // child that waits for something and never takes its CPU time at all.
    const int wallMilliseconds = 60000 + int(std::ceil((makeLimit + firstLimit + limit * runs) * 10 * 1000));
    const std::optional<QByteArray> reported = InChild(
        [&] {
            CostWork work;
            CpuBounded([&] { work = make(); }, makeLimit);
            CpuBounded(work, firstLimit);
            double least = std::numeric_limits<double>::infinity();
            for (int run = 0; run < runs; ++run)
                least = std::min(least, CpuBounded(work, limit));
            return QByteArray(reinterpret_cast<const char*>(&least), sizeof least);
        },
        wallMilliseconds);
    if (!reported || reported->size() != sizeof(double))
        return std::nullopt;
    double least = 0;
    std::memcpy(&least, reported->constData(), sizeof least);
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
