/*
 * Runs functions on detached threads and lets them hand actions back to a queue that the main
 * thread drains within a time slice. A running thread owns its worker record while the map keeps
 * only weak pointers, so an id can stop a worker but does not keep it alive. The queue and the
 * initialised flag change under one lock; the map and the frame times have none and belong to the
 * main thread.
 */
#include "qor/common/scheduling/ThreadMgr.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>

using namespace Base;
using namespace Engine;

namespace Qor {
namespace {

/// While one of these exists, the process does not finish exiting.
class ProcessHold {
public:
    ProcessHold() { Change(+1); }
    ~ProcessHold() { Change(-1); }
    ProcessHold(const ProcessHold&) = delete;
    ProcessHold& operator=(const ProcessHold&) = delete;

private:
    struct Count {
        // Registered by the first hold, so a process that starts only background workers exits
        // without this wait.
        Count() { std::atexit(&WaitForNone); }

        std::mutex mutex;
        std::condition_variable changed;
        int holds = 0;
    };

    static Count& GetCount() {
        static Immortal<Count> count;
        return *count;
    }

    static void Change(int by) {
        Count& count = GetCount();
        std::lock_guard lock(count.mutex);
        count.holds += by;
        count.changed.notify_all();
    }

    static void WaitForNone() {
        Count& count = GetCount();
        std::unique_lock lock(count.mutex);
        count.changed.wait(lock, [&] { return count.holds == 0; });
    }
};

/// Owned by the thread itself, so a worker that has ended shows as expired.
struct Worker {
    std::stop_source stop;
    // Declared before the action and so destroyed after it: the action's captures are gone before
    // the process may finish exiting.
    std::optional<ProcessHold> hold;
    std::function<void(std::stop_token)> action;
};

using Actions = std::deque<std::function<void()>>;

struct State {
    std::atomic<std::thread::id> mainThread; // None before the first `Init`.
    std::map<int, std::weak_ptr<Worker>> workers;
    // Raised before use, so the first id is 1 and 0 stays free to mean failure. A reset leaves it
    // alone, so old ids do not come back.
    int lastWorkerId = 0;
    std::int64_t frameTime = 0;
    std::int64_t maxTimeSlice = 5;

    // Recursive, because an action run by `FixedUpdate` under this lock may itself call
    // `RunInMainThread` or `DeInit`.
    std::recursive_mutex queueMutex;
    Actions queue;
    std::atomic<bool> isInit = false; // Changed under the queue's lock.
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

void Reset(bool isInit) {
    State& state = GetState();
    state.workers.clear();
    state.frameTime = Clock::RealMilliseconds();

    Actions dropped; // Dies after the lock is released: a capture's destructor may wait for a worker.
    std::lock_guard lock(state.queueMutex);
    dropped.swap(state.queue);
    state.isInit = isInit;
}

int StartWorker(std::function<void(std::stop_token)> action, bool isBackground) {
    State& state = GetState();
    if (!action)
        throw ArgumentNullError("threadFun");
    if (!state.isInit)
        throw InvalidOperationError("ThreadMgr::Init has not been called.");

    const auto worker = std::make_shared<Worker>();
    worker->action = std::move(action);
    // Taken before the thread starts, so that the process cannot finish exiting in between. If the
    // thread cannot be created, the record dies here and the hold with it.
    if (!isBackground)
        worker->hold.emplace();
    std::thread([worker] { RunGuarded([&] { worker->action(worker->stop.get_token()); }); }).detach();
    state.workers[++state.lastWorkerId] = worker;
    return state.lastWorkerId;
}

} // namespace

void ThreadMgr::Init() {
    GetState().mainThread = std::this_thread::get_id();
    Reset(true);
}

void ThreadMgr::DeInit() {
    Reset(false);
}

void ThreadMgr::FixedUpdate() {
    State& state = GetState();
    if (!state.isInit)
        return;
    state.frameTime = Clock::RealMilliseconds();
    std::erase_if(state.workers, [](const auto& entry) { return entry.second.expired(); });

    std::lock_guard lock(state.queueMutex);
    // With a slice of 5 and a frame stamped at 1000, no further action is taken once the clock
    // reads 1005. One already running is not cut short, and the rest wait for the next call.
    while (!state.queue.empty() && !IsBusy()) {
        // Out of the queue before it runs: an action that throws is not run again, and one that
        // calls `DeInit` may empty the queue.
        const std::function<void()> action = std::move(state.queue.front());
        state.queue.pop_front();
        if (action)
            action();
    }
}

int ThreadMgr::OpenThread(std::function<void()> threadFun, bool isBackground) {
    // Stays empty for an empty function, so that `StartWorker` rejects it here rather than the
    // thread failing on it later.
    std::function<void(std::stop_token)> action;
    if (threadFun)
        action = [run = std::move(threadFun)](const std::stop_token&) { run(); };
    return OpenThread(std::move(action), isBackground);
}

int ThreadMgr::OpenThread(std::function<void(std::stop_token)> threadFun, bool isBackground) {
    try {
        return StartWorker(std::move(threadFun), isBackground);
    } catch (...) {
        const ErrorReport error = Describe();
        Log::Error("[ThreadMgr] Failed to create thread: " + error.message + " \r\n " + error.stackTrace);
        return 0;
    }
}

void ThreadMgr::CloseThread(int threadId) {
    if (const auto entry = GetState().workers.extract(threadId))
        if (const auto worker = entry.mapped().lock())
            worker->stop.request_stop();
}

void ThreadMgr::CloseThreadAll() {
    while (!GetState().workers.empty())
        CloseThread(GetState().workers.begin()->first);
}

void ThreadMgr::RunInMainThread(std::function<void()> fun) {
    State& state = GetState();
    std::lock_guard lock(state.queueMutex);
    // Checked under the lock that `Reset` holds, so no action can enter the queue after `DeInit`
    // has emptied it.
    if (!state.isInit)
        throw ArgumentError("ThreadMgr is not initialised, so there is no queue for the action.");
    state.queue.push_back(std::move(fun));
}

bool ThreadMgr::IsMainThread() {
    const std::thread::id chosen = GetState().mainThread.load(std::memory_order_relaxed);
    return chosen == std::thread::id() ? Application::IsMainThread() : chosen == std::this_thread::get_id();
}

bool ThreadMgr::IsBusy() {
    return Clock::RealMilliseconds() - GetState().frameTime >= MaxTimeSlice();
}

std::int64_t ThreadMgr::MaxTimeSlice() {
    return GetState().maxTimeSlice;
}

void ThreadMgr::SetMaxTimeSlice(std::int64_t milliseconds) {
    GetState().maxTimeSlice = milliseconds;
}

} // namespace Qor
