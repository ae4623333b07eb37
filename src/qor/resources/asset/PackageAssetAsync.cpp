/*
 * Loads a bundle and then one object out of it, a step for each poll, with no callback of its own.
 * `isDone` and `WaitForComplete` both go through `Advance`, which reads the bundle request and
 * moves the state on. Starting, measuring and finishing the second stage are separate methods that
 * a subclass can replace. Until `Initialize` has run, `isDone` is false.
 */
#include "qor/resources/asset/PackageAssetAsync.h"

#include "qor/common/D.h"
#include "qor/resources/asset/MultipleSprite.h"
#include "qor/resources/bundle/BundleManager.h"

namespace Qor::ResourceManagement {

bool PackageAssetAsync::isDone() {
    return m_Initialized && Advance(false);
}

float PackageAssetAsync::progress() {
    if (!request || request->error() || m_LoadState == LoadState::Loaded)
        return 1;
    // The two stages count half each: with the bundle at 1 and the object at 0.5 this gives 0.75.
    // It reads 0 until the second stage starts, however far the bundle is.
    return m_LoadState == LoadState::Loading ? (ContentProgress() + request->progress()) * 0.5f : 0;
}

void PackageAssetAsync::Initialize() {
    set_disposed(false);
    m_Initialized = true;
    if (bundleName().empty()) {
        m_LoadState = LoadState::Loaded;
        D::Error("Empty bundle path for asset: " + assetPath());
        return;
    }
    request = BundleManager::LoadBundleAsync(bundleName(), true);
}

void PackageAssetAsync::WaitForComplete() {
    if (!m_Initialized)
        throw Base::InvalidOperationError("[WaitForComplete] Asset not initialized yet.");
    if (const auto bundle = request)
        bundle->WaitForComplete();
    // One step to start the second stage, and one to finish it.
    if (!Advance(true))
        Advance(true);
}

void PackageAssetAsync::OnDispose() {
    PackageAsset::OnDispose();
    // Back to the start, so that another `Initialize` can load again.
    m_LoadState = LoadState::NotLoading;
    m_ObjectRequest = nullptr;
}

bool PackageAssetAsync::Advance(bool now) {
    const std::shared_ptr<Bundle> bundle = request;
    if (!bundle || m_LoadState == LoadState::Loaded)
        return true;

    // Asked before the error, since this is when a bundle finds out that it has failed.
    const bool hasBundle = bundle->isDone();
    if (const auto& error = bundle->error(); error && !error->empty()) {
        m_LoadState = LoadState::Loaded;
        Engine::Log::Error("[BundleAssetAsync] " + *error);
    } else if (m_LoadState == LoadState::Loading) {
        if (FinishContent(now))
            m_LoadState = LoadState::Loaded;
    } else if (hasBundle) {
        // Starting takes a whole step, even when `now` is set.
        m_LoadState = StartContent() ? LoadState::Loading : LoadState::Loaded;
    }
    return m_LoadState == LoadState::Loaded;
}

bool PackageAssetAsync::StartContent() {
    m_ObjectRequest = request->LoadAssetAsync(assetPath(), Base::Require(assetType(), "The asset's type"));
    return m_ObjectRequest != nullptr;
}

float PackageAssetAsync::ContentProgress() const {
    return m_ObjectRequest->Progress();
}

bool PackageAssetAsync::FinishContent(bool now) {
    if (!now && !m_ObjectRequest->IsDone())
        return false;
    const auto finished = std::exchange(m_ObjectRequest, nullptr);
    // Set before the asset is, because the request is already gone: `progress`, called while the
    // state was still Loading, would go through a null pointer.
    m_LoadState = LoadState::Loaded;
    if (assetType() == &Base::TypeOf<MultipleSprite>())
        set_asset(MultipleSprite::Create(finished->AllAssets()));
    else
        set_asset(finished->Asset());
    if (!asset())
        Bundle::LogMissingAsset(assetPath());
    return true;
}

} // namespace Qor::ResourceManagement
