#pragma once

#include <chrono>
#include <functional>

namespace Engine {

/// Background threads for work that must not hold up a frame. Threads are started as jobs need them, so a job
/// may block. Safe on any thread. To await a job's result, use `RunOnPool`.
class WorkerPool {
public:
    /// What the job throws is logged.
    static void Run(std::function<void()> job);

    /// False when jobs are still running after `limit`.
    static bool WaitUntilIdle(std::chrono::milliseconds limit);
};

} // namespace Engine
