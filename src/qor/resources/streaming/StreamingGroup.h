#pragma once

#include "engine/core/Task.h"
#include "qor/resources/catalogue/BundleData.h"
#include "qor/resources/download/RetrieveResult.h"
#include "qor/resources/streaming/RetrieveTypes.h"

#include <functional>

namespace Qor::ResourceManagement {

/// Bundles that are downloaded together, such as those of one level. Games ask `StreamingManager` for them.
///
/// Main thread only; keep it in a `shared_ptr`. One pass runs at a time. It takes the missing bundles one
/// after the other, and keeps the group alive. A group that has become ready forgets its records.
class StreamingGroup : public std::enable_shared_from_this<StreamingGroup> {
public:
    using Timing = ResourceManagement::RetrieveTiming;
    using Records = Base::OrderedSet<std::shared_ptr<BundleData>>;
    using ProgressCallback = std::function<void(float downloadedBytes, float bytesToDownload)>;
    using Callback = std::function<void()>;

    /// Tries for each bundle. Those that fail for want of a network do not end the trying.
    static constexpr int RetryCount = 3;

    explicit StreamingGroup(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    bool IsRetrieving() const { return m_IsRetrieving; }
    Timing RetrieveTiming() const { return m_RetrieveTiming; }
    RetrieveStatus Status() const { return m_Status; }
    void SetStatus(RetrieveStatus status) { m_Status = status; }

    /// Of the latest step while a pass runs. Afterwards success, or the last failure.
    const RetrieveResult& Result() const { return m_Result; }

    /// The share of the group's bytes that is on the device, from 0 to 1.
    float Progress() const { return m_Progress; }

    /// Call `Refresh` after the last one.
    void AddBundleData(const std::shared_ptr<BundleData>& record);
    const Records& BundleDatas() const { return m_BundleDatas; }

    /// The watcher counts this group's downloads towards its own pass. Null is ignored.
    void AddWatcherGroup(const std::shared_ptr<StreamingGroup>& group);

    std::int64_t GetSize() const { return m_TotalSize; }
    /// Partial downloads count as far as they have come.
    std::int64_t GetUnDownloadedSize() const;
    void Refresh();

    /// The records that are neither in the package nor cached. Of two with one name, the later.
    BundleTable GetChangedData() const;
    int ChangedCount() const { return static_cast<int>(GetChangedData().size()); }

    /// Without `fullCheck`, trusts what the last pass or `Refresh` found.
    bool IsReady(bool fullCheck = false);

    /// Does nothing, and calls nothing, when the group is ready or retrieving. Each callback may be empty.
    void Retrieve(Timing timing, ProgressCallback onProgress, Callback onComplete, Callback onError);

    /// A pass that is between two requests ends later with its error callback, unless the group has been
    /// requested again by then. One with a request in flight calls nothing.
    void CancelRetrieve();

    void SuspendRetrieve();
    void ResumeRetrieve() { ResumeRetrieve(m_RetrieveTiming); }
    void ResumeRetrieve(Timing timing);

private:
    struct Pass;

    static Engine::Task<> RunPass(std::shared_ptr<StreamingGroup> self, std::shared_ptr<Pass> pass);

    // `RunPass` keeps the group alive for these.
    Engine::Task<> DownloadAll(std::shared_ptr<Pass> pass, BundleTable changed);
    Engine::Task<> DownloadWithRetries(std::shared_ptr<Pass> pass, std::shared_ptr<BundleData> record);
    Engine::Task<RetrieveResult> Download(std::shared_ptr<Pass> pass, std::shared_ptr<BundleData> record);

    bool IsSuperseded(const Pass& pass) const;
    void Record(Pass& pass, RetrieveResult result);
    void OnBundleProgress(Pass& pass, const BundleData& record, float progress);
    void Finish(Pass& pass, bool hasAll);
    void Release(const Pass& pass);
    void MarkReady();

    std::string m_Name;
    bool m_IsRetrieving = false;
    Timing m_RetrieveTiming = Timing::AnyTime;
    RetrieveStatus m_Status = RetrieveStatus::None;
    RetrieveResult m_Result;
    float m_Progress = 0;
    Records m_BundleDatas;
    std::vector<std::weak_ptr<StreamingGroup>> m_WatcherGroups;
    bool m_IsReady = false;
    std::int64_t m_TotalSize = 0;
    std::shared_ptr<Pass> m_Pass; // The latest, until it has ended; so also one that was just cancelled.
};

} // namespace Qor::ResourceManagement
