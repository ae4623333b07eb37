/*
 * Holds the shared state of a task: coroutines wait in it until `Finish` resumes them or `Abandon`
 * destroys their frames.
 */
#include "engine/core/Task.h"

#include "base/Error.h"
#include "engine/core/Log.h"

namespace Engine::Detail {

TaskStateBase::~TaskStateBase() {
    if (!m_Error || m_ErrorSeen)
        return;
    try {
        std::rethrow_exception(m_Error);
    } catch (const Base::CancelledError&) {
        // Whoever cancelled knows.
    } catch (...) {
        Log::Exception();
    }
}

// An abandoned task does not store `waiter`, whose destructor then destroys the coroutine on
// return.
void TaskStateBase::AddWaiter(std::coroutine_handle<> coroutine) {
    Continuation waiter(coroutine);
    if (IsPending())
        m_Waiters.push_back(std::move(waiter));
}

void TaskStateBase::Finish() {
    // The status is set and the list detached first, so a resumed waiter that awaits this task
    // again neither suspends nor disturbs the loop.
    m_Status = Status::Done;
    for (Continuation& waiter : std::exchange(m_Waiters, {}))
        waiter.Resume();
}

void TaskStateBase::Abandon() {
    if (!IsPending())
        return;
    m_Status = Status::Abandoned;
    std::exchange(m_Waiters, {});
}

void TaskStateBase::ThrowUnlessSucceeded() {
    if (!IsDone())
        throw Base::InvalidOperationError("The task has not finished.");
    // Set before throwing, so the destructor does not log an error that was taken.
    m_ErrorSeen = true;
    if (m_Error)
        std::rethrow_exception(m_Error);
}

} // namespace Engine::Detail
