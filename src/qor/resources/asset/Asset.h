#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Qor::ResourceManagement {

class Bundle;

/// The shared handle of one asset. Poll it, block on it, yield it from a routine or give it to `WaitFor`.
///
/// Main thread only. A pointer to the handle keeps nothing loaded: `references` does, and the collector
/// disposes the handle some time after that has fallen to zero.
class Asset : public Engine::Enumerator {
public:
    /// Empty once disposed.
    const std::string& assetPath() const { return m_AssetPath; }
    std::int32_t references() const { return m_References; }
    bool disposed() const { return m_Disposed; }

    /// Null until it has loaded, and when that failed.
    const Engine::Handle<Engine::Object>& asset() const { return m_Asset; }

    /// Whether disposing frees a text asset's bytes without waiting for its bundle to go.
    bool assetUnloadable() const { return m_AssetUnloadable; }
    void set_assetUnloadable(bool value) { m_AssetUnloadable = value; }

    bool Step() override { return !m_Disposed && !isDone(); }

    /// Asking advances an asynchronous load.
    virtual bool isDone() { return true; }
    virtual float progress() { return 1; }
    virtual void Initialize() {}
    virtual void WaitForComplete() {}

    void Load() { ++m_References; }
    /// Only counts. A count below zero is logged and kept.
    void Unload();

    /// Disposes the handle for `successor`, which takes over its references. Whoever still holds this one
    /// releases there from then on.
    void HandOver(const std::shared_ptr<Asset>& successor);

    /// Keeps the asset's bundles through the next sweep, if anyone holds the asset.
    void GCMark();
    void Dispose();

    /// Loads the object again if it had loaded and was destroyed since.
    void ReloadIfDestroyed();

    /// Whether it comes from a bundle that the catalogue has replaced since.
    bool IsOutdated() const;

protected:
    /// `bundleName` is empty when the catalogue has none, and `assetType` null for a scene.
    Asset(std::string assetPath, std::string bundleName, const Base::Type* assetType);

    const std::string& bundleName() const { return m_BundleName; }
    const Base::Type* assetType() const { return m_AssetType; }
    void set_disposed(bool value) { m_Disposed = value; }
    void set_asset(Engine::Handle<Engine::Object> value) { m_Asset = std::move(value); }

    virtual void OnDispose();

    /// Lets go of object and bundle and starts over. The count stays.
    void Reload();

    /// Holds one of the bundle's references from `Initialize` to `Dispose`.
    std::shared_ptr<Bundle> request;

private:
    std::string m_AssetPath;
    std::string m_BundleName;
    const Base::Type* m_AssetType;
    Engine::Handle<Engine::Object> m_Asset;
    std::int32_t m_References = 0;
    std::weak_ptr<Asset> m_Successor;
    bool m_Disposed = false;
    bool m_AssetUnloadable = false;
};

} // namespace Qor::ResourceManagement
