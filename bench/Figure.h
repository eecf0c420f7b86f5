// One summary line per measured figure, in a fixed tab-separated form that scripts/bench collects
// from every benchmark's output into one table. The benchmarks print their own details as well.
#pragma once

#include <cstdio>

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

} // namespace BenchFigure
