/*
 * Works out which bundles the server lists but the device lacks, and downloads them. Remote
 * catalogues are flattened into one table keyed by bundle name, and each record's hash is checked
 * against the package and then the download cache. The upgrade takes that table once and works
 * through it in sequence, each bundle passing through download, optional extraction and a bounded
 * retry loop. Catalogues must have been pulled before anything here is asked, since sources
 * without them add nothing to the table.
 */
#include "base/ScopeExit.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/bundle/DownloadTally.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/WebRequest.h"

using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

using ErrorCallback = BundleManager::ErrorCallback;

// Built anew on each call, so the answer shrinks as downloads reach the cache. A bundle packed
// with hash h1 is listed when the server names h2 and the cache has no h2.
BundleTable GetChangedList() {
    BundleTable changed;
    BundleManager::GetRemoteBundleDatas(changed, UpdateType::UpdateInLogo, [](const BundleData& record) {
        return !BundleManager::IsBundleInPackOrCached(record.bundleName, record.bundleHash);
    });
    return changed;
}

/// One try at one download.
Task<bool> UpgradeBundle(std::shared_ptr<BundleData> bundle, std::function<void(float)> report,
                         ErrorCallback errorCallback) {
    const auto request = RequestBundle(bundle->bundleName, bundle->bundleHash, bundle->bundleCrc, false);
    // Runs on every way out, exceptions included, but only after the error callback has been
    // awaited.
    const Base::ScopeExit dispose([&] { request->Dispose(); });
    RetrieveResult result;
    try {
        request->SendWebRequest();
        while (!request->IsDone()) {
            report(request->Progress());
            co_await EndOfFrame();
        }
        result = request->Result;
    } catch (...) {
        // The exception's code can be read only inside the handler, and a handler cannot await, so
        // the failure is stored here and the callback runs further down.
        result = {request->Url, Base::MessageOf(), HResult::CodeOf()};
    }

    if (result.Code == ErrorCode::Success) {
        ResourceMgr::TraceAssetDownload(request->Url, request->SpeedAvg(), request->Size());
        // The loop reports only while the request is unfinished, so the full share has to be
        // reported here.
        report(1);
        co_return true;
    }
    D::Error("[Logo] Failed to download bundle: " + bundle->bundleName + ", hash: " + bundle->bundleHash +
             ", error: " + result.Error);
    if (errorCallback)
        co_await errorCallback(result);
    co_return false;
}

// A try counts as passed only when both download and extraction succeed; a failed extraction uses
// up one of the five tries and requests the bundle again. Each failed try reaches the error
// callback once, from here or from the download step.
Task<bool> UpgradeWithRetries(std::shared_ptr<BundleData> bundle, std::function<void(float)> report,
                              ErrorCallback errorCallback) {
    for (int attempt = 0; attempt < BundleManager::MaxDownloadTryCount; ++attempt) {
        if (co_await UpgradeBundle(bundle, report, errorCallback)) {
            const RetrieveResult extraction = co_await BundleManager::ExtractBundleAsync(bundle);
            if (extraction.Code == ErrorCode::Success)
                co_return true;
            if (errorCallback)
                co_await errorCallback(extraction);
        }
        // Holds the next try back while the device is offline; otherwise a lost connection could
        // use up the remaining tries at once.
        co_await WaitUntil([] { return Application::Facts().reachability != Reachability::NotReachable; });
    }
    co_return false;
}

Task<> UpgradeBundles(BundleTable bundles, BundleManager::ProgressCallback onDownloading,
                      BundleManager::FinishCallback onDownloadFinished, ErrorCallback errorCallback) {
    DownloadTally tally(bundles, std::move(onDownloading));
    const double start = Clock::RealTime();
    bool hasAll = true;
    // A bundle that has run out of tries does not stop the others; it only turns the final answer
    // to false. The progress lambda may borrow the tally and the record because each bundle is
    // awaited before the loop moves on.
    for (const std::shared_ptr<BundleData>& bundle : bundles.Values())
        if (!co_await UpgradeWithRetries(
                bundle, [&](float progress) { tally.Report(*bundle, progress); }, errorCallback))
            hasAll = false;
    if (onDownloadFinished)
        onDownloadFinished(hasAll);
    QOR_LOG(D::cGlobal, "[Bundles] Upgrade Assets UseTime: {0} s",
            static_cast<float>(Clock::RealTime() - start));
}

} // namespace

// The package is matched by name and hash together, the cache by hash alone.
bool BundleManager::IsBundleInPackOrCached(std::string_view bundleName, const std::string& bundleHash) {
    return IsBundleInPack(bundleName, bundleHash) || CacheWatcher::IsVersionCached(bundleHash);
}

// True for an empty table.
bool BundleManager::IsAllBundlesInPackOrCached(const BundleTable& bundleDatas) {
    return std::ranges::all_of(bundleDatas, [](const auto& entry) {
        return IsBundleInPackOrCached(entry.first, entry.second->bundleHash);
    });
}

// Null gives false, but a catalogue that lists no bundles gives true.
bool BundleManager::IsAllBundlesInPackOrCached(const BundleManifest* manifest) {
    return manifest && IsAllBundlesInPackOrCached(manifest->Datas());
}

bool BundleManager::IsAllBundlesInPackOrCached(const BundleSource* bundleSource) {
    if (!bundleSource || !bundleSource->manifests || bundleSource->manifests->empty())
        return false;
    BundleTable winners;
    for (const auto& manifest : *bundleSource->manifests)
        BundleManifest::MergeDictionaryByKey(manifest->Datas(), winners);
    return IsAllBundlesInPackOrCached(winners);
}

void BundleManager::GetRemoteBundleDatas(BundleTable& datas, UpdateType updateType,
                                         const std::function<bool(const BundleData&)>& predicate) {
    const auto remote = BundleSourceMgr::RequireRemote();
    for (const auto& source : remote->sources)
        if (source->update_type == updateType && source->manifests)
            for (const auto& manifest : *source->manifests)
                for (const auto& [name, record] : manifest->Datas())
                    if (!predicate || predicate(*record))
                        datas.Set(name, record);
}

int BundleManager::ChangedCount() {
    return static_cast<int>(GetChangedList().size());
}

std::int64_t BundleManager::GetChangedBundleSize() {
    return TotalSize(GetChangedList());
}

// Each handle leaves the manager's table whatever references it still has, so the next load of
// that name makes a new one. Names without a handle are passed over.
void BundleManager::UnloadChangedBundles() {
    for (const auto& [name, record] : GetChangedList())
        UnloadAssetBundle(name);
}

Task<> BundleManager::UpgradeChangedBundles(ProgressCallback onDownloading, FinishCallback onDownloadFinished,
                                            ErrorCallback errorCallback) {
    BundleTable changed = GetChangedList();
    if (changed.empty())
        co_return;
    // Converted before dividing to keep the fraction: 1572864 bytes logs as 1.5, where whole
    // numbers would give 1.
    QOR_LOG(D::cGlobal, "[BundleManager] {0} bundles need update, total size: {1}MB", changed.size(),
            static_cast<float>(TotalSize(changed)) / 1024 / 1024);
    co_await UpgradeBundles(std::move(changed), std::move(onDownloading), std::move(onDownloadFinished),
                            std::move(errorCallback));
}

// Failures come back as results instead of exceptions, which lets the retry loop count them as
// failed tries. A record that asks for no extraction succeeds at once.
Task<RetrieveResult> BundleManager::ExtractBundleAsync(std::shared_ptr<BundleData> bundle) {
    try {
        // A false answer is normal: not every asset is a text, and the new catalogue is not live yet.
        if (bundle->isStreamedAssets)
            co_await ResourceMgr::ExtractBundleAsync(bundle->bundleName, true, false);
        co_return RetrieveResult::success;
    } catch (...) {
        // A full disk keeps its own code; every other failure is reported as an I/O error.
        const bool isFull = HResult::CodeOf() == ErrorCode::DiskFull;
        co_return RetrieveResult{bundle->bundleName, Base::MessageOf(),
                                 isFull ? ErrorCode::DiskFull : ErrorCode::IOException};
    }
}

} // namespace Qor::ResourceManagement
