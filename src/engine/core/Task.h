#pragma once

#include "base/reflection/View.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

template <class T = void>
class Task;

namespace Detail {

/// Owns a suspended coroutine: either resumes it once, or destroys its frame.
class Continuation {
public:
    explicit Continuation(std::coroutine_handle<> coroutine) : m_Coroutine(coroutine) {}
    Continuation(Continuation&& other) noexcept : m_Coroutine(std::exchange(other.m_Coroutine, {})) {}
    ~Continuation() {
        if (m_Coroutine)
            m_Coroutine.destroy();
    }

    void Resume() { std::exchange(m_Coroutine, {}).resume(); }

private:
    std::coroutine_handle<> m_Coroutine;
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    ~TaskStateBase();

    bool IsDone() const { return m_Status == Status::Done; }
    bool IsPending() const { return m_Status == Status::Pending; }
    bool HasFailed() const { return IsDone() && m_Error; }

    void SetError(std::exception_ptr error) { m_Error = std::move(error); }
    void AddWaiter(std::coroutine_handle<> coroutine);
    void Finish();
    void Abandon();
    void ThrowUnlessSucceeded();

private:
    enum class Status { Pending, Done, Abandoned };

    Status m_Status = Status::Pending;
    bool m_ErrorSeen = false;
    std::exception_ptr m_Error;
    std::vector<Continuation> m_Waiters;
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

/// The producing side of a task. If it goes before the task is done, nothing can finish the task any more.
template <class T>
struct TaskProducer {
    TaskProducer() = default;
    TaskProducer(const TaskProducer&) = delete;
    ~TaskProducer() {
        if (state)
            state->Abandon();
    }

    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
};

template <class T>
struct TaskReturn : TaskProducer<T> {
    void return_value(T value) { this->state->value.emplace(std::move(value)); }
};

template <>
struct TaskReturn<void> : TaskProducer<void> {
    void return_void() {}
};

template <class T>
struct TaskPromise : TaskReturn<T> {
    // Not an aggregate, or the compiler would try to fill it with the coroutine's arguments.
    TaskPromise() {}

    /// Frees the frame before the waiters run, so that they find its locals gone.
    struct Finisher : std::suspend_always {
        void await_suspend(std::coroutine_handle<TaskPromise> coroutine) noexcept {
            const auto state = std::move(coroutine.promise().state);
            coroutine.destroy();
            state->Finish();
        }
    };

    Task<T> get_return_object() { return Task<T>(this->state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    Finisher final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->state->SetError(std::current_exception()); }
};

} // namespace Detail

/// Work that spans frames: a coroutine that starts at once and always resumes on the main thread.
///
///     Task<int> CountLines(std::string path) { // Arguments by value: the caller may be gone after a wait.
///         std::string text = co_await RunOnPool([path] { return Base::ReadAllText(path); });
///         co_return std::ranges::count(text, '\n');
///     }
///
/// Main thread only. The work runs to its end whether or not anyone keeps the task. Copies share one result,
/// any number of coroutines may await it, and awaiting a finished task does not suspend. An error that nobody
/// has taken is logged when the last copy goes, unless it is a cancellation. See Waits.h for what to wait on.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;

    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : m_State(std::move(state)) {}

    bool IsDone() const { return m_State->IsDone(); }
    bool HasFailed() const { return m_State->HasFailed(); }

    /// The value, or the task's error thrown again. Throws when the task is not done. A value that cannot be
    /// copied is moved out.
    T Result() const {
        m_State->ThrowUnlessSucceeded();
        if constexpr (std::is_copy_constructible_v<T>)
            return *m_State->value;
        else if constexpr (!std::is_void_v<T>)
            return std::move(*m_State->value);
    }

    /// Says that nobody will await this task.
    void Forget() const {}

    bool await_ready() const { return IsDone(); }
    T await_resume() const { return Result(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
        // A copy, since an abandoned task destroys the waiter's frame, where this object may lie.
        const auto state = m_State;
        state->AddWaiter(waiter);
    }

private:
    template <class>
    friend struct Base::ViewTraits;

    std::shared_ptr<Detail::TaskState<T>> m_State;
};

namespace Detail {

/// Waits for a task to end and throws its error, leaving its value to its other waiters.
struct Completion {
    std::shared_ptr<TaskStateBase> state;

    bool await_ready() const { return state->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
        const auto kept = state;
        kept->AddWaiter(waiter);
    }
    void await_resume() const { state->ThrowUnlessSucceeded(); }
};

inline Task<> AwaitCompletion(std::shared_ptr<TaskStateBase> state) {
    co_await Completion{std::move(state)};
}

} // namespace Detail

/// A task that a callback finishes.
///
///     TaskSource<int> source;
///     dialog.onClose = [source](int choice) { source.SetResult(choice); };
///     int choice = co_await source.GetTask();
///
/// Main thread only; waiters resume inside the call that finishes it. Copies share the task, and only the
/// first outcome counts. Dropping every copy before that abandons it.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(m_Producer->state); }

    template <class... Value>
    void SetResult(Value&&... value) const {
        if (const auto state = m_Producer->state; state->IsPending()) {
            state->value.emplace(std::forward<Value>(value)...);
            state->Finish();
        }
    }

    void SetError(std::exception_ptr error) const {
        if (const auto state = m_Producer->state; state->IsPending()) {
            state->SetError(std::move(error));
            state->Finish();
        }
    }

    /// The task will never finish: the coroutines that await it, and those that await them, are destroyed
    /// where they stand.
    void Abandon() const {
        const auto state = m_Producer->state;
        state->Abandon();
    }

private:
    std::shared_ptr<Detail::TaskProducer<T>> m_Producer = std::make_shared<Detail::TaskProducer<T>>();
};

} // namespace Engine

/// Reflection boxes a task as what it is, and whoever only needs it to end may await any of them as a task
/// without a result.
template <class T>
    requires(!std::is_void_v<T>)
struct Base::ViewTraits<Engine::Task<T>> {
    using General = Engine::Task<>;

    static General ToGeneral(const Engine::Task<T>& task) {
        return Engine::Detail::AwaitCompletion(task.m_State);
    }
};
