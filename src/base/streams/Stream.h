#pragma once

#include "base/streams/Subscription.h"

#include <functional>

namespace Base {

/// A source of values that observers subscribe to. A stream made from a function is cold: nothing happens
/// until somebody subscribes, and every subscription runs the function again to attach its own handler.
///
///     Stream<int> ticks([](Stream<int>::Observer observer) {
///         EventToken token = timer.Add([observer] { observer(1); });
///         return Subscription([token] { timer.Remove(token); });
///     });
///
/// Copies share the function. Main thread only. An empty stream takes no observer and gives an ended
/// subscription.
template <class T>
class Stream {
public:
    using Observer = std::function<void(const T&)>;
    using Attach = std::function<Subscription(Observer)>;

    Stream() = default;
    explicit Stream(Attach attach) : m_Attach(std::move(attach)) {}

    Subscription Subscribe(Observer observer) const {
        if (!m_Attach || !observer)
            return {};
        return m_Attach(std::move(observer));
    }

    explicit operator bool() const { return static_cast<bool>(m_Attach); }

private:
    Attach m_Attach;
};

/// The value of a stream whose notifications carry nothing.
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

} // namespace Base
