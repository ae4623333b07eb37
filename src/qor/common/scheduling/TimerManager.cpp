/*
 * Counts timers on frame time and calls back when an interval or the whole duration is up. A new
 * timer waits in a staged list until the late update moves it to the live list, which the update
 * then advances, so a callback can make timers without growing the list being walked. Destroying a
 * timer only stops it and sets a flag; the next late update removes it and drops its callback. The
 * lists and the caller's handle share ownership of a timer.
 */
#include "qor/common/scheduling/TimerManager.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"

#include <algorithm>

namespace Qor {
namespace {

constexpr const char* ListenerName = "TimerManager";

class Timer final : public TimerHandler {
public:
    Timer(std::int64_t id, std::string owner) : m_ID(id), m_Owner(std::move(owner)) {}

    void StartCountdown(double second, std::function<void()> callback) {
        m_IsRepeat = false;
        m_EndTime = std::min(second, static_cast<double>(TimerManager::Inf));
        // Shared, so that `Fire` can hold the function while it runs. An empty callback leaves
        // null, and the timer then counts without calling anything.
        m_CallBack = callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr;
        Restart();
    }

    void StartTick(double second, float interval, std::function<void()> callback) {
        // Comes first, because it clears the repeat flag that is set next.
        StartCountdown(second, std::move(callback));
        m_IsRepeat = true;
        m_Interval = interval;
    }

    void Start() { m_Active = true; }

    void Stop() override {
        m_Active = false;
        m_Time = 0;
        m_IntervalTime = 0;
    }

    void Restart() override {
        Stop();
        Start();
    }

    void SetEndTime(float t) override { m_EndTime = t; }

    void Destroy() override {
        Stop();
        m_IsDestroyed = true;
    }

    std::string ToString() const override { return Base::ToText(m_ID); }

    bool IsDestroyed() const { return m_IsDestroyed; }

    /// A callback often holds its own timer's handle, and the two would keep each other alive.
    void DropCallback() { m_CallBack = nullptr; }

    // Tests the time before adding the frame's share. A countdown of 1 second in frames of 0.5
    // sees 0, then 0.5, then 1, and fires on the third call.
    void Advance(float deltaTime) {
        if (!m_Active)
            return;
        const bool isIntervalDue = m_IsRepeat && m_IntervalTime >= m_Interval;
        if (m_EndTime <= m_Time) {
            // A tick due on the closing frame still fires: 1 second at an interval of 0.5, in
            // frames of 0.5, fires on the second and third calls, and the third destroys the
            // timer.
            if (!m_IsRepeat || isIntervalDue)
                Fire();
            Destroy();
        } else {
            if (isIntervalDue) {
                Fire();
                m_IntervalTime = 0;
            }
            m_IntervalTime += deltaTime;
        }
        m_Time += deltaTime;
    }

private:
    void Fire() {
        try {
            // The local copy keeps the function alive if the callback calls `Clear`, which drops
            // the member.
            if (const auto callback = m_CallBack)
                (*callback)();
        } catch (...) {
            Destroy();
            Engine::Log::Error(Base::Format("Exception in timer callback: \nowner: {0}\nexception: {1}",
                                            m_Owner.empty() ? "null.null" : m_Owner,
                                            Base::Describe().FullText()));
        }
    }

    const std::int64_t m_ID;
    const std::string m_Owner;
    std::shared_ptr<std::function<void()>> m_CallBack;

    // Doubles: adding a frame's time to a float loses seconds within the hour.
    double m_Time = 0;
    double m_IntervalTime = 0;
    double m_EndTime = 0;
    float m_Interval = 0;
    bool m_IsRepeat = false;
    bool m_Active = false;
    bool m_IsDestroyed = false;
};

using Timers = std::vector<std::shared_ptr<Timer>>;

struct State {
    Timers live;
    Timers staged;
    std::int64_t counter = 0;
    bool isInitialized = false;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

std::shared_ptr<Timer> StageTimer(std::string owner) {
    State& state = GetState();
    // Ids start at 0, and `Clear` leaves the counter alone, so a later timer does not repeat one.
    return state.staged.emplace_back(std::make_shared<Timer>(state.counter++, std::move(owner)));
}

/// Takes timers that have left the lists, because a capture's destructor may use the manager.
void Discard(const Timers& timers) {
    for (const auto& timer : timers)
        timer->DropCallback();
}

} // namespace

void TimerManager::Init() {
    if (std::exchange(GetState().isInitialized, true))
        return;
    FrameUpdateRegistry::RegisterUpdate(ListenerName, &Update);
    FrameUpdateRegistry::RegisterLateUpdate(ListenerName, &LateUpdate);
}

void TimerManager::DeInit() {
    FrameUpdateRegistry::UnregisterLateUpdate(ListenerName);
    FrameUpdateRegistry::UnregisterUpdate(ListenerName);
    // Before the flag is reset, since `Clear` does nothing without it.
    Clear();
    GetState().isInitialized = false;
}

void TimerManager::Clear() {
    State& state = GetState();
    if (!state.isInitialized)
        return;
    // Each list is emptied before its callbacks are dropped, so a capture's destructor that makes
    // a timer adds it to a fresh list.
    Discard(std::exchange(state.staged, {}));
    Discard(std::exchange(state.live, {}));
}

std::shared_ptr<TimerHandler> TimerManager::CountDown(double second, std::function<void()> callback,
                                                      std::string owner) {
    auto timer = StageTimer(std::move(owner));
    timer->StartCountdown(second, std::move(callback));
    return timer;
}

std::shared_ptr<TimerHandler> TimerManager::Tick(double second, float interval,
                                                 std::function<void()> callback, std::string owner) {
    auto timer = StageTimer(std::move(owner));
    timer->StartTick(second, interval, std::move(callback));
    return timer;
}

void TimerManager::Update(float deltaTime) {
    // By index and holding each timer: a callback may clear the list.
    const Timers& live = GetState().live;
    for (std::size_t i = 0; i < live.size(); ++i) { // NOLINT(modernize-loop-convert)
        const std::shared_ptr<Timer> timer = live[i];
        timer->Advance(deltaTime);
    }
}

void TimerManager::LateUpdate(float) {
    State& state = GetState();
    std::ranges::move(state.staged, std::back_inserter(state.live));
    state.staged.clear();

    Timers destroyed;
    std::ranges::copy_if(state.live, std::back_inserter(destroyed), &Timer::IsDestroyed);
    // Removed before their callbacks are dropped, so that the captures' destructors meet a list
    // without them.
    std::erase_if(state.live, std::mem_fn(&Timer::IsDestroyed));
    Discard(destroyed);
}

} // namespace Qor
