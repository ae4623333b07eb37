#pragma once

#include "base/Event.h"
#include "base/collections/OrderedMap.h"
#include "base/reflection/Type.h"
#include "qor/resources/asset/Asset.h"
#include "qor/resources/asset/IAssetMgrImpl.h"

namespace Qor::ResourceManagement {

/// The table of live assets: one counted handle for each asset path, whatever the spelling or the address it
/// was asked for by. Games go through `ResourceMgr`, which adds types, instances and owners.
///
/// Main thread only, except for adding and removing handlers of `ManifestPulled`.
class AssetManager {
public:
    using Table = Base::OrderedMap<std::string, std::shared_ptr<Asset>>;
    using AssetCallback = std::function<void(const std::shared_ptr<Asset>&)>;
    using LoadHook = std::function<void(const std::string& path, const Base::Type& type, bool async,
                                        int locallyAvailable)>;
    using LoadedHook = std::function<void(const std::string& assetPath)>;
    using UpdateTypes = IAssetMgrImpl::UpdateTypes;
    using ProgressCallback = IAssetMgrImpl::ProgressCallback;
    using FinishCallback = IAssetMgrImpl::FinishCallback;
    using ErrorCallback = IAssetMgrImpl::ErrorCallback;

    /// Starts the collector and reads the catalogues. May be repeated.
    static Engine::Task<> Initialize();
    /// Forgets every handle without disposing it.
    static void DeInitialize();

    /// The asset server's address: the one that was set, even if empty, else the one in the settings.
    static std::optional<std::string> AssetRootPath();
    static void SetAssetRootPath(std::optional<std::string> value);

    static Engine::Task<> UsePackageManifest();
    static Engine::Task<> PullManifest(UpdateTypes updateTypes);
    static Base::Event<const UpdateTypes&>& ManifestPulled();
    static std::int64_t GetChangedSize();

    /// Downloads what changed in the sources that update at the logo screen; needs `BundleSourceMgr::Remote`.
    /// The device moves on to the new version only when all of it has arrived.
    static Engine::Task<> UpdateChanges(ProgressCallback onDownloading, FinishCallback onFinished,
                                        ErrorCallback error);
    static Engine::Task<> OnPreUpdateChanges();
    static Engine::Task<> OnPostUpdateChanges();

    /// Takes one reference and gives the handle, loaded or not; the first request's type decides what it
    /// holds. `onLoaded` runs within this call unless the load is asynchronous and unfinished.
    static std::shared_ptr<Asset> LoadAsset(const std::string& path, const Base::Type& type,
                                            AssetCallback onLoaded, bool asyncMode, bool returnOnCacheHit);
    template <class T>
    static std::shared_ptr<Asset> LoadAsset(const std::string& path, AssetCallback onLoaded, bool asyncMode,
                                            bool returnOnCacheHit) {
        return LoadAsset(path, Base::TypeOf<T>(), std::move(onLoaded), asyncMode, returnOnCacheHit);
    }

    /// Called before a new handle is made, with the path as it was requested.
    static LoadHook& GenericLoad();
    /// Called whenever a request completes.
    static LoadedHook& GenericOnLoaded();

    /// Null when the asset has no handle. Takes no reference.
    static std::shared_ptr<Asset> FindAsset(const std::string& assetName);
    static bool Exists(const std::string& path, bool localExist);

    static void Unload(const std::shared_ptr<Asset>& asset);
    static void Unload(const std::string& assetName);

    /// These two dispose handles whoever still holds them.
    static void UnloadAll();
    static void RemoveBundleAssets(const std::string& bundleName);

    /// Takes one reference, which `UnloadSceneAsync` gives back. Fails for a path that no bundle holds.
    static Engine::Task<> LoadSceneAsync(std::string path, Engine::SceneLoadMode mode);
    static Engine::Task<> UnloadSceneAsync(std::string scenePath);
    static void UnloadScene(std::string scenePath);

    /// Runs the collector now.
    static void Collect();

    /// Points the materials of the active objects in `go` at the running engine's shaders of the same names.
    static void FixShader(const Engine::Handle<Engine::SceneObject>& go);

    static int AssetCount();
    /// Handles that nobody holds and that the collector has not yet swept.
    static int UnusedAssetCount();
    /// Keys ignore case.
    static Table& AllAssets();
};

} // namespace Qor::ResourceManagement
