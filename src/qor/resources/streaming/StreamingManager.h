#pragma once

#include "base/Event.h"
#include "engine/core/Application.h"
#include "qor/common/scheduling/Listener.h"
#include "qor/resources/streaming/StreamingGroup.h"

#include <span>
#include <stop_token>

namespace Qor::ResourceManagement {

class BundleManifest;

/// Downloads groups of bundles while the game is played.
///
///     co_await StreamingManager::Init();
///     if (!StreamingManager::IsGroupReady("Level2")) {
///         StreamingManager::RegisterGroupRetrieveEvent(this, "Level2", onProgress, onComplete, onError);
///         StreamingManager::RetrieveGroup("Level2", RetrieveTiming::WifiAvailable,
///         RetrieveType::Background);
///     }
///
/// Main thread only, except for adding and removing event handlers. What a listener throws is logged. A name
/// that has no group is logged too, except where a comment says otherwise.
class StreamingManager {
public:
    using GroupTable = Base::OrderedMap<std::string, std::shared_ptr<StreamingGroup>>;
    using ErrorCallback = std::function<void(const RetrieveResult&)>;

    struct GroupRetrieveListener {
        StreamingGroup::ProgressCallback onProgress;
        StreamingGroup::Callback onComplete;
        ErrorCallback onError;
    };

    static Base::Event<>& Initialized();
    static Base::Event<Engine::Reachability /*previous*/, Engine::Reachability /*current*/>&
    OnNetworkReachabilityChanged();

    /// These two carry the group's name, and come before its listeners.
    static Base::Event<const std::string&>& OnGroupRetrieveCompleted();
    static Base::Event<const std::string&, const RetrieveResult&>& OnDownloadException();

    /// Forgets all groups and listeners, builds the groups of the live catalogue, and requests those that the
    /// last launch left unfinished and those of `StreamingSettings`. The server's source manifest must be
    /// set.
    static Engine::Task<> Init(std::stop_token token = {});
    static void DeInit() { CancelAllGroups(); }

    /// The game passes these two on; both save the unfinished requests for the next launch.
    static void OnApplicationPause();
    static void OnApplicationQuit() { CancelAllGroups(); }

    /// `Init` adds this to `ResourceMgr::OnUpdate`.
    static void Update();

    /// A group that is ready calls no listener. Asking again for one that is retrieving resumes it, and can
    /// make it immediate.
    static void RetrieveGroup(const std::string& groupName, RetrieveTiming timing, RetrieveType retrieveType);

    static void CancelGroup(const std::string& groupName);
    /// Saves the requests first.
    static void CancelAllGroups();

    /// Does not hold back a group that is still waiting.
    static void SuspendGroup(const std::string& groupName);
    /// Ignores an unknown name.
    static void ResumeGroup(const std::string& groupName);
    static void ResumeGroup(const std::string& groupName, RetrieveTiming timing);

    /// The group need not exist yet. Each callback may be empty.
    static void RegisterGroupRetrieveEvent(const Listener& listener, const std::string& groupName,
                                           StreamingGroup::ProgressCallback onProgress,
                                           StreamingGroup::Callback onComplete, ErrorCallback onError);
    static void UnregisterGroupRetrieveEvent(const Listener& listener, const std::string& groupName);

    /// Adds each record to the groups that it names.
    static void AddGroup(const BundleTable& records);
    /// Both ignore an empty name; the first also an empty table.
    static void AddGroup(const std::string& groupName, const BundleTable& records);
    static void AddGroup(const std::string& groupName, std::span<const std::shared_ptr<BundleData>> records);
    /// Adds the catalogue's bundles that the device lacks. False when there are none.
    static Engine::Task<bool> AddGroup(std::string groupName, std::shared_ptr<BundleManifest> manifest,
                                       std::stop_token token);

    static std::shared_ptr<StreamingGroup> GetGroup(const std::string& groupName);

    /// True for an unknown name, so that nobody waits for a group that cannot come.
    static bool IsGroupReady(const std::string& groupName);

    /// These four log nothing. A waiting group counts as retrieving.
    static bool TryGetGroup(const std::string& groupName, std::shared_ptr<StreamingGroup>& group);
    static bool IsGroupSuspended(const std::string& groupName);
    static bool IsGroupWaiting(const std::string& groupName);
    static bool IsGroupRetrieving(const std::string& groupName);

    static std::int64_t GetGroupSize(const std::string& groupName);
    static std::int64_t GetGroupUnDownloadedSize(const std::string& groupName);

    /// A missing bundle counts once for each of its groups.
    static int GetChangedCount();

    static bool IsGroupsInit();
    static const GroupTable& AllGroups();

    static Engine::Reachability InternetReachability() { return Engine::Application::Facts().reachability; }
    static bool WifiAvailable() { return InternetReachability() == Engine::Reachability::LocalNetwork; }
};

} // namespace Qor::ResourceManagement
