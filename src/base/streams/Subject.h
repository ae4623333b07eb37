#pragma once

#include "base/streams/Disposable.h"
#include "base/streams/Stream.h"

#include <memory>
#include <utility>
#include <vector>

namespace Base {

/// A stream that its owner feeds: `OnNext` hands a value to every present observer, in the order in which
/// they subscribed.
///
///     Subject<int> m_Changed;
///     Stream<int> Changed() const { return m_Changed.AsStream(); }
///     m_Changed.OnNext(id);
///
/// Main thread only. Each delivery walks the observers as they were when it began, so an observer may
/// subscribe, dispose its own subscription or another's, or feed the subject again; one disposed during a
/// delivery gets no further value from it. After `Dispose` the subject drops its observers, ignores values
/// and gives new subscribers an ended subscription. Streams taken from it stay safe after it is destroyed.
template <class T>
class Subject final : public Disposable {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() override { Dispose(); }

    void OnNext(const T& value) const {
        const auto observers =
            m_State->observers; // The snapshot also keeps each handler alive while it runs.
        for (const auto& observer : observers)
            if (observer->isActive)
                observer->handler(value);
    }

    Stream<T> AsStream() const {
        return Stream<T>([state = m_State](typename Stream<T>::Observer handler) {
            if (state->isDisposed)
                return Subscription();
            auto observer = std::make_shared<Observer>(Observer{std::move(handler), true});
            state->observers.push_back(observer);
            return Subscription(
                [weakState = std::weak_ptr<State>(state), weakObserver = std::weak_ptr(observer)] {
                    const auto observer = weakObserver.lock();
                    if (!observer)
                        return;
                    observer->isActive = false;
                    if (const auto state = weakState.lock())
                        std::erase(state->observers, observer);
                });
        });
    }

    void Dispose() override {
        m_State->isDisposed = true;
        for (const auto& observer :
             std::exchange(m_State->observers, std::vector<std::shared_ptr<Observer>>()))
            observer->isActive = false;
    }

    bool IsDisposed() const { return m_State->isDisposed; }
    std::size_t ObserverCount() const { return m_State->observers.size(); }

private:
    struct Observer {
        typename Stream<T>::Observer handler;
        bool isActive;
    };
    struct State {
        std::vector<std::shared_ptr<Observer>> observers;
        bool isDisposed = false;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

} // namespace Base
