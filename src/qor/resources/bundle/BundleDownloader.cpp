/*
 * Runs a queue of bundle downloads as coroutines, with a fixed number of slots. Polling `IsDone`
 * fills the free slots from the front of the queue; each coroutine takes a slot and gives it back
 * through `Release`, which puts a failed bundle at the end of the queue.
 */
#include "qor/resources/bundle/BundleDownloader.h"

#include "base/ScopeExit.h"
#include "base/io/File.h"
#include "qor/common/D.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/download/WebRequest.h"
#include "qor/resources/utility/BundleUtility.h"

namespace Qor::ResourceManagement {

BundleDownloader::BundleDownloader(const BundleTable& bundles,
                                   BundleManager::ProgressCallback downloadingCallback)
    : m_Tally(bundles, std::move(downloadingCallback)) {
    std::ranges::copy(bundles.Values(), std::back_inserter(m_PendingQueue));
}

bool BundleDownloader::IsDone() {
    // An empty queue is not enough: a download still running may fail and come back.
    if (m_PendingQueue.empty() && m_IdleCoroutineCount == MaxDownloadingCoroutineCount)
        return true;
    // Counted beforehand: a download that fails at once comes straight back to the queue.
    for (auto waiting = m_PendingQueue.size(); waiting > 0 && m_IdleCoroutineCount > 0; --waiting) {
        CoroutineMgr::StartCoroutine(Download(shared_from_this(), m_PendingQueue.front()));
        m_PendingQueue.pop_front();
    }
    return false;
}

// The coroutine holds `self` by value, which keeps the downloader alive until the download ends.
Engine::Routine BundleDownloader::Download(std::shared_ptr<BundleDownloader> self,
                                           std::shared_ptr<BundleData> bundle) {
    // `IsDone` reads this count in its loop, so the limit depends on the coroutine getting here
    // before `StartCoroutine` returns.
    --self->m_IdleCoroutineCount;
    bool succeeded = false;
    const Base::ScopeExit releaseSlot([&] { self->Release(bundle, succeeded); });

    const auto request = RequestBundle(bundle->bundleName, bundle->bundleHash, bundle->bundleCrc, false);
    // Guards run in reverse order: the request is disposed of before the slot is released.
    const Base::ScopeExit dispose([&] { request->Dispose(); });
    request->SetTimeOut(self->timeout);
    co_yield Engine::Routine(request->SendWebRequest());

    if (request->Result.Code != ErrorCode::Success) {
        D::Error("Failed to download bundle: {0}, hash: {1}, error: {2}", bundle->bundleName,
                 bundle->bundleHash128(), request->Result.Error);
        co_return;
    }
    if (const std::string logo(BundleUtility::LogoLoadingTemplateName);
        bundle->bundleName.find(logo) != std::string::npos)
        Base::CopyFile(request->LocalPath, Engine::Application::Facts().persistentDataPath + "/" + logo);
    self->m_Tally.Report(*bundle, 1);
    // Set last, so that leaving by any earlier way queues the bundle again.
    succeeded = true;
}

void BundleDownloader::Release(const std::shared_ptr<BundleData>& bundle, bool succeeded) {
    ++m_IdleCoroutineCount;
    if (succeeded)
        return;
    m_PendingQueue.push_back(bundle);
    // With a `retryCount` of 2, the third failure of one bundle sets the flag (3 > 2); with 0, the
    // first does. Later successes do not clear it.
    m_IsDownloadError |= IncrementRetryCount(bundle->bundleName) > retryCount;
}

} // namespace Qor::ResourceManagement
