#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

/// Game time and real time, in seconds.
///
/// Game time stands still within a frame and is for the main thread. Real time and the date can be read on
/// any thread.
class Clock {
public:
    /// Game time at the start of this frame.
    static double Time();
    static double UnscaledTime();

    /// The game time that this frame covers; within a fixed step, the length of that step. May be 0.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();

    /// 0 before the first frame, 1 during it.
    static std::int64_t FrameCount();

    static float TimeScale();
    /// Takes effect in the next frame. Throws unless the scale is from 0 to 100.
    static void SetTimeScale(float scale);

    /// Monotonic time since the process started.
    static double RealTime();
    static std::int64_t RealMilliseconds();

    /// The calendar's time.
    static std::chrono::system_clock::time_point Now();

    /// For tests: from here on, real time (restarted at 0) and the date move only with `FrameLoop::Step` and
    /// `AdvanceByHand`.
    static void DriveByHand(std::chrono::system_clock::time_point date = std::chrono::system_clock::now());
    static void AdvanceByHand(double seconds);

private:
    friend class FrameLoop;

    static void BeginFrame(double seconds);
    /// Enters the next fixed step that is due, or returns to the frame's own time and answers false.
    static bool NextFixedStep();
};

} // namespace Engine
