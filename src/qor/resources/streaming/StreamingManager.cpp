/*
 * Decides which streaming groups download, and when. `RetrieveGroup` starts a group at once or
 * puts it in the waiting list, from which `Update` fills free slots as the network allows. The end
 * of a pass comes back through `OnPassEnded`, which raises the events, calls the listeners and
 * frees the slot. The parts share one `State`, in which groups are known by name. `Init` has to
 * come first: it resets that state, hooks up `Update` and builds the groups from the bundle
 * catalogue.
 */
#include "qor/resources/streaming/StreamingManager.h"

#include "base/collections/SlotMap.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/common/settings/ProjectSettings.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/streaming/StreamingSettings.h"
#include "qor/resources/streaming/StreamingTasks.h"

using namespace Base;
using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

using Manager = StreamingManager;
using NameSet = SlotMap<std::string>;
using Listeners = SlotMap<Listener, Manager::GroupRetrieveListener>;

// A name is in at most one of the two retrieving sets, since `StartPass` and `RequestAgain` take
// it out of one before they put it in the other. A name in `waitingGroups` is still to be started
// by `Update`.
struct State {
    Event<> initialized;
    Event<Reachability, Reachability> networkChanged;
    Event<const std::string&> completed;
    Event<const std::string&, const RetrieveResult&> failed;

    // Limits the background groups; immediate ones start without regard to it.
    int retrieveMax = 4;
    bool groupsInit = false;
    Reachability currentNetwork = Reachability::NotReachable;
    Manager::GroupTable groups;
    SlotMap<std::string, RetrieveTiming> waitingGroups;
    NameSet retrievingBackground;
    NameSet retrievingImmediately;
    std::map<std::string, Listeners> listeners;
    // Kept so that a second `Init` can take the old hook out before it adds a new one.
    EventToken updateHook{};
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

bool UsesLocalAssets() {
    return ResourceMgr::LoadType() == AssetType::LocalAsset;
}

const StreamingSettings& GetSettings() {
    return Require(Settings::ProjectSettings::Get<StreamingSettings>(), "StreamingSettings");
}

// For lookups that handle a missing group themselves; `GetGroup` logs an error for one.
std::shared_ptr<StreamingGroup> FindGroup(const std::string& name) {
    const auto* group = GetState().groups.Find(name);
    return group ? *group : nullptr;
}

StreamingGroup& FindOrCreateGroup(const std::string& name) {
    auto& group = GetState().groups[name];
    if (!group)
        group = std::make_shared<StreamingGroup>(name);
    return *group;
}

// The result holds the groups themselves, so callers can go on through it while callbacks change
// the sets. Names without a group are left out.
std::vector<std::shared_ptr<StreamingGroup>> GroupsOf(const NameSet& names) {
    std::vector<std::shared_ptr<StreamingGroup>> groups;
    for (const auto& entry : names.Entries())
        if (auto group = FindGroup(entry.first))
            groups.push_back(std::move(group));
    return groups;
}

// `kind` picks the callback by pointer to member, so progress, completion and error share this
// loop. Callbacks that a listener left empty are skipped.
template <class Callback, class... Args>
void Notify(const std::string& name, Callback Manager::GroupRetrieveListener::* kind, const Args&... args) {
    const auto found = GetState().listeners.find(name);
    if (found == GetState().listeners.end())
        return;
    for (const auto& entry : found->second.Entries())
        if (const Callback& callback = entry.second.*kind)
            RunGuarded([&] { callback(args...); });
}

void LeaveRunningSets(const std::string& name) {
    GetState().retrievingBackground.Remove(name);
    GetState().retrievingImmediately.Remove(name);
}

// The events come before the group's own listeners. The name leaves the running sets last, and not
// when a handler has already started the group again, as the new pass needs its entry. The group
// is looked up by name, because the table may hold another one by then.
void OnPassEnded(const StreamingGroup& group, bool hasSucceeded) {
    const std::string& name = group.Name();
    if (hasSucceeded) {
        RaiseGuarded(GetState().completed, name);
        Notify(name, &Manager::GroupRetrieveListener::onComplete);
    } else {
        const RetrieveResult result = group.Result(); // A copy: a listener may start the next pass.
        RaiseGuarded(GetState().failed, name, result);
        Notify(name, &Manager::GroupRetrieveListener::onError, result);
    }
    if (const auto current = FindGroup(name); !current || !current->IsRetrieving())
        LeaveRunningSets(name);
}

/// The group is neither ready nor retrieving. Its pass keeps it alive for the callbacks.
void StartPass(StreamingGroup& group, RetrieveTiming timing, NameSet& running) {
    LeaveRunningSets(group.Name());
    // Set before `Retrieve`, so that a pass which ends during the call finds the name there to
    // remove.
    running.Set(group.Name());
    group.Retrieve(
        timing,
        [&group](float downloaded, float total) {
            Notify(group.Name(), &Manager::GroupRetrieveListener::onProgress, downloaded, total);
        },
        [&group] { OnPassEnded(group, true); }, [&group] { OnPassEnded(group, false); });
}

// Starts no second pass. It can raise a background group to immediate, which also frees its
// background slot, but it does not lower an immediate one.
void RequestAgain(StreamingGroup& group, RetrieveTiming timing, RetrieveType type) {
    const std::string& name = group.Name();
    QOR_LOG(D::cGlobal, "Streaming group '" + name + "' is retrieving");
    if (type == RetrieveType::Immediately && GetState().retrievingBackground.Remove(name)) {
        QOR_LOG(D::cGlobal, "Switch Streaming group '" + name + "' to immediately retrieving.");
        GetState().retrievingImmediately.Set(name);
    }
    if (group.Status() == RetrieveStatus::Suspended) {
        QOR_LOG(D::cGlobal, "Streaming group '" + name + "' is suspended, resume it");
        group.ResumeRetrieve(timing);
    }
}

// Touches only running groups that asked for Wi-Fi. Without any network nothing changes here: a
// pass waits for the network by itself before each try.
void ApplyNetworkRules(Reachability network) {
    for (const NameSet* names : {&GetState().retrievingImmediately, &GetState().retrievingBackground}) {
        for (const auto& group : GroupsOf(*names)) {
            if (group->RetrieveTiming() != RetrieveTiming::WifiAvailable)
                continue;
            if (network == Reachability::LocalNetwork)
                group->ResumeRetrieve();
            else if (network == Reachability::MobileData)
                group->SuspendRetrieve();
        }
    }
}

void StartWaitingGroups(Reachability network) {
    State& state = GetState();
    // With a maximum of 4 and 3 background groups running, one slot is free. An immediate group
    // holds back the whole waiting list, even when slots are free.
    int freeSlots = state.retrieveMax - static_cast<int>(state.retrievingBackground.size());
    if (freeSlots <= 0 || !state.retrievingImmediately.empty() || network == Reachability::NotReachable)
        return;

    for (const auto& [name, timing] : state.waitingGroups.Entries()) {
        // On mobile data, groups that want Wi-Fi stay in the list without blocking those behind
        // them.
        const bool qualifies = network == Reachability::LocalNetwork || timing == RetrieveTiming::AnyTime;
        // `Remove` also tells whether the name is still waiting, since callbacks of a group
        // started in this loop may have cancelled it.
        if (!qualifies || !state.waitingGroups.Remove(name))
            continue;
        // A group with nothing to start would never give its slot back.
        if (const auto group = FindGroup(name); group && !group->IsReady() && !group->IsRetrieving())
            StartPass(*group, timing, state.retrievingBackground);
        // Counts the entries taken from the list, started or not; the next `Update` works out the
        // free slots afresh.
        if (--freeSlots == 0)
            return;
    }
}

Task<> SettleGroups(std::stop_token token) {
    co_await NextFrame();
    // Cleared again, since groups may have been added during the frame that was waited for.
    GetState().groups.Clear();
    ThrowIfCancelled(token);

    // Groups first, then the flag, then the saved requests: `RetrieveGroup` merely logs an error
    // for a name that is not in the table.
    Manager::AddGroup(BundleManager::Datas());
    BundleTable updatedInGame;
    BundleManager::GetRemoteBundleDatas(updatedInGame, UpdateType::UpdateInGame);
    Manager::AddGroup(GetSettings().hotfixGroup, updatedInGame);
    GetState().groupsInit = true;

    StreamingTasks::Restore([](const StreamingTasks::Request& request) {
        Manager::RetrieveGroup(request.groupName, request.timing, request.type);
    });
}

// `AddGroup` makes no group from an empty table, so a missing hotfix group is a normal case and
// not an error.
void RequestHotfixGroup(const std::string& name, RetrieveTiming timing) {
    if (!FindGroup(name)) {
        QOR_LOG(D::cGlobal, "Hotfix group not found, skipped.");
        return;
    }
    const Listener listener("Streaming_" + name);
    // The remote manifest is saved once the whole group has arrived, not before. The listener then
    // removes itself. After a failure it stays, so a later pass that succeeds still saves the
    // manifest.
    const auto commit = [listener, name] {
        BundleSourceMgr::SaveRemoteSourceManifestToCache(false).Forget();
        Manager::UnregisterGroupRetrieveEvent(listener, name);
    };
    Manager::RegisterGroupRetrieveEvent(listener, name, nullptr, commit, nullptr);
    Manager::RetrieveGroup(name, timing, RetrieveType::Background);
}

} // namespace

Event<>& StreamingManager::Initialized() {
    return GetState().initialized;
}

Event<Reachability, Reachability>& StreamingManager::OnNetworkReachabilityChanged() {
    return GetState().networkChanged;
}

Event<const std::string&>& StreamingManager::OnGroupRetrieveCompleted() {
    return GetState().completed;
}

Event<const std::string&, const RetrieveResult&>& StreamingManager::OnDownloadException() {
    return GetState().failed;
}

// Can be called again. Group listeners from before the call are dropped with the rest of the
// state, while subscribers of the events stay.
Task<> StreamingManager::Init(std::stop_token token) {
    State& state = GetState();
    state.currentNetwork = InternetReachability();
    state.groupsInit = false; // The groups of an earlier start are gone until the settling step.
    state.retrievingBackground.Clear();
    state.retrievingImmediately.Clear();
    state.groups.Clear();
    state.waitingGroups.Clear();
    state.listeners.clear();
    // A negative setting counts as 0, with which no background group starts.
    state.retrieveMax = std::max(0, GetSettings().streamingThreshold);

    ResourceMgr::OnUpdate().Remove(state.updateHook);
    state.updateHook = ResourceMgr::OnUpdate().Add(&Update);

    // With local assets there are no groups to set up, but `initialized` is still raised.
    if (!UsesLocalAssets()) {
        // Saved requests are restored in here, ahead of the configured ones. A configured request
        // may therefore meet a group that is already waiting, and a background one then replaces
        // its timing.
        co_await SettleGroups(token);
        for (const auto& [name, setting] : StreamingGroups(GetSettings().streamingGroups))
            RetrieveGroup(name, setting.retrieveTiming, setting.retrieveType);
        RequestHotfixGroup(GetSettings().hotfixGroup, GetSettings().defaultRetrieveTiming);
    }
    RaiseGuarded(state.initialized);
}

// Pauses nothing: it saves the running and waiting groups, for `SettleGroups` to restore at the
// next start. Waiting groups are saved as background requests, the only type that gets into the
// waiting list. An empty list is saved too.
void StreamingManager::OnApplicationPause() {
    std::vector<StreamingTasks::Request> requests;
    for (const auto& group : GroupsOf(GetState().retrievingImmediately))
        requests.push_back({group->Name(), group->RetrieveTiming(), RetrieveType::Immediately});
    for (const auto& group : GroupsOf(GetState().retrievingBackground))
        requests.push_back({group->Name(), group->RetrieveTiming(), RetrieveType::Background});
    for (const auto& [name, timing] : GetState().waitingGroups.Entries())
        requests.push_back({name, timing, RetrieveType::Background});
    StreamingTasks::Save(requests);
}

void StreamingManager::Update() {
    State& state = GetState();
    const Reachability network = InternetReachability();
    // The new value is stored before the rules and the subscribers run, so one change is handled
    // once.
    if (const Reachability previous = std::exchange(state.currentNetwork, network); previous != network) {
        ApplyNetworkRules(network);
        RaiseGuarded(state.networkChanged, previous, network);
    }
    StartWaitingGroups(network);
}

// An unknown or ready group is only logged, and a running one goes to `RequestAgain`. A background
// request just queues the group: its pass begins in an `Update` that finds a free slot.
void StreamingManager::RetrieveGroup(const std::string& groupName, RetrieveTiming timing,
                                     RetrieveType retrieveType) {
    const auto group = FindGroup(groupName);
    if (!group) {
        D::Error("'" + groupName + "' not found, confirm if it is a streaming group");
    } else if (group->IsReady()) {
        QOR_LOG(D::cGlobal, "Streaming group '" + groupName + "' is ready");
    } else if (group->IsRetrieving()) {
        RequestAgain(*group, timing, retrieveType);
    } else if (retrieveType == RetrieveType::Background) {
        GetState().waitingGroups.Set(groupName, timing);
        // Besides showing the state, this supersedes a cancelled pass that is still ending, so
        // that its error callback does not answer the new request.
        group->SetStatus(RetrieveStatus::Waiting);
    } else if (retrieveType == RetrieveType::Immediately) {
        // Otherwise an earlier background request for the same group would stay queued.
        GetState().waitingGroups.Remove(groupName);
        StartPass(*group, timing, GetState().retrievingImmediately);
    }
}

// An unknown name is logged, but still dropped from the lists.
void StreamingManager::CancelGroup(const std::string& groupName) {
    if (const auto group = GetGroup(groupName))
        group->CancelRetrieve();
    GetState().waitingGroups.Remove(groupName);
    LeaveRunningSets(groupName);
}

void StreamingManager::CancelAllGroups() {
    // Saved first, while the lists are still filled, so that the next start can take the groups up
    // again.
    OnApplicationPause();
    // Each set is emptied before its groups are cancelled; the loop runs over the list that
    // `GroupsOf` made from the old names.
    for (NameSet* names : {&GetState().retrievingBackground, &GetState().retrievingImmediately})
        for (const auto& group : GroupsOf(std::exchange(*names, {})))
            group->CancelRetrieve();
    GetState().waitingGroups.Clear();
}

void StreamingManager::SuspendGroup(const std::string& groupName) {
    if (const auto group = GetGroup(groupName))
        group->SuspendRetrieve();
}

// Passes over an unknown name in silence, while the overload with a timing logs it.
void StreamingManager::ResumeGroup(const std::string& groupName) {
    if (const auto group = FindGroup(groupName))
        group->ResumeRetrieve();
}

void StreamingManager::ResumeGroup(const std::string& groupName, RetrieveTiming timing) {
    if (const auto group = GetGroup(groupName))
        group->ResumeRetrieve(timing);
}

// The group need not exist yet, as listeners are kept by group name. A listener has one set of
// callbacks per group, and a second registration replaces the first. Callbacks may be empty.
void StreamingManager::RegisterGroupRetrieveEvent(const Listener& listener, const std::string& groupName,
                                                  StreamingGroup::ProgressCallback onProgress,
                                                  StreamingGroup::Callback onComplete,
                                                  ErrorCallback onError) {
    if (!listener)
        throw ArgumentNullError("listener");
    Listeners& listeners = GetState().listeners[groupName];
    if (listeners.Contains(listener))
        D::Error("Group event listener {0} on group {1} exist, overwrite it", listener, groupName);
    listeners.Set(listener, {std::move(onProgress), std::move(onComplete), std::move(onError)});
}

void StreamingManager::UnregisterGroupRetrieveEvent(const Listener& listener, const std::string& groupName) {
    const auto found = GetState().listeners.find(groupName);
    if (found == GetState().listeners.end())
        return;
    const auto removed = found->second.Take(listener); // Its captures go last: they may come back here.
    if (found->second.empty())
        GetState().listeners.erase(found);
}

// A bundle can belong to several groups. They share the record, and its size counts in full for
// each of them.
void StreamingManager::AddGroup(const BundleTable& records) {
    for (const auto& [name, record] : records)
        if (!Require(record, "The bundle record").groups.empty())
            for (const std::string& groupName : record->Groups())
                FindOrCreateGroup(groupName).AddBundleData(record);
    for (const auto& [name, group] : GetState().groups)
        group->Refresh();
}

// An empty table makes no group; `RequestHotfixGroup` relies on that.
void StreamingManager::AddGroup(const std::string& groupName, const BundleTable& records) {
    if (!records.empty())
        AddGroup(groupName, records.Values());
}

// An empty list does make the group. If it is new, its size is 0, so `Refresh` sets the progress
// to 1, and `IsReady` then finds no record missing and answers true.
void StreamingManager::AddGroup(const std::string& groupName,
                                std::span<const std::shared_ptr<BundleData>> records) {
    if (groupName.empty())
        return;
    StreamingGroup& group = FindOrCreateGroup(groupName);
    for (const auto& record : records)
        group.AddBundleData(record);
    group.Refresh();
}

// Makes or extends a group with those manifest bundles that are not on the device. False means
// that no group was touched: the manifest or the name was missing, or there was nothing to fetch.
// The arguments are taken by value because they must outlive the waits.
Task<bool> StreamingManager::AddGroup(std::string groupName, std::shared_ptr<BundleManifest> manifest,
                                      std::stop_token token) {
    if (!manifest || groupName.empty())
        co_return false;
    // The worker below asks the cache watcher, so that has to be ready first.
    co_await WaitUntil(&CacheWatcher::Ready, token);

    // The worker gets a list of its own, since the catalogue may be merged into meanwhile.
    const auto missing = co_await RunOnPool([records = manifest->Datas().Values()]() mutable {
        std::erase_if(records, [](const auto& record) {
            return BundleManager::IsBundleInPack(record->bundleName, record->bundleHash) ||
                   CacheWatcher::Exists(record->bundleHash);
        });
        // `records` is a capture, which a plain return would copy.
        return std::move(records);
    });
    // Checked before the shared state is touched, so a cancelled call leaves the groups as they
    // were.
    ThrowIfCancelled(token);
    if (missing.empty())
        co_return false;
    AddGroup(groupName, missing);
    co_return true;
}

std::shared_ptr<StreamingGroup> StreamingManager::GetGroup(const std::string& groupName) {
    auto group = FindGroup(groupName);
    if (!group)
        D::Error("Streaming Group named " + groupName + " not found.");
    return group;
}

bool StreamingManager::TryGetGroup(const std::string& groupName, std::shared_ptr<StreamingGroup>& group) {
    group = FindGroup(groupName);
    return group != nullptr;
}

// An unknown group is logged and counts as ready, so a caller that waits for it is not held up for
// good.
bool StreamingManager::IsGroupReady(const std::string& groupName) {
    if (UsesLocalAssets())
        return true;
    if (const auto group = FindGroup(groupName))
        return group->IsReady();
    D::Error("Streaming group named \"" + groupName + "\" not found.");
    return true;
}

bool StreamingManager::IsGroupSuspended(const std::string& groupName) {
    const auto group = FindGroup(groupName);
    return group && group->Status() == RetrieveStatus::Suspended;
}

bool StreamingManager::IsGroupWaiting(const std::string& groupName) {
    return GetState().waitingGroups.Contains(groupName);
}

// Wider than `StreamingGroup::IsRetrieving`: a group that is still waiting for a slot counts too.
bool StreamingManager::IsGroupRetrieving(const std::string& groupName) {
    return IsGroupWaiting(groupName) || GetState().retrievingBackground.Contains(groupName) ||
           GetState().retrievingImmediately.Contains(groupName);
}

// Stays at the full size once the group is ready. An unknown name is logged and gives 0.
std::int64_t StreamingManager::GetGroupSize(const std::string& groupName) {
    const auto group = GetGroup(groupName);
    return group ? group->GetSize() : 0;
}

std::int64_t StreamingManager::GetGroupUnDownloadedSize(const std::string& groupName) {
    const auto group = GetGroup(groupName);
    return group ? group->GetUnDownloadedSize() : 0;
}

// Adds up per group, so a missing bundle that two groups share counts twice.
int StreamingManager::GetChangedCount() {
    int count = 0;
    for (const auto& [name, group] : GetState().groups)
        count += group->ChangedCount();
    return count;
}

// Local assets need no groups, so with them this holds even before `Init`.
bool StreamingManager::IsGroupsInit() {
    return UsesLocalAssets() || GetState().groupsInit;
}

const StreamingManager::GroupTable& StreamingManager::AllGroups() {
    return GetState().groups;
}

} // namespace Qor::ResourceManagement
