/*
 * Downloads the missing bundles of one group with retries, waiting while the network is gone or
 * the group is suspended. `Retrieve` creates a `Pass` and hands it to `RunPass`, from which
 * control goes through `DownloadAll`, `DownloadWithRetries` and `Download`, and ends in `Finish`.
 * Progress flows back through `OnBundleProgress` into the group and its watchers. A cancelled pass
 * can still be unwinding when the next request comes, which is why the steps ask `IsSuperseded`
 * before they settle the group's result.
 */
#include "qor/resources/streaming/StreamingGroup.h"

#include "base/ScopeExit.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/WebRequest.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

constexpr double RetryPauseSeconds = 0.5;

bool HasNetwork() {
    return Application::Facts().reachability != Reachability::NotReachable;
}

bool IsPresent(const BundleData& record) {
    return BundleManager::IsBundleInPackOrCached(record.bundleName, record.bundleHash);
}

bool AreAllPresent(const StreamingGroup::Records& records) {
    return std::ranges::all_of(records, [](const auto& record) { return IsPresent(*record); });
}

// What is still to fetch of one bundle: with 1000 bytes in the record and 400 in the temporary
// file, 600. A temporary file longer than the record gives 0, so it cannot lower the sum of a
// group.
std::int64_t MissingBytes(const BundleData& record) {
    if (IsPresent(record))
        return 0;
    // A catalogue may hold a hash that names no cache entry; that bundle fails when its turn comes.
    if (!Hash128::TryParse(record.bundleHash) || !CacheWatcher::Contains(record.bundleHash))
        return record.bundleSize;
    const std::string url = BundleUtility::GetBundleUrl(record.bundleName, record.bundleHash);
    const auto partial =
        DownloadUtil::GetTempFileSize(DownloadUtil::GetCacheFilePath(url, record.bundleHash));
    return std::max<std::int64_t>(0, record.bundleSize - static_cast<std::int64_t>(partial));
}

// The tolerance is a millionth for values up to one: 0.9999995 passes, 0.99999 does not.
bool IsNearlyOne(float value) {
    return std::abs(value - 1) < 0.000001f * std::max(std::abs(value), 1.0f);
}

/// Only the request holds the task's source. Dropping a request in flight therefore abandons the task, which
/// destroys the coroutines that await it; one that is already checking its file still ends it.
Task<> Send(WebRequest& request) {
    const TaskSource<> finished;
    // Added before the send, so that a request that ends at once is not missed.
    request.onFinished.Add([finished] { finished.SetResult(); });
    request.SendWebRequest();
    return finished.GetTask();
}

} // namespace

// The state of one run, kept apart from the group so that an old pass that is still unwinding
// cannot disturb the counts of its successor.
struct StreamingGroup::Pass {
    ProgressCallback onProgress;
    Callback onComplete;
    Callback onError;

    std::stop_source cancellation;
    std::shared_ptr<WebRequest> request;
    std::map<std::string, float> downloadingBundles; ///< The bytes that each has reached.
    std::int64_t totalSize = 0;
    std::int64_t remainTotalSize = 0;
    // Bundles that arrived or turned out to be present. The pass succeeds when this equals the
    // number that was missing at the start.
    std::size_t done = 0;
    // Keeps `DownloadAll` from going on to the next bundle, after a cancellation or on a full
    // disk.
    bool mustStop = false;
    RetrieveResult lastFailure;

    float Downloaded() const {
        double sum = 0;
        for (const auto& [name, bytes] : downloadingBundles)
            sum += bytes;
        return static_cast<float>(sum);
    }

    void Report(const BundleData& record, float progress) {
        // Replaces the bundle's earlier figure, so a retry does not count twice: 0.25 of 2000
        // bytes sets 500, whatever stood there.
        downloadingBundles[record.bundleName] =
            std::max(0.0f, progress) * static_cast<float>(record.bundleSize);
        if (onProgress)
            onProgress(Downloaded(), static_cast<float>(remainTotalSize));
    }
};

void StreamingGroup::AddBundleData(const std::shared_ptr<BundleData>& record) {
    const std::int64_t size = Base::Require(record, "The bundle record").bundleSize;
    // A record that the set already holds must not add its size again.
    if (m_BundleDatas.Add(record))
        m_TotalSize += size;
}

// Watchers are held weakly, so two groups that watch each other do not keep each other alive.
void StreamingGroup::AddWatcherGroup(const std::shared_ptr<StreamingGroup>& group) {
    const auto isSame = [&](const auto& watcher) { return watcher.lock() == group; };
    if (group && std::ranges::none_of(m_WatcherGroups, isSame))
        m_WatcherGroups.push_back(group);
}

std::int64_t StreamingGroup::GetUnDownloadedSize() const {
    std::int64_t missing = 0;
    for (const auto& record : m_BundleDatas)
        missing += MissingBytes(*record);
    return missing;
}

// With 250 of 1000 bytes missing, the progress is 0.75; a group without bytes has 1. Readiness can
// only be lost here: it is gained in `MarkReady`.
void StreamingGroup::Refresh() {
    const auto size = static_cast<float>(GetSize());
    m_Progress = size > 0 ? 1 - static_cast<float>(GetUnDownloadedSize()) / size : 1;
    // Not by the progress: beside a large group, a small missing bundle is lost in the rounding.
    m_IsReady = m_IsReady && AreAllPresent(m_BundleDatas);
}

BundleTable StreamingGroup::GetChangedData() const {
    BundleTable changed;
    for (const auto& record : m_BundleDatas)
        if (!IsPresent(*record))
            changed.Set(record->bundleName, record);
    return changed;
}

// More than a query: when the records are checked and all are present, the group is marked ready,
// which drops them. The check runs on `fullCheck`, or when a group that is not ready has a
// progress of about one. Otherwise the stored answer is returned.
bool StreamingGroup::IsReady(bool fullCheck) {
    if (ResourceMgr::LoadType() == AssetType::LocalAsset)
        return true;
    if (!fullCheck && (m_IsReady || !IsNearlyOne(m_Progress)))
        return m_IsReady;
    if (!AreAllPresent(m_BundleDatas))
        m_IsReady = false;
    else if (!m_IsReady)
        MarkReady();
    return m_IsReady;
}

// `m_TotalSize` stays, so `GetSize` still answers after the records are gone.
void StreamingGroup::MarkReady() {
    m_IsReady = true;
    m_Progress = 1;
    m_BundleDatas = {};
    m_WatcherGroups.clear();
}

void StreamingGroup::Retrieve(Timing timing, ProgressCallback onProgress, Callback onComplete,
                              Callback onError) {
    if (IsReady() || m_IsRetrieving)
        return;
    m_RetrieveTiming = timing;
    // Set before the pass runs, since a pass that is not `m_Pass` counts as superseded. After a
    // cancellation this may replace a pass that has not ended yet.
    m_Pass = std::make_shared<Pass>(std::move(onProgress), std::move(onComplete), std::move(onError));
    RunPass(shared_from_this(), m_Pass).Forget();
}

// Static, with its pointers taken by value, so that the coroutine itself owns group and pass until
// it ends.
Task<> StreamingGroup::RunPass(std::shared_ptr<StreamingGroup> self, std::shared_ptr<Pass> pass) {
    // Also when a callback throws, and when the pass is destroyed with its request.
    const Base::ScopeExit release([&] { self->Release(*pass); });
    QOR_LOG(D::cGlobal, "Streaming group '" + self->m_Name + "' start downloading");

    const BundleTable changed = self->GetChangedData();
    if (!changed.empty())
        co_await self->DownloadAll(pass, changed);
    if (self->IsSuperseded(*pass))
        co_return;

    // With nothing missing, 0 equals 0 and the pass succeeds without a download.
    const bool hasAll = pass->done == changed.size();
    self->Finish(*pass, hasAll);
    QOR_LOG(D::cGlobal, "Streaming group '{0}' download {1}", self->m_Name, hasAll ? "finished" : "failed");
}

Task<> StreamingGroup::DownloadAll(std::shared_ptr<Pass> pass, BundleTable changed) {
    m_IsRetrieving = true;
    m_Status = RetrieveStatus::Retrieving;
    m_Result = RetrieveResult::clear;
    pass->totalSize = GetSize();
    pass->remainTotalSize = TotalSize(changed);
    const double start = Clock::RealTime();

    for (const auto& [name, record] : changed) {
        // Checked again, because another group that shares the bundle may have fetched it since
        // the pass began.
        if (IsPresent(*record)) {
            ++pass->done;
            pass->Report(*record, 1);
        } else {
            try {
                co_await DownloadWithRetries(pass, record);
            } catch (const Base::CancelledError&) {
                Record(*pass, {name, "Player Cancelled.", ErrorCode::UserCancel});
                pass->mustStop = true;
            }
        }
        if (pass->mustStop || IsSuperseded(*pass))
            break;
    }
    QOR_LOG(D::cGlobal, "[Streaming] Upgrade Group \"{0}\" UseTime: {1} s", m_Name,
            static_cast<float>(Clock::RealTime() - start));
}

// With a network, a bundle that keeps failing gets `RetryCount` tries. If the third fails while
// the network is gone, a fourth follows once it is back, and is the last if the network is still
// there when it fails. Cancellation leaves by an exception, which `DownloadAll` catches.
Task<> StreamingGroup::DownloadWithRetries(std::shared_ptr<Pass> pass, std::shared_ptr<BundleData> record) {
    const std::stop_token token = pass->cancellation.get_token();
    for (int tries = 1;; ++tries) {
        co_await WaitUntil(HasNetwork, token);
        co_await WaitUntil([this] { return m_Status != RetrieveStatus::Suspended; }, token);
        ThrowIfCancelled(token);

        RetrieveResult result = co_await Download(pass, record);
        const bool hasArrived = result.Code == ErrorCode::Success;
        // Counted on arrival, before the extraction, so a failed extraction does not by itself
        // make the group fail.
        pass->done += hasArrived ? 1 : 0;
        Record(*pass, result);
        ThrowIfCancelled(token);
        co_await NextFrame();

        // A failed extraction is reported but not retried: the copy is made again when it is first read.
        if (hasArrived)
            result = co_await BundleManager::ExtractBundleAsync(record);
        if (result.Code == ErrorCode::Success) {
            Record(*pass, result);
        } else {
            // `DownloadAll` reads the flag after this bundle's tries, so it is the bundles behind
            // it that are not begun.
            pass->mustStop |= result.Code == ErrorCode::DiskFull;
            Record(*pass, {record->bundleName, result.Error, result.Code});
            co_await Delay(RetryPauseSeconds, token);
        }
        if (hasArrived || (tries >= RetryCount && HasNetwork()))
            co_return;
    }
}

Task<RetrieveResult> StreamingGroup::Download(std::shared_ptr<Pass> pass,
                                              std::shared_ptr<BundleData> record) {
    // Kept in the pass, where cancelling, suspending and resuming can reach it.
    pass->request = RequestBundle(record->bundleName, record->bundleHash, record->bundleCrc, false);
    // By reference, since this frame lives as long as the request reports; see `Send`.
    pass->request->onProgress.Add(
        [this, &pass, &record](float progress) { OnBundleProgress(*pass, *record, progress); });
    co_await Send(*pass->request);

    // Null when `CancelRetrieve` took the request while it was ending; the result then stays at
    // cancelled.
    const std::shared_ptr<WebRequest> request = std::exchange(pass->request, nullptr);
    RetrieveResult result{record->bundleName, "Player cancelled.", ErrorCode::UserCancel};
    if (request) {
        result = request->Result;
        if (result.Code == ErrorCode::Success)
            ResourceMgr::TraceAssetDownload(request->Url, request->SpeedAvg(), request->Size());
        request->Dispose();
    }
    if (result.Code != ErrorCode::Success)
        D::Error("[Streaming] Failed to download bundle: {0}, hash: {1}, error: {2}", record->bundleName,
                 record->bundleHash, result.Error);
    co_return result;
}

void StreamingGroup::OnBundleProgress(Pass& pass, const BundleData& record, float progress) {
    pass.Report(record, progress);
    if (IsSuperseded(pass))
        return;

    // With 1000 bytes in the group and 600 missing at the start, 400 were present; 150 downloaded
    // bytes make 550, a progress of 0.55.
    const float present = static_cast<float>(pass.totalSize - pass.remainTotalSize) + pass.Downloaded();
    m_Progress = pass.totalSize > 0 ? present / static_cast<float>(pass.totalSize) : 1;

    for (const auto& weakWatcher : m_WatcherGroups) {
        const auto watcher = weakWatcher.lock();
        if (!watcher || !watcher->m_Pass)
            break;
        // Stored under the bundle's name, so the watcher counts it once. It shows in the watcher's
        // own next report.
        watcher->m_Pass->downloadingBundles[record.bundleName] = pass.downloadingBundles[record.bundleName];
    }
}

// A pass has lost its group when it is no longer the current one, or when it was cancelled and the
// group is queued again. `RunPass` then skips `Finish`, so the old callbacks are not taken for an
// answer to the new request.
bool StreamingGroup::IsSuperseded(const Pass& pass) const {
    return m_Pass.get() != &pass ||
           (pass.cancellation.stop_requested() && m_Status == RetrieveStatus::Waiting);
}

void StreamingGroup::Record(Pass& pass, RetrieveResult result) {
    if (result.Code != ErrorCode::Success)
        pass.lastFailure = result;
    if (!IsSuperseded(pass))
        m_Result = std::move(result);
}

// The state is settled before the callback, which may start the next pass at once: `Retrieve`
// refuses while `m_IsRetrieving` is set.
void StreamingGroup::Finish(Pass& pass, bool hasAll) {
    Release(pass);
    m_Status = hasAll ? RetrieveStatus::Completed : RetrieveStatus::None;
    m_Result = hasAll ? RetrieveResult::success : pass.lastFailure;
    if (hasAll)
        MarkReady();
    if (const Callback& callback = hasAll ? pass.onComplete : pass.onError)
        callback();
}

// Runs twice in a normal end, from `Finish` and from the scope guard of `RunPass`. The comparison
// turns the second call into a no-op, even when the callback has started a new pass.
void StreamingGroup::Release(const Pass& pass) {
    if (m_Pass.get() != &pass)
        return;
    m_Pass = nullptr;
    m_IsRetrieving = false;
}

// `m_Pass` is left in place: a pass between requests meets the stop at a later wait or check and
// can still end through `Finish`. A running request is taken out of the pass before it is
// disposed, and the local `pass` keeps the pass alive meanwhile.
void StreamingGroup::CancelRetrieve() {
    m_Status = RetrieveStatus::None;
    m_IsRetrieving = false;
    if (const auto pass = m_Pass) {
        pass->cancellation.request_stop();
        if (const auto request = std::exchange(pass->request, nullptr))
            request->Dispose();
    }
}

// The status alone holds a pass that is between requests, through the wait in
// `DownloadWithRetries`; a request in flight has to be paused as well.
void StreamingGroup::SuspendRetrieve() {
    if (std::exchange(m_Status, RetrieveStatus::Suspended) == RetrieveStatus::Suspended)
        return;
    if (const auto request = m_Pass ? m_Pass->request : nullptr)
        request->Pause();
}

// Does nothing unless suspended, so it cannot turn a waiting or finished group into a retrieving
// one.
void StreamingGroup::ResumeRetrieve(Timing timing) {
    if (m_Status != RetrieveStatus::Suspended)
        return;
    m_RetrieveTiming = timing;
    m_Status = RetrieveStatus::Retrieving;
    if (const auto request = m_Pass ? m_Pass->request : nullptr)
        request->Resume();
}

} // namespace Qor::ResourceManagement
