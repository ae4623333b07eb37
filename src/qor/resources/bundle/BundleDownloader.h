#pragma once

#include "qor/resources/bundle/DownloadTally.h"

#include <deque>

namespace Qor::ResourceManagement {

/// Fetches a set of bundles into the bundle cache, eight at a time.
///
///     auto downloader = std::make_shared<BundleDownloader>(bundles, ShowProgress);
///     co_await WaitUntil([&] { return downloader->IsDone() || downloader->IsDownloadError(); });
///
/// Main thread only; it needs a started `CoroutineMgr`. Downloads start when `IsDone` is polled, and a failed
/// one is queued again for ever, so watch `IsDownloadError`.
class BundleDownloader final : public Engine::Enumerator,
                               public std::enable_shared_from_this<BundleDownloader> {
public:
    static constexpr int MaxDownloadingCoroutineCount = 8;

    BundleDownloader(const BundleTable& bundles, BundleManager::ProgressCallback downloadingCallback);

    std::int32_t timeout = 0; ///< Seconds for each download; 0 means no limit.
    std::int32_t retryCount = 0;

    /// Whether a bundle has failed more than `retryCount` times.
    bool IsDownloadError() const { return m_IsDownloadError; }

    bool IsDone();
    bool Step() override { return !IsDone(); }
    void Reset() {}

private:
    static Engine::Routine Download(std::shared_ptr<BundleDownloader> self,
                                    std::shared_ptr<BundleData> bundle);
    void Release(const std::shared_ptr<BundleData>& bundle, bool succeeded);
    std::int32_t IncrementRetryCount(const std::string& name) { return ++m_RetryCount[name]; }

    bool m_IsDownloadError = false;
    DownloadTally m_Tally;
    std::deque<std::shared_ptr<BundleData>> m_PendingQueue;
    std::map<std::string, std::int32_t> m_RetryCount;
    int m_IdleCoroutineCount = MaxDownloadingCoroutineCount;
};

} // namespace Qor::ResourceManagement
