#pragma once

#include "qor/resources/download/DownloadTask.h"

namespace Qor::ResourceManagement {

/// One user's share of a `DownloadTask`, which downloads while any share is active.
///
/// Main thread only. Destroying it disposes it; after that its properties read as zero.
class DownloadTaskRef : public std::enable_shared_from_this<DownloadTaskRef> {
public:
    explicit DownloadTaskRef(std::shared_ptr<DownloadTask> task);
    ~DownloadTaskRef();
    DownloadTaskRef(const DownloadTaskRef&) = delete;
    DownloadTaskRef& operator=(const DownloadTaskRef&) = delete;

    void Run();
    void Cancel();
    void Dispose();
    void WaitForComplete();

    bool IsActive() const { return m_IsActive; }
    bool IsDone() const { return m_DownloadTask && m_DownloadTask->IsDone; }
    float Progress() const { return m_DownloadTask ? m_DownloadTask->Progress : 0; }
    std::uint64_t Size() const { return m_DownloadTask ? m_DownloadTask->Size : 0; }
    float SpeedAvg() const { return m_DownloadTask ? m_DownloadTask->SpeedAvg : 0; }
    RetrieveResult Result() const { return m_DownloadTask ? m_DownloadTask->Result : RetrieveResult(); }

    // These two are the task's, and so every handle's.
    std::int32_t TimeOut() const { return m_DownloadTask ? m_DownloadTask->TimeOut : 0; }
    void SetTimeOut(std::int32_t seconds);
    RetrieveBehaviour Behaviour() const {
        return m_DownloadTask ? m_DownloadTask->Behaviour : RetrieveBehaviour();
    }
    void SetBehaviour(RetrieveBehaviour behaviour);

    /// Withdraws the task's success after its file was deleted, so that the next activation fetches again.
    void Invalidate(const RetrieveResult& failure);

    /// Called while the handle is active. The other two are also called by a raise of the task that was
    /// under way when the handle was cancelled.
    std::function<void(bool afterDownloading)> onComplete;
    std::function<void(float)> onProgress;
    std::function<void()> onDownloadFinished;

private:
    template <class... Args>
    Base::EventToken Forward(Base::Event<Args...>& event,
                             std::function<void(Args...)> DownloadTaskRef::* callback, bool whileActiveOnly);

    std::shared_ptr<DownloadTask> m_DownloadTask;
    bool m_IsActive = false;
    Base::EventToken m_CompleteToken{};
    Base::EventToken m_ProgressToken{};
    Base::EventToken m_FinishedToken{};
};

} // namespace Qor::ResourceManagement
