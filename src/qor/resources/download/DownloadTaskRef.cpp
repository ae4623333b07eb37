/*
 * Gives one user a handle on a shared task. The constructor and Dispose take and return a
 * reference, while Run and Cancel add and remove an activation together with the three event
 * subscriptions. The task pointer is null after Dispose, and the other methods then do nothing.
 */
#include "qor/resources/download/DownloadTaskRef.h"

#include <utility>

namespace Qor::ResourceManagement {

DownloadTaskRef::DownloadTaskRef(std::shared_ptr<DownloadTask> task) : m_DownloadTask(std::move(task)) {
    m_DownloadTask->AddRef();
}

DownloadTaskRef::~DownloadTaskRef() {
    Dispose();
}

template <class... Args>
Base::EventToken DownloadTaskRef::Forward(Base::Event<Args...>& event,
                                          std::function<void(Args...)> DownloadTaskRef::* callback,
                                          bool whileActiveOnly) {
    // The weak pointer lets a handle die while subscribed. It is also why a handle must be owned
    // by a shared pointer before Run: without an owner the lock fails and no callback is called.
    return event.Add([weak = weak_from_this(), callback, whileActiveOnly](Args... args) {
        if (const auto self = weak.lock(); self && (self->m_IsActive || !whileActiveOnly))
            if (const auto call = (*self).*callback)
                call(args...);
    });
}

void DownloadTaskRef::Run() {
    const auto task = m_DownloadTask;
    if (!task || std::exchange(m_IsActive, true))
        return;
    // Subscribed before the task runs, because a task that needs no fetch raises its events inside
    // Run.
    m_CompleteToken = Forward(task->onComplete, &DownloadTaskRef::onComplete, true);
    m_ProgressToken = Forward(task->onProgress, &DownloadTaskRef::onProgress, false);
    m_FinishedToken = Forward(task->onDownloadFinished, &DownloadTaskRef::onDownloadFinished, false);
    task->Run();
}

void DownloadTaskRef::Cancel() {
    if (!std::exchange(m_IsActive, false))
        return;
    // The pointer is not null here: Run sets the flag only with a task, and Dispose cancels before
    // letting go.
    m_DownloadTask->onComplete.Remove(m_CompleteToken);
    m_DownloadTask->onProgress.Remove(m_ProgressToken);
    m_DownloadTask->onDownloadFinished.Remove(m_FinishedToken);
    m_DownloadTask->Cancel();
}

void DownloadTaskRef::Dispose() {
    // The activation goes before the reference, so the active count does not exceed the reference
    // count.
    Cancel();
    if (const auto task = std::exchange(m_DownloadTask, nullptr))
        task->DecreaseRef();
}

void DownloadTaskRef::WaitForComplete() {
    if (const auto task = m_DownloadTask)
        task->WaitForComplete();
}

void DownloadTaskRef::SetTimeOut(std::int32_t seconds) {
    if (m_DownloadTask)
        m_DownloadTask->TimeOut = seconds;
}

void DownloadTaskRef::SetBehaviour(RetrieveBehaviour behaviour) {
    if (m_DownloadTask)
        m_DownloadTask->Behaviour = behaviour;
}

void DownloadTaskRef::Invalidate(const RetrieveResult& failure) {
    if (m_DownloadTask)
        m_DownloadTask->Result = failure;
}

} // namespace Qor::ResourceManagement
