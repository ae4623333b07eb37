/*
 * Implements the start-up, settings and update part of ResourceMgr, mostly by forwarding to
 * AssetManager, BundleManager and the collector's proxy. Init reads the catalogues and then
 * installs LoadSettings as the loader for serialized settings. The root path and download events
 * live here, and their handlers are called from SetRootPath and TraceAssetDownload.
 */
#include "qor/resources/ResourceMgr.h"

#include "base/Immortal.h"
#include "qor/common/settings/SerializedUtils.h"
#include "qor/resources/asset/AssetMgrProxy.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"
#include "qor/resources/settings/ResourceSettings.h"

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace Qor {
namespace {

bool s_Initialized = false;

/// A settings asset is its own owner, so reloading it gives the old reference back.
Handle<DataAsset> LoadSettings(const std::string& path) {
    // Settings without a catalogue entry give null here, before a load could take a reference. An
    // empty path ends here too.
    if (!ResourceMgr::Exists(path))
        return nullptr;
    const auto settings = ResourceMgr::LoadResource<DataAsset>(path);
    ResourceMgr::BindAsset(settings, path);
    return settings;
}

} // namespace

Task<> ResourceMgr::Init() {
    // Cleared first, so Initialized reports false while a repeated Init is waiting, and stays
    // false if that wait ends in an exception.
    s_Initialized = false;
    co_await AssetManager::Initialize();
    // Installed only after the catalogues are read, because LoadSettings asks Exists before it
    // loads anything.
    Settings::SerializedUtils::SetSerializedLoader(&LoadSettings);
    s_Initialized = true;
}

bool ResourceMgr::Initialized() {
    return s_Initialized;
}

bool ResourceMgr::Exists(const std::string& assetPath, bool localExist) {
    return !assetPath.empty() && AssetManager::Exists(assetPath, localExist);
}

std::string ResourceMgr::UsingVariant() {
    return BundleManager::UsingVariant();
}

void ResourceMgr::SetUsingVariant(const std::string& variant) {
    BundleManager::SetUsingVariant(variant);
}

bool ResourceMgr::CaseSensitive() {
    return ResourceSettings::Instance()->assetPathCaseSensitive;
}

void ResourceMgr::SetRootPath(const std::string& value) {
    // Compares with an optional: when no address is known, even an empty value counts as a change
    // and raises the event. A value equal to the one from the settings returns here and is not
    // stored as an override.
    if (value == AssetManager::AssetRootPath())
        return;
    Log::Info("Set resource root path: " + value);
    AssetManager::SetAssetRootPath(value);
    // Raised after the new path is stored, so a handler that calls RootPath gets the new value.
    RootPathChanged().Raise(value);
}

Base::Event<const std::string&>& ResourceMgr::RootPathChanged() {
    static Base::Immortal<Base::Event<const std::string&>> event;
    return *event;
}

Base::Event<>& ResourceMgr::OnUpdate() {
    return AssetMgrProxy::OnUpdate;
}

void ResourceMgr::SetOnUpdate(std::function<void()> handler) {
    OnUpdate().Clear();
    OnUpdate().Add(std::move(handler));
}

void ResourceMgr::Refresh() {
    BundleManifestDownloader::Dispose();
}

Task<> ResourceMgr::PullManifest(AssetManager::UpdateTypes updateTypes) {
    // Hands back the AssetManager's own task, so the caller awaits that work directly.
    return AssetManager::PullManifest(std::move(updateTypes));
}

Task<> ResourceMgr::UpdateChanges(AssetManager::ProgressCallback onDownloading,
                                  AssetManager::FinishCallback onFinished,
                                  AssetManager::ErrorCallback error) {
    return AssetManager::UpdateChanges(std::move(onDownloading), std::move(onFinished), std::move(error));
}

Base::Event<const std::string&, float, std::uint64_t>& ResourceMgr::AssetDownloaded() {
    static Base::Immortal<Base::Event<const std::string&, float, std::uint64_t>> event;
    return *event;
}

void ResourceMgr::TraceAssetDownload(const std::string& url, float speed, std::uint64_t size) {
    AssetDownloaded().Raise(url, speed, size);
}

} // namespace Qor
