/*
 * Registers both sides of each comparison with Google Benchmark and judges the ratio of their
 * median times against a limit. Comparison objects fill the list returned by Entries during static
 * initialization, before main walks it. Measure then runs the two sides in turns, with a Samples
 * reporter for each that gathers the times or the failure.
 */
#include "support/Comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Bench {
namespace {

constexpr int Rounds = 5;

struct Entry {
    std::string name;
    double limit;
};

// Comparisons in other source files are constructed in no fixed order, so the list is created on
// first use.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

/// Collects the time per iteration of each run of one side.
class Samples : public benchmark::BenchmarkReporter {
public:
    // Google Benchmark appends settings to a name, as in "evaluate/ours/min_time:0.200/real_time".
    // The ending accepts such a suffix but keeps out a longer name that merely starts the same.
    explicit Samples(const std::string& side) : m_Filter("^" + side + "(/|$)") {}

    void Take() { benchmark::RunSpecifiedBenchmarks(this, m_Filter); }
    const std::string& Failure() const { return m_Failure; }

    // Sorts in place and takes the middle: of 5 samples, the one at index 2. Throws if there are
    // none.
    double Median() {
        std::ranges::sort(m_Times);
        return m_Times.at(m_Times.size() / 2);
    }

private:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_Failure = run.error_message;
            // A failed run is stored as well, but Measure returns on the failure before it asks
            // for a median.
            m_Times.push_back(run.GetAdjustedRealTime());
        }
    }

    std::string m_Filter;
    std::string m_Failure;
    std::vector<double> m_Times;
};

bool Measure(const Entry& entry) {
    Samples ours(entry.name + "/ours");
    Samples yardstick(entry.name + "/yardstick");
    for (int round = 0; round < Rounds; ++round) {
        // Taking turns spreads a slow spell of the machine over both sides.
        for (Samples* side : {&ours, &yardstick}) {
            side->Take();
            if (!side->Failure().empty()) {
                fmt::print(stderr, "{} failed: {}\n", entry.name, side->Failure());
                return false;
            }
        }
    }
    const double ratio = ours.Median() / yardstick.Median();
    fmt::print("{} {:.2f} {:.2f}\n", entry.name, ratio, entry.limit);
    std::fflush(stdout);
    return ratio <= entry.limit;
}

} // namespace

Comparison::Comparison(std::string name, double limit, Side ours, Side yardstick,
                       benchmark::IterationCount iterations) {
    for (const auto& [side, function] : {std::pair{"/ours", ours}, std::pair{"/yardstick", yardstick}}) {
        benchmark::internal::Benchmark* benchmark =
            benchmark::RegisterBenchmark((name + side).c_str(), function);
        // Wall-clock time also counts work that a side leaves to other threads, which the CPU time
        // of the calling thread would miss.
        benchmark->UseRealTime();
        if (iterations > 0)
            benchmark->Iterations(iterations);
        else
            benchmark->MinTime(0.2);
    }
    Entries().push_back({std::move(name), limit});
}

} // namespace Bench

/// Measures the comparisons named on the command line, or all; "--list" prints their names.
int main(int argc, char** argv) {
    const std::vector<std::string> wanted(argv + 1, argv + argc);
    const auto isWanted = [&](std::string_view word) { return std::ranges::count(wanted, word) > 0; };

    bool withinLimits = true;
    for (const Bench::Entry& entry : Bench::Entries()) {
        if (isWanted("--list"))
            fmt::print("{}\n", entry.name);
        else if (wanted.empty() || isWanted(entry.name))
            withinLimits &= Bench::Measure(entry);
    }
    // The results are joined with &=, which does not short-circuit, so one comparison over its
    // limit does not stop those after it.
    return withinLimits ? 0 : 1;
}
