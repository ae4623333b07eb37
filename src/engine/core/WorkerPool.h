#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace Engine {

/// Background threads for work that must not hold up a frame. Threads are started as jobs need them, so a job
/// may block. Safe on any thread. To await a job's result, use `RunOnPool`.
class WorkerPool {
public:
    /// What the job throws is logged.
    static void Run(std::function<void()> job);

    /// False when jobs are still running after `limit`.
    static bool WaitUntilIdle(std::chrono::milliseconds limit);

    /// Runs the job on the pool and hands back its result, for a caller that polls it or may have to block on
    /// it without frames running. What the job throws is rethrown by the future's `get`.
    template <class Job>
    static auto InBackground(Job job) {
        const auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        Run([task] { (*task)(); });
        return result;
    }

    template <class T>
    static bool IsReady(const std::future<T>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
};

} // namespace Engine
