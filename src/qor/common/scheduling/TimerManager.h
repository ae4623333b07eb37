#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Qor {

/// Countdowns and repeating timers on frame time, driven through `FrameUpdateRegistry`.
///
///     auto regen = TimerManager::Tick(TimerManager::Inf, 0.5f, [this] { Heal(1); });
///     regen->Destroy();
///
/// Main thread only. A new timer starts to count after the next late update, and runs whether or not its
/// handle is kept. A callback that throws is logged, under the `owner` label, and destroys its timer.
class TimerManager {
public:
    /// The longest duration, in seconds.
    static constexpr std::int64_t Inf = 4294967295;

    /// Safe to call at any time, also after the timer is gone.
    class TimerHandler {
    public:
        virtual ~TimerHandler() = default;

        /// Stops counting and goes back to zero.
        virtual void Stop() = 0;
        /// Counts from zero. Does not bring back a timer that is destroyed, or a one-shot that is firing.
        virtual void Restart() = 0;
        virtual void SetEndTime(float t) = 0;
        virtual void Destroy() = 0;

        /// The timer's id.
        virtual std::string ToString() const = 0;
    };

    /// The game calls this once; until then nothing advances the timers.
    static void Init();
    static void DeInit();

    /// Drops every timer. Does nothing before `Init`.
    static void Clear();

    static std::shared_ptr<TimerHandler> CountDown(double second, std::function<void()> callback,
                                                   std::string owner = {});

    /// Fires every `interval` seconds until `second` seconds have passed. The time by which a frame
    /// overshoots an interval is dropped.
    static std::shared_ptr<TimerHandler> Tick(double second, float interval, std::function<void()> callback,
                                              std::string owner = {});

    static void Update(float deltaTime);
    static void LateUpdate(float deltaTime);
};

using TimerHandler = TimerManager::TimerHandler;

} // namespace Qor
