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
///
/// A run lasts until 0.2 s have been timed. A side that pauses its timing for most of an iteration would then
/// run for minutes: give such a comparison a number of iterations a run instead.
struct Comparison {
    using Side = void (*)(benchmark::State&);

    Comparison(std::string name, double limit, Side ours, Side yardstick,
               benchmark::IterationCount iterations = 0);
};

} // namespace Bench
