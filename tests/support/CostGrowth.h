#pragma once

#include <time.h>

#include <algorithm>
#include <functional>

// How many times more CPU time `large` takes than `small`. The time is this thread's CPU time, so
// other work on a busy machine does not count, and each is the least of a few runs, so that an
// interrupt or a cold cache does not either. For work `factor` times larger, a walk in linear
// time gives about `factor`, one in quadratic time about its square: a test compares with a bound
// between the two, with room on both sides for what noise is left.
inline double CostGrowth(const std::function<void()>& small, const std::function<void()>& large,
                         int runs = 3) {
    const auto least = [runs](const std::function<void()>& work) {
        double best = 0;
        for (int run = 0; run < runs; ++run) {
            timespec start{};
            timespec end{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            work();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            const double seconds =
                double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
            best = run == 0 ? seconds : std::min(best, seconds);
        }
        return best;
    };
    small(); // the first run pays for what any run needs once
    const double smallCost = least(small);
    return least(large) / std::max(smallCost, 1e-9);
}
