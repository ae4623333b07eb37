/*
 * Turns waits into coroutines that the frame loop resumes. Most public waits end up in `Poll` or
 * `WaitForPhase`, which park the coroutine in a queue for a frame phase; when that phase comes
 * round, the queue resumes its waiters, and each checks its token before going on. `RunOnPool`
 * instead suspends until a worker has run the job and posted the coroutine back to the frame loop.
 * Errors travel as exceptions through the awaiting task.
 */
#include "engine/core/Waits.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/WorkerPool.h"

namespace Engine {
namespace {

/// Awaiting one suspends until its phase comes round; from inside that phase, until the next frame's.
class PhaseQueue {
public:
    explicit PhaseQueue(FramePhase phase) {
        // The handler keeps `this`, so a queue must stay at one address for good; `Next` sees to
        // that by holding it in an `Immortal`.
        FrameLoop::On(phase).Add([this] { ResumeAll(); });
    }

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) { m_Waiting.emplace_back(coroutine); }
    void await_resume() const {}

private:
    void ResumeAll() {
        // Swapping first means that a waiter which awaits the same phase again lands in
        // `m_Waiting`, not in the list being walked. It therefore runs in the next round, and the
        // loop's iterators stay valid.
        m_Resuming.swap(m_Waiting);
        for (Detail::Continuation& waiter : m_Resuming)
            waiter.Resume();
        m_Resuming.clear();
    }

    std::vector<Detail::Continuation> m_Waiting;
    std::vector<Detail::Continuation> m_Resuming; // A member only to keep its storage from frame to frame.
};

template <FramePhase Phase>
PhaseQueue& Next() {
    static Base::Immortal<PhaseQueue> queue(Phase);
    return *queue;
}

template <class Condition>
Task<> Poll(Condition isDone, std::stop_token token) {
    ThrowIfCancelled(token);
    while (!isDone()) {
        co_await Next<FramePhase::WaitingTasks>();
        ThrowIfCancelled(token);
    }
}

template <FramePhase Phase>
Task<> WaitForPhase(std::stop_token token) {
    co_await Next<Phase>();
    ThrowIfCancelled(token);
}

Task<> WaitOnClock(double (*now)(), double seconds, std::stop_token token) {
    // The frame test makes even a delay of 0 last until a later frame. The negated comparison lets
    // a NaN end count as due, where `now() >= end` would wait forever.
    const auto isDue = [now, end = now() + seconds, frame = Clock::FrameCount()] {
        return Clock::FrameCount() > frame && !(now() < end);
    };
    return Poll(isDue, std::move(token));
}

/// Suspends before the job starts, so that the job may use the awaiting frame.
struct PoolAwaiter : std::suspend_always {
    explicit PoolAwaiter(std::function<void()> work) : job(std::move(work)) {}

    void await_suspend(std::coroutine_handle<> coroutine) {
        WorkerPool::Run([this, coroutine] {
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
            // This must come last: once posted, the coroutine may resume and destroy this awaiter,
            // so neither `job` nor `error` may be touched afterwards.
            FrameLoop::Post(coroutine);
        });
    }

    void await_resume() const {
        if (error)
            std::rethrow_exception(error);
    }

    std::function<void()> job;
    std::exception_ptr error;
};

} // namespace

void ThrowIfCancelled(const std::stop_token& token) {
    if (token.stop_requested())
        throw Base::CancelledError();
}

Task<> Yield(std::stop_token token) {
    return WaitForPhase<FramePhase::WaitingTasks>(std::move(token));
}

Task<> NextFrame(std::stop_token token) {
    // The phase may still come in the calling frame: called in frame 7, it may be polled in 7,
    // finds 7 > 7 false, and ends in frame 8.
    return Poll([frame = Clock::FrameCount()] { return Clock::FrameCount() > frame; }, std::move(token));
}

Task<> EndOfFrame(std::stop_token token) {
    return WaitForPhase<FramePhase::EndOfFrame>(std::move(token));
}

Task<> Delay(double seconds, std::stop_token token) {
    return WaitOnClock(&Clock::Time, seconds, std::move(token));
}

Task<> UnscaledDelay(double seconds, std::stop_token token) {
    return WaitOnClock(&Clock::UnscaledTime, seconds, std::move(token));
}

Task<> WaitUntil(std::function<bool()> condition, std::stop_token token) {
    return Poll(std::move(condition), std::move(token));
}

Task<> WaitFor(Routine routine, std::stop_token token) {
    return Poll([routine] { return !routine->Step(); }, std::move(token));
}

Task<> Detail::RunOnPool(std::function<void()> job) {
    co_await PoolAwaiter(std::move(job));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstError;
    // Awaits in list order, so the error kept is that of the earliest failed task in the list, not
    // of the one that failed first in time.
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace Engine
