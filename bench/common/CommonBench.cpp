/*
 * Holds two helpers against their plain counterparts: Z::F against fmt with a run-time pattern,
 * and FrameUpdateRegistry against a loop over a vector. The two sides of a comparison share their
 * input and their check, so one that is fast because it skips work is reported as an error.
 */
#include "engine/core/Log.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/common/text/Z.h"
#include "support/Comparison.h"

#include <fmt/format.h>

using namespace Qor;

namespace {

template <class Format>
void MeasureFormat(benchmark::State& state, Format format) {
    std::string pattern = "{0} has {1} of {2} coins";
    const std::string name = "Wanderer";
    if (format(pattern, name, 12, 3456) != "Wanderer has 12 of 3456 coins")
        state.SkipWithError("The text is wrong.");

    int count = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        // Stops the compiler from treating the pattern as known. The changing count likewise keeps
        // it from reusing one result.
        benchmark::DoNotOptimize(pattern);
        count = (count + 1) % 10000;
        benchmark::DoNotOptimize(format(pattern, name, count, 25000));
    }
}

void FormatWithZ(benchmark::State& state) {
    // The declared return type makes both sides deliver a std::string.
    MeasureFormat(state, [](const auto&... args) -> std::string { return Z::F(args...); });
}

void FormatWithFmt(benchmark::State& state) {
    MeasureFormat(state, [](const std::string& pattern, const auto&... args) {
        return fmt::format(fmt::runtime(pattern), args...);
    });
}

using Counters = std::array<std::int64_t, 10000>;

// The handler refers to the counter, which must outlive it and stay in place.
UpdateHandler CountIn(std::int64_t& counter) {
    return [&counter](float) { ++counter; };
}

void ExpectOneCallAFrame(benchmark::State& state, const Counters& counters) {
    // Passes only when all 10,000 counters equal the number of iterations; one missed or extra
    // call fails it.
    if (std::ranges::count(counters, state.iterations()) != std::ssize(counters))
        state.SkipWithError("A handler did not run once a frame.");
}

void UpdateRegistry(benchmark::State& state) {
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Problems);
    Counters counters{};
    // The counter's address is the key, distinct for each handler and used again to unregister it.
    for (std::int64_t& counter : counters)
        FrameUpdateRegistry::RegisterUpdate(&counter, CountIn(counter));
    for ([[maybe_unused]] const auto iteration : state)
        FrameUpdateRegistry::Update(0.016f);
    for (const std::int64_t& counter : counters)
        FrameUpdateRegistry::UnregisterUpdate(&counter);
    // A handler that was still registered would count once more here and fail the check.
    FrameUpdateRegistry::Update(0);
    ExpectOneCallAFrame(state, counters);
}

void UpdateVector(benchmark::State& state) {
    Counters counters{};
    std::vector<UpdateHandler> handlers;
    std::ranges::transform(counters, std::back_inserter(handlers), &CountIn);
    for ([[maybe_unused]] const auto iteration : state)
        for (const UpdateHandler& handler : handlers)
            handler(0.016f);
    ExpectOneCallAFrame(state, counters);
}

const Bench::Comparison format("format", 1.5, &FormatWithZ, &FormatWithFmt);
const Bench::Comparison frameRegistry("frame-registry", 1.5, &UpdateRegistry, &UpdateVector);

} // namespace
