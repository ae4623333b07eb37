/*
 * Runs a frame as a series of phases, each an event to which other parts subscribe. `Run` measures
 * real time and hands it to `Step`, which advances the clock and raises the phases in order,
 * repeating the fixed pair while the clock has a step due. Work from other threads enters through
 * `Post` and waits in a locked queue for its phase.
 */
#include "engine/core/FrameLoop.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <array>
#include <cmath>
#include <thread>

namespace Engine {
namespace {

// After a stall the game slows down, rather than running ever more fixed steps to catch up.
constexpr double LongestFrame = 0.25;

struct State {
    State() {
        phases[static_cast<int>(FramePhase::PostedActions)].Add([this] { RunPostedActions(); });
    }

    void RunPostedActions() {
        std::unique_lock lock(mutex);
        // Taken under the lock but run outside it, so an action may call `Post` without a
        // deadlock. What it posts lands in the emptied queue and runs in the next frame.
        const auto actions = std::exchange(posted, {});
        lock.unlock();
        for (const auto& action : actions)
            RunGuarded(action);
    }

    std::array<Base::Event<>, static_cast<int>(FramePhase::Destruction) + 1> phases;
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    bool inFrame = false;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

void RunPhases(FramePhase first, FramePhase last) {
    for (int phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase)
        RaiseGuarded(GetState().phases[phase]);
}

} // namespace

Base::Event<>& FrameLoop::On(FramePhase phase) {
    return GetState().phases.at(static_cast<std::size_t>(phase));
}

void FrameLoop::Post(std::function<void()> action) {
    std::lock_guard lock(GetState().mutex);
    GetState().posted.push_back(std::move(action));
}

void FrameLoop::Step(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw Base::OutOfRangeError("seconds");
    if (std::exchange(GetState().inFrame, true))
        throw Base::InvalidOperationError("A frame cannot be run from inside another.");
    // Made only after the check above: a nested call that throws there must not clear the flag of
    // the frame still running.
    const Base::ScopeExit leave([] { GetState().inFrame = false; });

    Clock::BeginFrame(seconds);
    RunPhases(FramePhase::Input, FramePhase::Start);
    while (Clock::NextFixedStep())
        RunPhases(FramePhase::FixedUpdate, FramePhase::Physics);
    RunPhases(FramePhase::Update, FramePhase::Destruction);
}

void FrameLoop::Run(const RunOptions& options) {
    using Seconds = std::chrono::duration<double>;
    // 60 frames per second give about 16.7 ms; with 0 the interval is empty and the sleep returns
    // at once.
    const Seconds interval(options.framesPerSecond > 0 ? 1 / options.framesPerSecond : 0);

    auto previous = std::chrono::steady_clock::now();
    // An empty `frames` equals no number, so only a quit request ends the loop then.
    for (std::int64_t frame = 0; frame != options.frames && !Application::IsQuitRequested(); ++frame) {
        if (frame > 0)
            std::this_thread::sleep_until(previous + interval);
        // Read before the step, so the frame's own work counts towards the next frame's length and
        // the interval runs from start to start.
        const auto now = std::chrono::steady_clock::now();
        // A stall of 3 s becomes a frame of 0.25 s, which at scale 1 costs at most 13 fixed steps
        // instead of about 150.
        Step(std::min(Seconds(now - previous).count(), LongestFrame));
        previous = now;
    }
}

} // namespace Engine
