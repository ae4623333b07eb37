#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

namespace Qor {

/// Starts worker threads, and carries their results back to the main thread.
///
///     ThreadMgr::OpenThread([path] {
///         auto bytes = Base::ReadAllBytes(path);
///         ThreadMgr::RunInMainThread([bytes = std::move(bytes)] { Show(bytes); });
///     });
///
/// The game calls `Init` once and `FixedUpdate` from its fixed step. `RunInMainThread` and `IsMainThread` are
/// for any thread, the rest for the main thread.
class ThreadMgr {
public:
    /// Makes the calling thread the main thread. Until then that is the one the process started with.
    static void Init();

    /// Drops the queued actions and forgets the workers, which run on.
    static void DeInit();

    /// Runs queued actions until `IsBusy`, holding the queue's lock. An action that throws ends the pass.
    static void FixedUpdate();

    /// The worker's id, or 0 after a failure, which is logged; so is what the worker throws. The process
    /// waits at its exit for workers that are not in the background.
    static int OpenThread(std::function<void()> threadFun, bool isBackground = true);
    /// For a worker that can be closed: it should return soon after its token is stopped.
    static int OpenThread(std::function<void(std::stop_token)> threadFun, bool isBackground = true);

    /// Stops the worker's token and forgets the worker, without waiting for it.
    static void CloseThread(int threadId);
    static void CloseThreadAll();

    /// Throws `ArgumentError` before `Init` and after `DeInit`.
    static void RunInMainThread(std::function<void()> fun);

    static bool IsMainThread();

    /// Whether the latest `FixedUpdate` has used up its time.
    static bool IsBusy();

    /// In milliseconds; 5 at first.
    static std::int64_t MaxTimeSlice();
    static void SetMaxTimeSlice(std::int64_t milliseconds);
};

} // namespace Qor
