#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Base {

/// What a stream hands back to an observer: disposing it detaches the observer. Copies share one state, so
/// disposing any copy ends all of them; letting the copies go ends nothing.
///
///     Subscription clicks = button.Clicks().Subscribe([](const Click&) { ... });
///     clicks.Dispose();
///
/// Main thread only. The end action runs once, at the first `Dispose`.
class Subscription {
public:
    /// One that is already ended.
    Subscription() = default;
    explicit Subscription(std::function<void()> end)
        : m_State(std::make_shared<State>(State{std::move(end)})) {}

    void Dispose() {
        if (!m_State || !m_State->end)
            return;
        auto end = std::exchange(m_State->end, nullptr); // Kept alive while it runs.
        end();
    }

    bool IsDisposed() const { return !m_State || !m_State->end; }

private:
    struct State {
        std::function<void()> end;
    };
    std::shared_ptr<State> m_State;
};

} // namespace Base
