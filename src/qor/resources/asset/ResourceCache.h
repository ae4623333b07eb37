#pragma once

#include "qor/common/pools/KeyedObjectPool.h"
#include "qor/resources/ResourceMgr.h"

namespace Qor {

/// Parks loaded objects by path, so that the next load of that path neither loads nor clones.
///
///     ResourceCache arrows(16, "Arrows");
///     auto arrow = arrows.Load<SceneObject>(path);
///     if (!arrows.Unload(path, arrow))
///         Destroy(arrow);
///
/// Main thread only. Parked scene objects stay active, out of sight under a root that survives scene loads;
/// they and the root stay until `Destroy`. A load that outlasts the cache still reaches its callback.
class ResourceCache {
public:
    static constexpr float OffsetPos = -100.0f;

    /// Parks up to `capacity` + 1 objects for each path.
    explicit ResourceCache(int capacity, const std::string& cacheName = {});
    virtual ~ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    /// A new scene object is its own owner. For anything else the caller holds the load's reference.
    template <class T>
    Engine::Handle<T> Load(const std::string& path) {
        if (const auto parked = Unpark(path).As<T>())
            return parked;
        const Engine::Handle<T> object = ResourceMgr::LoadResource<T>(path);
        OnCreateObject(object);
        BindToItself(object, path);
        return object;
    }

    /// A parked object arrives a moment later, through `TimerManager`.
    template <class T>
    void LoadAsync(const std::string& path, ResourceMgr::Callback<T> onOver) {
        if (!onOver)
            onOver = [](const Engine::Handle<T>&) {};
        if (const auto parked = Unpark(path).As<T>())
            return CallSoon([onOver, parked] { onOver(parked); });

        const auto deliver = [cache = std::weak_ptr(m_Self), path, onOver](const Engine::Handle<T>& object) {
            if (const auto self = cache.lock())
                (*self)->OnCreateObject(object);
            BindToItself(object, path);
            onOver(object);
        };
        ResourceMgr::LoadResourceAsync<T>(path, deliver);
    }

    /// False when the object was not parked, and so is still the caller's.
    bool Unload(const std::string& path, const Engine::Handle<Engine::Object>& obj);

    /// Destroys the parked objects.
    void Clear();
    /// Destroys the root too.
    void Destroy();

protected:
    /// Prepares a newly loaded object; null when the load failed.
    virtual void OnCreateObject(const Engine::Handle<Engine::Object>&) {}
    /// Resets an object that has just been parked.
    virtual void OnReleaseObject(const Engine::Handle<Engine::Object>&) {}

private:
    Engine::Handle<Engine::Object> Unpark(const std::string& path);
    static void BindToItself(const Engine::Handle<Engine::Object>& object, const std::string& path);
    static void CallSoon(std::function<void()> callback);

    Engine::Handle<Engine::SceneObject> m_Root;
    ObjectPool m_Pool;
    const std::shared_ptr<ResourceCache*> m_Self = std::make_shared<ResourceCache*>(this); // Loads watch it.
};

} // namespace Qor
