// Shared measuring for the benchmarks.
//
// A benchmark program measures one or more figures, each against a reference
// measured in the same run, and prints one line per figure:
//
//   ROW|<what>|<unit>|<kit median>|<kit spread %>|<ref median>|<ref spread %>|<repetitions>|<aim ratio>
//
// tools/bench-table runs every program and gathers those lines into one table.
// A figure is the median of `reps` timed batches taken after `warmup` untimed
// ones; the spread is (largest - smallest) / median of the middle half of the
// batches, in percent, so one disturbed batch does not hide how steady the rest were.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

struct BenchStats {
    double median = 0;     // per operation, in the unit of the row
    double spreadPct = 0;  // of the middle half of the batches
    int reps = 0;
};

inline double BenchNowMicroseconds()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) * 1e6 / double(freq.QuadPart);
}

// Median and spread of a set of samples.
inline BenchStats BenchSummarize(std::vector<double> samples)
{
    BenchStats s;
    s.reps = int(samples.size());
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    size_t n = samples.size();
    s.median = (n % 2) ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    size_t lo = n / 4, hi = n - 1 - n / 4;
    if (s.median > 0)
        s.spreadPct = (samples[hi] - samples[lo]) * 100.0 / s.median;
    return s;
}

// Times `batchOps` calls of fn per batch; the figure is microseconds per call.
template <class F>
BenchStats BenchMeasure(F&& fn, int batchOps, int reps = 31, int warmup = 3)
{
    std::vector<double> samples;
    samples.reserve(reps);
    for (int r = -warmup; r < reps; ++r) {
        double t0 = BenchNowMicroseconds();
        for (int i = 0; i < batchOps; ++i)
            fn();
        double t1 = BenchNowMicroseconds();
        if (r >= 0)
            samples.push_back((t1 - t0) / batchOps);
    }
    return BenchSummarize(samples);
}

// One row of the table. `aim` is the largest kit/reference ratio we accept
// (0 prints no aim).
inline void BenchRow(const char* what, const char* unit, const BenchStats& kit,
                     const BenchStats& ref, double aim)
{
    std::printf("ROW|%s|%s|%.4g|%.1f|%.4g|%.1f|%d|%.2f\n", what, unit, kit.median,
                kit.spreadPct, ref.median, ref.spreadPct, std::min(kit.reps, ref.reps), aim);
    std::fflush(stdout);
}
