/*
 * Drives resource upkeep once a frame: it raises the hook, updates `ResourceMgr`, then sweeps if
 * one is due. A sweep needs both the modified flag and a full timer. It drops unheld handles
 * first; only when no load is running do the remaining handles mark what they need, after which
 * the bundles are swept and the flag is cleared. Marking must come before the bundle sweep, which
 * relies on it.
 */
#include "qor/resources/asset/AssetMgrProxy.h"

#include "base/Immortal.h"
#include "engine/core/Clock.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/asset/AssetCollectUtility.h"
#include "qor/resources/bundle/BundleManager.h"

namespace Qor::ResourceManagement {
namespace {

Base::Event<>& GetHook() {
    static Base::Immortal<Base::Event<>> hook;
    return *hook;
}

} // namespace

Base::Event<>& AssetMgrProxy::OnUpdate = GetHook();

void AssetMgrProxy::UpdateImmediate() {
    // A full timer and a set flag take the sweep past both of its early returns. A running load
    // still holds back the bundle part.
    m_MarkSweepTimer = MarkSweepInterval;
    AssetCollectUtility::SetAssetModified(true);
    OnUpdate.Raise();
    ResourceMgr::UpdateImmediate();
    SweepIfDue();
}

void AssetMgrProxy::Update() {
    OnUpdate.Raise();
    ResourceMgr::Update();
    SweepIfDue();
}

void AssetMgrProxy::OnDestroy() {
    AssetManager::DeInitialize();
}

void AssetMgrProxy::SweepIfDue() {
    if (SweepAssets()) {
        GCMark();
        GCSweep();
    }
}

bool AssetMgrProxy::SweepAssets() {
    if (!AssetCollectUtility::AssetModified())
        return false;
    // Time counts only while the flag is set. At 0.5 s a frame, the fourth frame reaches 2.0 and
    // sweeps.
    m_MarkSweepTimer += Engine::Clock::DeltaTime();
    if (m_MarkSweepTimer < MarkSweepInterval)
        return false;
    m_MarkSweepTimer = 0;

    // A copy, because asking a handle advances its load, which may log or load further assets.
    AssetManager::Table& table = AssetManager::AllAssets();
    // Moving the list out leaves the member empty, so a nested sweep would fill its own list and
    // not change the one being walked.
    auto assets = std::move(m_SpareList);
    for (const auto& [path, asset] : table)
        assets.push_back(asset);

    bool isLoading = false;
    for (const std::shared_ptr<Asset>& asset : assets) {
        if (!asset->isDone()) {
            isLoading = true;
        } else if (asset->references() <= 0 && !asset->disposed()) {
            table.Remove(asset->assetPath());
            asset->Dispose();
        }
    }
    assets.clear();
    m_SpareList = std::move(assets);
    // While something loads, the flag stays set and the timer is back at zero, so the next try
    // comes one interval later.
    return !isLoading;
}

void AssetMgrProxy::GCMark() {
    for (const auto& [path, asset] : AssetManager::AllAssets())
        asset->GCMark();
}

void AssetMgrProxy::GCSweep() {
    BundleManager::Sweep();
    AssetCollectUtility::SetAssetModified(false);
}

} // namespace Qor::ResourceManagement
