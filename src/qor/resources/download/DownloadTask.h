#pragma once

#include "base/Event.h"
#include "engine/core/Task.h"
#include "qor/resources/download/RetrieveResult.h"

namespace Engine {
class FileReceiver;
class HttpTransfer;
} // namespace Engine

namespace Qor::ResourceManagement {

class DownloadTaskRef;

/// When an activation really fetches.
enum class RetrieveBehaviour : std::int32_t {
    Always,       ///< Unless this task has already succeeded.
    OnDemand,     ///< Only when the local file is missing.
    VersionCache, ///< Only when the bundle cache lacks the entry.
};

/// The one resumable download of a URL into a file, shared by all who ask for that pair.
///
/// Main thread only; use it through `DownloadTaskRef`. It never retries by itself: a failed attempt keeps the
/// partial file, and the next activation goes on from there.
class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    static std::shared_ptr<DownloadTaskRef> Get(const std::string& url, const std::string& localPath);

    /// A task of its own, whose every activation fails at once with this reason.
    static std::shared_ptr<DownloadTaskRef> Refused(const std::string& url, std::string reason);

    DownloadTask(std::string url, std::string localPath)
        : Url(std::move(url)), LocalPath(std::move(localPath)) {}

    void Run();
    void Cancel();
    void AddRef();
    void DecreaseRef();
    void WaitForComplete();

    const std::string Url;
    const std::string LocalPath;
    std::uint64_t Size = 0; ///< With the bytes that were already on disk; 0 until known.
    float Progress = 0;
    RetrieveBehaviour Behaviour = RetrieveBehaviour::Always;
    float SpeedAvg = 0; ///< KiB a second.
    bool IsDone = false;
    std::int32_t TimeOut = 0; ///< Seconds; 0 means none.
    RetrieveResult Result;

    Base::Event<bool /*afterDownloading*/> onComplete;
    Base::Event<float> onProgress;
    Base::Event<> onDownloadFinished; ///< Cleared when it fires.

private:
    /// Its coroutine may wake long after it was closed, and must then leave a later attempt alone.
    struct Attempt {
        double startTime = 0;
        std::shared_ptr<Engine::FileReceiver> file;
        std::shared_ptr<Engine::HttpTransfer> transfer;
    };

    static Engine::Task<> Download(std::shared_ptr<DownloadTask> self, std::shared_ptr<Attempt> attempt);

    void RunTask();
    bool CheckDownload();
    void BeginAttempt();
    void SendWebRequestImpl();
    void ReadContentLength();
    void ReportProgress();
    void CancelAttempt();
    void OnFinalize();
    void JudgeTransfer(const Attempt& attempt);
    void OnComplete(bool afterDownloading, bool moveFile);
    void OnException();
    void LogFailure(std::string_view error) const;
    void Close();
    void CheckRefCount() const;

    std::shared_ptr<Attempt> m_Attempt;
    std::optional<std::string> m_Refusal;
    std::int32_t m_RefCount = 0;
    std::int32_t m_ActiveRefCount = 0;
    float m_LastProgress = 0;
};

} // namespace Qor::ResourceManagement
