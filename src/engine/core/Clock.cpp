/*
 * Keeps game time in `g_Frame`, where it moves only when a frame begins, and takes real time from
 * the steady clock or, once driven by hand, from atomics. `BeginFrame` opens a frame;
 * `NextFixedStep` must then be called until it answers false, which also makes `DeltaTime` report
 * the frame's length again. `g_Frame` has no lock, which is why game time belongs to the main
 * thread.
 */
#include "engine/core/Clock.h"

#include "base/Error.h"

#include <atomic>
#include <cmath>

namespace Engine {
namespace {

using namespace std::chrono;

constexpr double FixedStep = 0.02;

// A frame runs every fixed step that its game time covers, so without a bound it might never end.
constexpr float LargestTimeScale = 100;

// Frame lengths rarely add up to a step exactly; without this a step would slip into the next frame.
constexpr double RoundingSlack = 1e-9;

struct FrameTime {
    double time = 0;
    double unscaledTime = 0;
    double delta = 0;
    double unscaledDelta = 0;
    std::int64_t frames = 0;
    std::int64_t fixedSteps = 0;
    bool inFixedStep = false;
    float scale = 1;
} g_Frame;

const steady_clock::time_point g_ProcessStart = steady_clock::now();

std::atomic<bool> g_ByHand = false;
std::atomic<nanoseconds> g_HandElapsed;
std::atomic<system_clock::duration> g_HandDate;

nanoseconds Elapsed() {
    return g_ByHand ? g_HandElapsed.load() : steady_clock::now() - g_ProcessStart;
}

} // namespace

double Clock::Time() {
    return g_Frame.time;
}

double Clock::UnscaledTime() {
    return g_Frame.unscaledTime;
}

float Clock::DeltaTime() {
    return static_cast<float>(g_Frame.inFixedStep ? FixedStep : g_Frame.delta);
}

float Clock::UnscaledDeltaTime() {
    return static_cast<float>(g_Frame.unscaledDelta);
}

float Clock::FixedDeltaTime() {
    return static_cast<float>(FixedStep);
}

std::int64_t Clock::FrameCount() {
    return g_Frame.frames;
}

float Clock::TimeScale() {
    return g_Frame.scale;
}

void Clock::SetTimeScale(float scale) {
    // NaN needs its own test, since both comparisons are false for it.
    if (std::isnan(scale) || scale < 0 || scale > LargestTimeScale)
        throw Base::OutOfRangeError("scale");
    g_Frame.scale = scale;
}

double Clock::RealTime() {
    return duration<double>(Elapsed()).count();
}

std::int64_t Clock::RealMilliseconds() {
    return duration_cast<milliseconds>(Elapsed()).count();
}

system_clock::time_point Clock::Now() {
    // The date set by hand stays the starting point and the elapsed time is added, so one advance
    // moves the date and real time together.
    return g_ByHand ? system_clock::time_point(g_HandDate.load() + Elapsed()) : system_clock::now();
}

void Clock::DriveByHand(system_clock::time_point date) {
    g_HandDate = date.time_since_epoch();
    g_HandElapsed = nanoseconds(0);
    // Switched on last, so that a thread that sees the flag finds the starting date and the zeroed
    // time already in place.
    g_ByHand = true;
}

void Clock::AdvanceByHand(double seconds) {
    g_HandElapsed = g_HandElapsed.load() + round<nanoseconds>(duration<double>(seconds));
}

void Clock::BeginFrame(double seconds) {
    // Counts in both modes but is read only when driving by hand, and `DriveByHand` restarts it at
    // 0.
    AdvanceByHand(seconds);
    g_Frame.unscaledDelta = seconds;
    g_Frame.unscaledTime += seconds;
    g_Frame.delta = seconds * g_Frame.scale;
    g_Frame.time += g_Frame.delta;
    ++g_Frame.frames;
}

bool Clock::NextFixedStep() {
    // Compares totals, so time left over carries into later frames and rounding errors do not pile
    // up in the step count. If the first frame covers 0.05 s, the steps ending at 0.02 and 0.04
    // are due and the one ending at 0.06 is not: the answers are true, true, false, and 0.01 s
    // remains.
    g_Frame.inFixedStep =
        static_cast<double>(g_Frame.fixedSteps + 1) * FixedStep <= g_Frame.time + RoundingSlack;
    g_Frame.fixedSteps += g_Frame.inFixedStep;
    return g_Frame.inFixedStep;
}

} // namespace Engine
