/*
 * Runs resumable downloads, one task for each pair of URL and path, shared by the handles that ask
 * for it. Run and Cancel count the active handles. An activation that needs a fetch opens an
 * attempt, and the coroutine Download sends the transfer, reports progress each frame and ends in
 * OnFinalize; WaitForComplete takes the same steps but blocks. Bytes go to a temporary file, which
 * OnComplete renames. m_Attempt marks the attempt in force: clearing it closes the attempt, and a
 * coroutine that wakes later then leaves the task alone.
 */
#include "qor/resources/download/DownloadTask.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "engine/web/FileReceiver.h"
#include "engine/web/HttpTransfer.h"
#include "qor/common/D.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/DownloadTaskRef.h"
#include "qor/resources/download/DownloadUtil.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

using namespace Engine;
namespace fs = std::filesystem;

namespace Qor::ResourceManagement {

namespace {

using Registry = std::map<std::pair<std::string, std::string>, std::shared_ptr<DownloadTask>>;

Registry& DownloadingTasks() {
    static Base::Immortal<Registry> tasks;
    return *tasks;
}

float Fraction(std::uint64_t part, std::uint64_t whole) {
    // Divided as doubles, since a float holds whole numbers exactly only up to 16777216. A size
    // that is still unknown, 0, reads as no progress.
    return whole == 0 ? 0 : static_cast<float>(static_cast<double>(part) / static_cast<double>(whole));
}

} // namespace

std::shared_ptr<DownloadTaskRef> DownloadTask::Get(const std::string& url, const std::string& localPath) {
    // For a new pair operator[] inserts a null entry, which is filled through this reference. The
    // map then owns the task until DecreaseRef erases it.
    std::shared_ptr<DownloadTask>& task = DownloadingTasks()[{url, localPath}];
    if (!task)
        task = std::make_shared<DownloadTask>(url, localPath);
    return std::make_shared<DownloadTaskRef>(task);
}

std::shared_ptr<DownloadTaskRef> DownloadTask::Refused(const std::string& url, std::string reason) {
    // Kept out of the registry, so that a Get for the same URL does not meet the refusal.
    const auto task = std::make_shared<DownloadTask>(url, "");
    task->m_Refusal = std::move(reason);
    return std::make_shared<DownloadTaskRef>(task);
}

void DownloadTask::Run() {
    ++m_ActiveRefCount;
    CheckRefCount();
    if (m_ActiveRefCount > 0)
        RunTask();
}

void DownloadTask::Cancel() {
    --m_ActiveRefCount;
    CheckRefCount();
    // While another handle is active the count stays above zero and the attempt goes on.
    if (m_ActiveRefCount <= 0)
        CancelAttempt();
}

void DownloadTask::AddRef() {
    ++m_RefCount;
    CheckRefCount();
}

void DownloadTask::DecreaseRef() {
    // The erase below drops the registry's ownership, so this pointer keeps the object alive until
    // the method returns.
    const auto self = shared_from_this();
    --m_RefCount;
    CheckRefCount();
    if (m_RefCount <= 0) {
        CancelAttempt();
        // A refused task was never registered, and erasing its key could remove the entry of
        // another task.
        if (!m_Refusal)
            DownloadingTasks().erase({Url, LocalPath});
    }
}

void DownloadTask::CheckRefCount() const {
    if (m_ActiveRefCount < 0 || m_ActiveRefCount > m_RefCount)
        D::Error(fmt::format("Invalid active refCount of downloadTask: m_ActiveRefCount = {}, url = {}, "
                             "localPath = {}",
                             m_ActiveRefCount, Url, LocalPath));
}

void DownloadTask::RunTask() {
    // A further activation joins the running attempt instead of opening a second one on the same
    // partial file.
    if (m_Attempt || !CheckDownload())
        return;
    BeginAttempt();
    Download(shared_from_this(), m_Attempt).Forget();
}

// True means that a fetch is needed. False means that the activation is already settled and its
// events raised, so the caller must not begin an attempt.
bool DownloadTask::CheckDownload() {
    const auto completeAtOnce = [this](bool afterDownloading) {
        OnComplete(afterDownloading, false);
        Close();
        return false;
    };
    if (Result.Code == ErrorCode::Success)
        return completeAtOnce(false);
    if (m_Refusal) {
        Result = {Url, *m_Refusal};
        LogFailure(*m_Refusal);
        Close();
        return false;
    }

    std::error_code ignored;
    std::string hash;
    bool dataExists = false;
    switch (Behaviour) {
    case RetrieveBehaviour::Always: return true;
    case RetrieveBehaviour::OnDemand:
        // The overload with an error code does not throw; a path that cannot be examined counts as
        // missing and is fetched.
        return !fs::is_regular_file(LocalPath, ignored) || completeAtOnce(false);
    case RetrieveBehaviour::VersionCache:
        if (LocalPath.empty())
            return true;
        // Data that exists without counting as cached also completes the request, but with
        // afterDownloading set to true.
        if (const bool cached = CacheWatcher::IsVersionCached(LocalPath, hash, dataExists);
            cached || dataExists)
            return completeAtOnce(!cached);
        CacheWatcher::MarkDownloading(hash);
        return true;
    }
    throw Base::OutOfRangeError("Behaviour");
}

void DownloadTask::BeginAttempt() {
    Size = 0;
    Progress = m_LastProgress = SpeedAvg = 0;
    IsDone = false;
    Result = RetrieveResult::clear;
    m_Attempt = std::make_shared<Attempt>(Clock::RealTime());
}

Task<> DownloadTask::Download(std::shared_ptr<DownloadTask> self, std::shared_ptr<Attempt> attempt) {
    // Attempts are told apart by address. The coroutine's own shared pointer keeps that address
    // from being reused by a later attempt.
    const auto isClosed = [&] { return self->m_Attempt != attempt; };
    try {
        co_await RunOnPool([path = self->LocalPath] { DownloadUtil::CheckDir(path); });
        // A cancel or a WaitForComplete can have closed the attempt while the pool was working.
        if (isClosed())
            co_return;
        self->SendWebRequestImpl();

        const HttpTransfer& transfer = *attempt->transfer;
        co_await WaitUntil([&] { return transfer.IsDone() || attempt->file->IsStoring(); });
        if (!isClosed())
            self->ReadContentLength();
        // The loop watches the transfer alone, so code that closes an attempt must also abort its
        // transfer, as CancelAttempt and OnFinalize do. Otherwise ReportProgress would read a null
        // m_Attempt.
        while (!transfer.IsDone()) {
            self->ReportProgress();
            co_await EndOfFrame();
        }
    } catch (...) {
        if (!isClosed())
            self->OnException();
    }
    if (!isClosed())
        self->OnFinalize();
}

void DownloadTask::WaitForComplete() {
    if (IsDone || (!m_Attempt && !CheckDownload()))
        return;
    if (!m_Attempt)
        BeginAttempt();
    try {
        // If the coroutine has already sent the transfer, this does nothing and the wait joins
        // that transfer.
        SendWebRequestImpl();
        m_Attempt->transfer->Wait();
    } catch (...) {
        OnException();
    }
    OnFinalize();
}

void DownloadTask::SendWebRequestImpl() {
    if (m_Attempt->transfer)
        return;
    // The folder must exist before the receiver gets a file in it, and WaitForComplete can arrive
    // here before the pool has made it.
    DownloadUtil::CheckDir(LocalPath);
    m_Attempt->file = std::make_shared<FileReceiver>(DownloadUtil::GetTmpPath(LocalPath));
    m_Attempt->transfer = HttpTransfer::Create(Url, m_Attempt->file);
    m_Attempt->transfer->SetTimeOut(TimeOut);
    m_Attempt->transfer->SetHeader("Range", m_Attempt->file->RangeHeader());
    m_Attempt->transfer->Send();
}

void DownloadTask::ReadContentLength() {
    if (!m_Attempt->file->IsStoring())
        return;
    const auto length = m_Attempt->transfer->Response().ContentLength();
    if (!length)
        return LogFailure("Failed to get content length: " + Url);
    // The content length covers only the part being sent. With 300 bytes kept and 700 to come,
    // Size is 1000 and progress starts at 0.3.
    Size = *length + m_Attempt->file->KeptBytes();
    Progress = m_LastProgress = Fraction(m_Attempt->file->KeptBytes(), Size);
    onProgress.Raise(Progress);
}

void DownloadTask::ReportProgress() {
    Progress = Fraction(m_Attempt->file->Length(), Size);
    // The tolerance is relative: near 0.5 a change must exceed about 0.0000005, and staying at
    // zero raises nothing.
    if (std::abs(Progress - m_LastProgress) > 1e-6f * std::max(Progress, m_LastProgress)) {
        m_LastProgress = Progress;
        onProgress.Raise(Progress);
    }
}

// Closing at once leaves the partial file free for the next attempt, even one that starts in this frame.
void DownloadTask::CancelAttempt() {
    // Cleared first, so that the coroutine finds itself closed and does not finalize a cancelled
    // attempt.
    const auto attempt = std::exchange(m_Attempt, nullptr);
    if (!attempt) {
        IsDone = true;
    } else if (attempt->transfer) {
        attempt->transfer->Abort();
        Result = {Url, attempt->transfer->Error()};
    } else {
        Result = {Url, "User Cancelled"};
        QOR_LOG(D::cGlobal, Result.Error);
    }
}

void DownloadTask::OnFinalize() {
    // The attempt is taken out before any completion callback runs, so an m_Attempt that Close
    // finds can only be a new one.
    if (const auto attempt = std::exchange(m_Attempt, nullptr); attempt->transfer) {
        attempt->transfer->Abort(); // Still running if a progress callback threw.
        const double seconds = Clock::RealTime() - attempt->startTime;
        SpeedAvg = DownloadUtil::RoundSpeedInKbs(static_cast<float>(static_cast<double>(Size) / seconds));
        JudgeTransfer(*attempt);
    }
    Close();
}

void DownloadTask::JudgeTransfer(const Attempt& attempt) {
    const HttpTransfer& transfer = *attempt.transfer;
    if (transfer.Succeeded())
        return OnComplete(true, true);
    // The server refuses a range that starts at or past the end. With 1000 bytes on disk and a
    // total of 1000 the file is complete. With a total of 800 the partial file is deleted, and the
    // next attempt starts from nothing. A response without a total counts as a match.
    if (transfer.Status() == HttpStatus::RangeNotSatisfiable) {
        const std::uint64_t length = attempt.file->Length();
        if (transfer.Response().Range().total.value_or(length) == length)
            return OnComplete(true, true);
        std::remove(DownloadUtil::GetTmpPath(LocalPath).c_str());
    }
    LogFailure(transfer.Error());
    // An error recorded by OnException is the cause, so the one left by the later abort does not
    // replace it.
    if (Result.Error.empty())
        Result = {Url, transfer.Error(), HResult::ToErrorCode(HResult::FromErrno(transfer.ErrorNumber()))};
}

void DownloadTask::OnComplete(bool afterDownloading, bool moveFile) {
    try {
        // The partial file lies beside its target, and the rename replaces a file already there.
        if (moveFile)
            fs::rename(DownloadUtil::GetTmpPath(LocalPath), LocalPath);
        // State is set before the events, so callbacks see a finished task. One that throws turns
        // the success into a failure in the catch below.
        IsDone = true;
        Progress = 1;
        Result = {.Target = Url, .Code = ErrorCode::Success};
        onProgress.Raise(1);
        onComplete.Raise(afterDownloading);
        // Still 0 if no length was read, as for a file that was already present.
        if (Size == 0)
            Size = DownloadUtil::GetDownloadedSize(LocalPath);
    } catch (...) {
        OnException();
    }
}

void DownloadTask::OnException() {
    // Each caller is a catch block, as it must be: neither this call nor CodeOf is handed the
    // exception.
    const Base::ErrorReport report = Base::Describe();
    Result = {Url, report.message + "\n" + report.stackTrace, HResult::CodeOf()};
    LogFailure(Result.Error);
}

void DownloadTask::LogFailure(std::string_view error) const {
    D::Error(fmt::format("Download {} failed: {}", Url, error));
}

void DownloadTask::Close() {
    if (m_Attempt)
        return; // A callback has started the next attempt, whose end the handles will hear.
    IsDone = true;
    onDownloadFinished.RaiseAndClear();
}

} // namespace Qor::ResourceManagement
