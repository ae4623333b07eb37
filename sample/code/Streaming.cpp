#include "ProgressBar.h"
#include "Sample.h"
#include "engine/core/Waits.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleSource.h"
#include "qor/resources/streaming/StreamingManager.h"

using namespace Engine;
using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

namespace Sample {
namespace {

std::string NameOf(Reachability reachability) {
    switch (reachability) {
    case Reachability::LocalNetwork: return "Wi-Fi";
    case Reachability::MobileData: return "mobile data";
    default: return "no network";
    }
}

Task<bool> Stream(std::string group) {
    // A group that is ready would call no listener.
    if (StreamingManager::IsGroupReady(group))
        co_return true;

    Say("streaming " + group + " in the background");
    ProgressBar bar;
    const TaskSource<bool> outcome;
    StreamingManager::RegisterGroupRetrieveEvent(
        &bar, group, [&](float done, float total) { bar.Show(done, total); },
        [outcome] { outcome.SetResult(true); },
        [outcome](const RetrieveResult&) { outcome.SetResult(false); });
    const Base::EventToken network = StreamingManager::OnNetworkReachabilityChanged().Add(
        [](Reachability, Reachability current) { Say("the network turned to " + NameOf(current)); });
    // A level is large: it waits for Wi-Fi, and a carrier's network suspends its download.
    StreamingManager::RetrieveGroup(group, RetrieveTiming::WifiAvailable, RetrieveType::Background);
    co_await NextFrame(); // the manager's turn
    if (StreamingManager::IsGroupWaiting(group))
        Say(group + " waits for Wi-Fi");
    const bool hasArrived = co_await outcome.GetTask();
    StreamingManager::OnNetworkReachabilityChanged().Remove(network);
    StreamingManager::UnregisterGroupRetrieveEvent(&bar, group);
    co_return hasArrived;
}

} // namespace

Task<Handle<Material>> StreamHarbour() {
    // Groups are made from the live catalogue, which lacks the sources on demand until they are pulled.
    co_await ResourceMgr::PullManifest({UpdateType::UpdateOnDemand});
    co_await StreamingManager::Init();
    if (!co_await Stream("Harbour"))
        co_return nullptr;
    co_return co_await ResourceMgr::LoadResourceAsync<Material>("Assets/Sample/Harbour/Crate.material");
}

} // namespace Sample
