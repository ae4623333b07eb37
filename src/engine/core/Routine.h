#pragma once

#include "engine/core/Handle.h"

#include <any>
#include <coroutine>
#include <exception>
#include <variant>

namespace Engine {

class Enumerator;
class Object;

/// Step-wise work, written as a coroutine that yields what it waits for. Nothing runs before the first step.
///
///     Routine Blink(Handle<SceneObject> lamp) {
///         lamp->SetActive(false);
///         co_yield WaitSeconds{0.5};
///         lamp->SetActive(true);
///     }
///
/// Copies share one run. Any `Enumerator` can stand in for a routine.
class Routine {
public:
    struct promise_type;

    template <std::derived_from<Enumerator> T>
    Routine(std::shared_ptr<T> enumerator) : m_Enumerator(std::move(enumerator)) {}

    /// Throws for a routine made from null.
    Enumerator* operator->() const;

private:
    std::shared_ptr<Enumerator> m_Enumerator;
};

struct WaitNextFrame {};

/// Game time.
struct WaitSeconds {
    double seconds = 0;
};

/// When yielded at the end of a frame, waits for the end of the next one.
struct WaitEndOfFrame {};

/// A value that only the routine's own driver understands. The scheduler takes it as `WaitNextFrame`.
struct WaitCustom {
    std::any value;
};

/// What a step yields. A nested routine is run to its end first.
using Yielded = std::variant<WaitNextFrame, WaitSeconds, WaitEndOfFrame, WaitCustom, Routine>;

/// Anything that advances in steps.
class Enumerator {
public:
    virtual ~Enumerator() = default;

    /// False when there is no further step.
    virtual bool Step() = 0;

    /// What the last step yielded.
    virtual Yielded Current() const { return {}; }
};

/// Work that goes on by itself, and that can be polled, yielded from a routine or given to `WaitFor`.
class WaitObject : public Enumerator {
public:
    virtual bool IsDone() const = 0;
    bool Step() final { return !IsDone(); }
};

/// A routine in the scheduler's hands. Dropping this does not stop it.
class RunningRoutine : public WaitObject {
public:
    /// May be called from the routine itself, which then ends at its next yield.
    virtual void Stop() = 0;
};

/// Runs the first step now and the others from the frame loop, until the routine ends, throws (which is
/// logged), is stopped, or `host` is destroyed. Main thread only.
std::shared_ptr<RunningRoutine> StartRoutine(const Handle<Object>& host, Routine routine);

struct Routine::promise_type {
    promise_type() {}

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Yielded value) {
        current = std::move(value);
        return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    void await_transform() = delete; // A routine yields; only a task awaits.

    Yielded current;
    std::exception_ptr error;
};

} // namespace Engine
