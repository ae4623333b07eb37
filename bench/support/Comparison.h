#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace Bench {

/// Our time against a yardstick's, measured in turns in one run. Declare one at namespace scope:
///
///     const Bench::Comparison format("format", 1.5, &FormatWithZ, &FormatWithFmt);
///
/// Both sides are Google Benchmark functions, timed by the wall clock, and one iteration of each must stand
/// for the same work. A side that finds its result wrong calls `state.SkipWithError`, which fails the run.
struct Comparison {
    using Side = void (*)(benchmark::State&);

    Comparison(std::string name, double limit, Side ours, Side yardstick);
};

} // namespace Bench
