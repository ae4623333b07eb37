#pragma once

#include "engine/core/Routine.h"
#include "qor/resources/download/DownloadTaskRef.h"
#include "qor/resources/download/IWebRequestHandler.h"

namespace Qor::ResourceManagement {

class WebRequestAsyncOperation;

/// One resumable download of a URL into a file, with optional post-processing.
///
///     auto request = WebRequest::Get(url, path);
///     co_await request->SendWebRequest();
///     if (request->Result.Code != ErrorCode::Success) { ... }
///
/// Main thread only. A running request keeps itself alive to its end, and may be disposed from its own
/// callbacks. Requests for the same URL and path share one transfer.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url, const std::string& localPath);
    static std::shared_ptr<WebRequest> BeginRequest(const std::string& url, const std::string& localPath);

    /// A request that, when sent, fails at once with this reason.
    static std::shared_ptr<WebRequest> Refused(const std::string& url, std::string reason);

    ~WebRequest();

    /// Throws the second time.
    WebRequestAsyncOperation SendWebRequest();

    void Pause();
    void Resume();

    /// Fires `onFinished`, but not `onComplete`; the request never reads as done.
    void Cancel();

    void WaitForComplete();
    void Dispose();

    bool IsDone() const { return m_IsDone; }
    bool IsPaused() const { return !m_DownloadTaskRef->IsActive(); }
    float Progress() const { return m_DownloadTaskRef->Progress(); }
    std::uint64_t Size() const { return m_DownloadTaskRef->Size(); }
    float SpeedAvg() const { return m_DownloadTaskRef->SpeedAvg(); }
    RetrieveBehaviour Behaviour() const { return m_DownloadTaskRef->Behaviour(); }
    void SetBehaviour(RetrieveBehaviour behaviour) { m_DownloadTaskRef->SetBehaviour(behaviour); }
    std::int32_t TimeOut() const { return m_DownloadTaskRef->TimeOut(); }
    void SetTimeOut(std::int32_t seconds) { m_DownloadTaskRef->SetTimeOut(seconds); }

    /// For a handler that has deleted the file: the shared download no longer counts as a success.
    void Invalidate(const RetrieveResult& failure) { m_DownloadTaskRef->Invalidate(failure); }

    /// The shared download's result, which may have been invalidated since this request copied it.
    RetrieveResult DownloadResult() const { return m_DownloadTaskRef->Result(); }

    const std::string Url;
    const std::string LocalPath;
    RetrieveResult Result;
    Base::Event<float> onProgress;
    Base::Event<const RetrieveResult&> onComplete;
    Base::Event<> onFinished;
    std::shared_ptr<IWebRequestHandler> Handler;

private:
    WebRequest(std::string url, std::string localPath, std::shared_ptr<DownloadTaskRef> download);

    static Engine::Task<> PostProcess(std::shared_ptr<WebRequest> self);

    void OnDownloadSuccess(bool afterDownloading);
    void OnDownloadFinished();

    const std::shared_ptr<DownloadTaskRef> m_DownloadTaskRef;
    std::shared_ptr<WebRequest> m_WhileRunning;
    bool m_IsModifiable = true;
    bool m_IsDone = false;
    bool m_IsStopped = false; // Cancelled or disposed.
};

/// Awaits the end of a request, also an end by `Cancel`. Never throws: the outcome is the request's `Result`.
class WebRequestAsyncOperationAwaiter {
public:
    explicit WebRequestAsyncOperationAwaiter(std::shared_ptr<WebRequest> request)
        : m_WebRequest(std::move(request)) {}

    bool IsCompleted() const { return m_WebRequest->IsDone() && !m_WebRequest->IsPaused(); }
    void OnCompleted(std::function<void()> continuation);
    void UnsafeOnCompleted(std::function<void()> continuation) { OnCompleted(std::move(continuation)); }
    std::shared_ptr<WebRequest> GetResult();

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> waiter);
    std::shared_ptr<WebRequest> await_resume() { return GetResult(); }

private:
    std::shared_ptr<WebRequest> m_WebRequest;
    Base::EventToken m_Continuation{};
};

/// A sent request, to poll, block on, await, or yield from a routine. Copies stand for the same request.
class WebRequestAsyncOperation : public Engine::WaitObject {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request)
        : m_WebRequest(std::move(request)) {}

    const std::shared_ptr<WebRequest>& webRequest() const { return m_WebRequest; }

    /// Never true for a paused or cancelled request.
    bool isDone() const { return GetAwaiter().IsCompleted(); }
    bool IsDone() const override { return isDone(); }

    Base::Event<>& onFinished() const { return m_WebRequest->onFinished; }
    void WaitForComplete() const { m_WebRequest->WaitForComplete(); }

    WebRequestAsyncOperationAwaiter GetAwaiter() const {
        return WebRequestAsyncOperationAwaiter(m_WebRequest);
    }
    WebRequestAsyncOperationAwaiter operator co_await() const { return GetAwaiter(); }
    operator Engine::Routine() const { return std::make_shared<WebRequestAsyncOperation>(*this); }

private:
    std::shared_ptr<WebRequest> m_WebRequest;
};

} // namespace Qor::ResourceManagement
