#pragma once

#include "base/reflection/Value.h"
#include "engine/assets/AssetBundle.h"

namespace Qor::ResourceManagement {

class DependencyWalk;

/// The handle of one bundle, which `BundleManager` makes and keeps. This kind downloads it into the bundle
/// cache and blocks until it is open; BundleKinds.h has the others. Main thread only.
///
/// The reference count is only bookkeeping: a handle lives while the collector finds it marked.
class Bundle {
public:
    explicit Bundle(std::string bundleName);
    virtual ~Bundle() = default;
    Bundle(const Bundle&) = delete;

    /// The error line for an asset that an open bundle did not give.
    static void LogMissingAsset(const std::string& assetName);

    const std::string& name() const { return m_Name; }
    /// The version that the catalogue named when the handle was made.
    const std::string& hash() const { return m_Hash; }
    std::int32_t references() const { return m_References; }
    bool markAlive = false;

    /// A handle with an error is done and has no bundle.
    virtual const std::optional<std::string>& error() const { return m_Error; }
    virtual bool isDone() { return true; }
    virtual float progress() { return 1; }
    virtual Engine::Handle<Engine::AssetBundle> assetBundle() { return _assetBundle; }

    /// Starts loading this bundle and its dependencies. Called once, by the manager.
    virtual void Initialize() { Download(" LoadFromFile failed"); }
    virtual void WaitForComplete() {}

    void Load() { ++m_References; }
    void Unload();

    /// Marks this handle, and those of all that it depends on.
    void GCMark();

    /// Null while loading, after an error, and for a bundle of scenes.
    Engine::Handle<Engine::Object> LoadAsset(const std::string& assetName, const Base::Type& assetType);
    std::shared_ptr<Engine::AssetRequest> LoadAssetAsync(const std::string& assetName,
                                                         const Base::Type& assetType);

    /// Logs nothing when the asset is not there.
    template <class T>
    Engine::Handle<T> LoadAsset(const std::string& assetName) {
        const auto bundle = error() ? nullptr : assetBundle();
        return bundle ? bundle->LoadAsset(assetName, Base::TypeOf<T>()).template As<T>() : nullptr;
    }

    void Dispose(bool unloadAllLoadedObjects);
    void DisposeSelf(bool unloadAllLoadedObjects);

protected:
    virtual void set_error(std::string text) { m_Error = std::move(text); }
    virtual void OnDispose(bool unloadAllLoadedObjects) { DisposeSelf(unloadAllLoadedObjects); }

    /// The bundle that this handle's own load has opened, whatever became of its dependencies.
    virtual Engine::Handle<Engine::AssetBundle> Opened() { return _assetBundle; }

    /// Blocks. On failure the error is the name and `failure`.
    void Download(std::string_view failure);

    /// The last step of every `Initialize`, taken whether or not the handle's own load failed: loads, in
    /// order, the dependencies that the current root request has not reached yet. Through the manager, the
    /// step runs once `Initialize` has returned.
    void LoadDependencies(bool async);

    const std::vector<std::string> dependencyNames;
    std::vector<std::shared_ptr<Bundle>> dependencies; ///< Those that this handle was the first to reach.
    Engine::Handle<Engine::AssetBundle> _assetBundle;

private:
    friend class DependencyWalk; // The manager's loading, which fills `dependencies`.

    Engine::Handle<Engine::AssetBundle> BundleOfAssets();

    const std::string m_Name;
    const std::string m_Hash;
    std::optional<std::string> m_Error;
    std::int32_t m_References = 0;
};

} // namespace Qor::ResourceManagement
