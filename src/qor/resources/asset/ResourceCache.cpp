/*
 * Moves objects between their users and a pool keyed by path, with parked scene objects gathered
 * under one distant root.
 */
#include "qor/resources/asset/ResourceCache.h"

#include "qor/common/scheduling/TimerManager.h"

using namespace Engine;

namespace Qor {

ResourceCache::ResourceCache(int capacity, const std::string& cacheName)
    : m_Root(SceneObject::Create(cacheName.empty() ? "ResourceCache" : cacheName)), m_Pool(capacity) {
    m_Root->GetTransform().SetPosition(Vec3(OffsetPos));
    m_Root->KeepAcrossScenes();
}

bool ResourceCache::Unload(const std::string& path, const Handle<Object>& obj) {
    // A refused object is left untouched: its parent stays and `OnReleaseObject` does not run.
    if (!m_Pool.Add(path, obj))
        return false;
    if (const auto object = obj.As<SceneObject>())
        object->SetParent(m_Root, Keep::LocalPose);
    OnReleaseObject(obj);
    return true;
}

void ResourceCache::Clear() {
    m_Pool.Clear([](const std::any& parked) { Engine::Destroy(std::any_cast<Handle<Object>>(parked)); });
}

void ResourceCache::Destroy() {
    // Parked objects that are not scene objects do not hang under the root, so destroying the root
    // alone would miss them.
    Clear();
    Engine::Destroy(m_Root);
}

Handle<Object> ResourceCache::Unpark(const std::string& path) {
    const std::any parked = m_Pool.Get(path);
    // The cast has to name exactly the type that was stored, or `any_cast` throws.
    return parked.has_value() ? std::any_cast<Handle<Object>>(parked) : nullptr;
}

void ResourceCache::BindToItself(const Handle<Object>& object, const std::string& path) {
    ResourceMgr::BindAsset(object.As<SceneObject>(), path);
}

void ResourceCache::CallSoon(std::function<void()> callback) {
    TimerManager::CountDown(0.01, std::move(callback));
}

} // namespace Qor
