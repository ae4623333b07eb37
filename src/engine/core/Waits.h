#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"

#include <functional>
#include <stop_token>

/// What a `Task` can wait for. Main thread only. A wait whose token is stopped throws `CancelledError` when
/// it is next polled, never from inside the call that stops the token.
namespace Engine {

void ThrowIfCancelled(const std::stop_token& token);

/// Until the next `WaitingTasks` phase, which may still be in this frame.
Task<> Yield(std::stop_token token = {});

/// Until the `WaitingTasks` phase of the next frame.
Task<> NextFrame(std::stop_token token = {});

/// Until the next `EndOfFrame` phase.
Task<> EndOfFrame(std::stop_token token = {});

/// For game time to pass; at least until the next frame.
Task<> Delay(double seconds, std::stop_token token = {});
Task<> UnscaledDelay(double seconds, std::stop_token token = {});

/// Tests at once, then once a frame.
Task<> WaitUntil(std::function<bool()> condition, std::stop_token token = {});

/// Steps a routine or a wait object at once, then once a frame, until it ends. What it yields is ignored.
Task<> WaitFor(Routine routine, std::stop_token token = {});

namespace Detail {
Task<> RunOnPool(std::function<void()> job);
}

/// Runs `job` on a worker thread and finishes on the main thread, where the job's captures are also
/// destroyed.
template <class Job, class Result = std::invoke_result_t<Job&>>
Task<Result> RunOnPool(Job job) {
    if constexpr (std::is_void_v<Result>) {
        co_await Detail::RunOnPool([&] { job(); });
    } else {
        std::optional<Result> result;
        co_await Detail::RunOnPool([&] { result.emplace(job()); });
        co_return std::move(*result);
    }
}

/// Waits for every task, also after one has failed, and then throws the first failure.
Task<> WhenAll(std::vector<Task<>> tasks);

/// The same, with the results in the order of the tasks.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<>> untyped;
    for (const Task<T>& task : tasks)
        untyped.push_back([](Task<T> typed) -> Task<> { co_await typed; }(task));
    co_await WhenAll(std::move(untyped));

    std::vector<T> results;
    for (const Task<T>& task : tasks)
        results.push_back(task.Result());
    co_return results;
}

} // namespace Engine
