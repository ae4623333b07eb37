/*
 * Runs one request on top of a DownloadTaskRef: sending connects the callbacks, and the end of the
 * transfer copies its result, runs the handler's post-processing on success and then raises the
 * finish events. A running request owns itself through `m_WhileRunning`. Pausing, disposing and
 * finishing move that pointer into a local, so the object outlives the method that lets go of it.
 * An awaiting coroutine waits on `onFinished`, which is raised by a normal end and by `Cancel`.
 */
#include "qor/resources/download/WebRequest.h"

#include "base/Error.h"

using namespace Engine;

namespace Qor::ResourceManagement {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const std::string& localPath) {
    return std::shared_ptr<WebRequest>(new WebRequest(url, localPath, DownloadTask::Get(url, localPath)));
}

std::shared_ptr<WebRequest> WebRequest::BeginRequest(const std::string& url, const std::string& localPath) {
    return Get(url, localPath);
}

std::shared_ptr<WebRequest> WebRequest::Refused(const std::string& url, std::string reason) {
    return std::shared_ptr<WebRequest>(
        new WebRequest(url, {}, DownloadTask::Refused(url, std::move(reason))));
}

WebRequest::WebRequest(std::string url, std::string localPath, std::shared_ptr<DownloadTaskRef> download)
    : Url(std::move(url)), LocalPath(std::move(localPath)), m_DownloadTaskRef(std::move(download)) {}

WebRequest::~WebRequest() {
    Dispose();
}

WebRequestAsyncOperation WebRequest::SendWebRequest() {
    if (!std::exchange(m_IsModifiable, false))
        throw Base::InvalidOperationError("[WebRequest] cannot SendWebRequest multiple times.");
    const auto self = shared_from_this();
    // The callbacks capture a plain `this`, because a shared pointer stored in the task that this
    // request owns would be a cycle and keep both alive. Taking `shared_from_this()` inside holds
    // the request just for the call.
    m_DownloadTaskRef->onProgress = [this](float progress) {
        shared_from_this()->onProgress.Raise(progress);
    };
    m_DownloadTaskRef->onComplete = [this](bool fetched) { shared_from_this()->OnDownloadSuccess(fetched); };
    m_DownloadTaskRef->onDownloadFinished = [this] { OnDownloadFinished(); };
    Resume();
    return WebRequestAsyncOperation(self);
}

void WebRequest::Pause() {
    const auto self = std::exchange(m_WhileRunning, nullptr);
    m_DownloadTaskRef->Cancel();
}

void WebRequest::Resume() {
    if (!IsPaused() || m_IsStopped)
        return;
    // Set before `Run`, since a transfer that finishes inside `Run` clears the pointer again. Set
    // afterwards, it would keep a finished request alive.
    const auto self = m_WhileRunning = shared_from_this();
    m_DownloadTaskRef->Run();
}

void WebRequest::Cancel() {
    const auto self = shared_from_this();
    m_IsStopped = true;
    Pause();
    if (Handler)
        Handler->Cancel();
    // Written before the raise, so a coroutine woken by `onFinished` reads `UserCancel`.
    Result = {Url, "Player Cancelled.", ErrorCode::UserCancel};
    onFinished.RaiseAndClear();
}

void WebRequest::WaitForComplete() {
    const auto self = shared_from_this();
    if (m_IsStopped)
        return;
    // The download goes first: its end starts the post-processing that the handler's wait then
    // completes. The handler is read afterwards, as a callback may have disposed the request and
    // emptied it.
    m_DownloadTaskRef->WaitForComplete();
    if (const auto handler = Handler)
        handler->WaitForComplete();
    m_IsDone = true;
}

void WebRequest::Dispose() {
    const auto self = std::exchange(m_WhileRunning, nullptr);
    m_IsStopped = true;
    m_DownloadTaskRef->Dispose();
    if (const auto handler = std::exchange(Handler, nullptr))
        handler->Dispose();
}

void WebRequest::OnDownloadSuccess(bool afterDownloading) {
    Result = m_DownloadTaskRef->Result();
    if (const auto handler = Handler)
        handler->OnDownloadComplete(afterDownloading);
}

void WebRequest::OnDownloadFinished() {
    // A finish that was under way when this request was paused, cancelled or disposed is not this request's.
    if (IsPaused())
        return;
    const auto self = std::exchange(m_WhileRunning, nullptr);
    Result = m_DownloadTaskRef->Result();
    PostProcess(shared_from_this()).Forget();
}

// Static, with the request as a parameter, so the coroutine frame owns it after `m_WhileRunning`
// has been dropped. With no handler or a failed download it goes straight to the events.
Task<> WebRequest::PostProcess(std::shared_ptr<WebRequest> self) {
    if (const auto handler = self->Handler; handler && self->Result.Code == ErrorCode::Success) {
        try {
            self->Result = co_await handler->DownloadPostProcess(self);
        } catch (const Base::CancelledError&) {
            self->Result = {self->Url, "User Cancelled", ErrorCode::UserCancel};
        } catch (...) {
            self->Result = {self->Url, Base::MessageOf(), HResult::CodeOf()};
        }
    }
    self->m_IsDone = true;
    self->onFinished.Raise();
    self->onComplete.Raise(self->Result);
}

void WebRequestAsyncOperationAwaiter::OnCompleted(std::function<void()> continuation) {
    m_Continuation = m_WebRequest->onFinished.Add(std::move(continuation));
}

void WebRequestAsyncOperationAwaiter::await_suspend(std::coroutine_handle<> waiter) {
    // An earlier handler may cancel the request, which raises the event again from inside this raise.
    OnCompleted([waiter]() mutable {
        if (waiter)
            std::exchange(waiter, nullptr).resume();
    });
}

std::shared_ptr<WebRequest> WebRequestAsyncOperationAwaiter::GetResult() {
    m_WebRequest->onFinished.Remove(std::exchange(m_Continuation, {}));
    return m_WebRequest;
}

} // namespace Qor::ResourceManagement
