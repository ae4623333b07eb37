// The facade's typed loads, scene objects and scenes.
#include "base/reflection/Type.h"
#include "engine/core/Waits.h"
#include "engine/scene/ObjectTemplate.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/asset/InstantiateMgr.h"

using namespace Engine;
using Base::TypeOf;
using Qor::ResourceManagement::Asset;

namespace Qor {
namespace {

/// A template passes for its root, and a sprite for its texture.
Handle<Object> ViewAs(const Handle<Object>& object, const Base::Type& type) {
    // Asset::asset() stays null after a failed load, so a failure passes through here as null.
    if (!object)
        return nullptr;
    // The type test runs on the template's root, not on the template. A request for SceneObject
    // that was answered with a stored ObjectTemplate therefore gets the root, while a template
    // whose root does not fit falls through to the next test.
    if (const auto model = object.As<ObjectTemplate>(); model && model->Root()->IsA(type))
        return model->Root();
    if (object->IsA(type))
        return object;
    // Only a request for exactly Texture gets here with a result. StoredType in the package
    // backend may have taken a Sprite out of the bundle for such a request, and this turns it back
    // into what was asked for.
    if (const auto sprite = object.As<Sprite>(); sprite && &type == &TypeOf<Texture>())
        return sprite->GetTexture();
    return nullptr;
}

void LogEmptyPath(const std::string& typeName) {
    D::Error("Failed to load {0}, empty asset path", typeName);
}

// Both arguments are taken by value, so they live in the coroutine's frame while it is suspended.
// If the work throws, the callback is not called.
Task<> CallAfter(Task<> work, std::function<void()> callback) {
    co_await work;
    if (callback)
        callback();
}

} // namespace

Handle<Object> ResourceMgr::LoadResource(const std::string& path, const Base::Type& type) {
    if (path.empty()) {
        D::Error("Failed to load T, empty path");
        return nullptr;
    }
    return Take(*AssetManager::LoadAsset(path, type, nullptr, false, true), type);
}

Handle<Object> ResourceMgr::Load(const AssetOwner& owner, const std::string& path, const Base::Type& type) {
    Handle<Object> object = LoadResource(path, type);
    // Bound after the load, because BindAsset looks the path up among the handles that exist. The
    // binding goes by path, so it does not depend on whether the object had the requested type.
    BindAsset(owner, path);
    return object;
}

// Turns a loaded handle into what a caller may keep. Scene objects are cloned, so that changes to
// the result do not reach the shared root; objects of other types are handed out as they are,
// shared by everyone who loaded them.
Handle<Object> ResourceMgr::Take(const Asset& asset, const Base::Type& type) {
    Handle<Object> object = ViewAs(asset.asset(), type);
    if (const auto model = object.As<SceneObject>())
        return Clone(model);
    return object;
}

std::shared_ptr<Asset> ResourceMgr::Request(const std::string& path, const Base::Type& type) {
    // An empty path gives a null handle, which StartLoad, AwaitLoad and AssetLoadRequest each test
    // for before they wait.
    if (path.empty()) {
        LogEmptyPath(type.FullName());
        return nullptr;
    }
    return AssetManager::LoadAsset(path, type, nullptr, true, false);
}

std::shared_ptr<Asset> ResourceMgr::StartLoad(const std::string& path, const Base::Type& type,
                                              Callback<Object> onOver, bool framing) {
    std::shared_ptr<Asset> asset = Request(path, type);
    // Delivery runs detached while the handle goes back to the caller at once. The coroutine keeps
    // only a pointer to the type, so the type object must outlive the load.
    if (asset)
        Deliver(asset, &type, std::move(onOver), framing).Forget();
    return asset;
}

// The path is a copy and the type a pointer, because a coroutine that kept references to its
// caller's temporaries could find them gone after a suspension.
Task<Handle<Object>> ResourceMgr::AwaitLoad(std::string path, const Base::Type* type, bool framing) {
    const std::shared_ptr<Asset> asset = Request(path, *type);
    if (!asset)
        co_return nullptr;
    co_return co_await Deliver(asset, type, nullptr, framing);
}

Task<Handle<Object>> ResourceMgr::Deliver(std::shared_ptr<Asset> asset, const Base::Type* type,
                                          Callback<Object> onOver, bool framing) {
    co_await WaitFor(asset);
    const Handle<Object> object = ViewAs(asset->asset(), *type);
    // Scene objects go through InstantiateMgr, which also receives the callback and the framing
    // flag. Returning here keeps the callback from being called a second time below.
    if (const auto model = object.As<SceneObject>())
        co_return co_await InstantiateMgr::Instance().Add(model, std::move(onOver), framing);
    // Objects of other types reach the callback directly, and so does null when the load failed or
    // the type did not fit. Callbacks must be ready for null.
    if (onOver)
        onOver(object);
    co_return object;
}

Handle<SceneObject> ResourceMgr::LoadSceneObject(const std::string& assetPath) {
    // The clone becomes the owner of its own asset, so the reference is held for as long as the
    // clone lives.
    const auto instance = LoadResource<SceneObject>(assetPath);
    BindAsset(instance, assetPath);
    return instance;
}

std::shared_ptr<Asset> ResourceMgr::LoadSceneObjectAsync(const std::string& assetPath,
                                                         SceneObjectCallback onOver, bool framing) {
    if (assetPath.empty()) {
        LogEmptyPath(TypeOf<SceneObject>().Name());
        return nullptr;
    }
    // The path is captured by copy, as the callback can run long after this call has returned.
    // Binding comes before the caller's callback, so that the reference already has an owner if
    // the callback destroys the instance.
    const auto bindAndPassOn = [assetPath, onOver = std::move(onOver)](const Handle<SceneObject>& instance) {
        BindAsset(instance, assetPath);
        if (onOver)
            onOver(assetPath, instance);
    };
    return LoadResourceAsync<SceneObject>(assetPath, bindAndPassOn, framing);
}

Handle<Material> ResourceMgr::LoadMaterial(const std::string& assetPath) {
    return LoadResource<Material>(assetPath);
}

void ResourceMgr::Unload(const Handle<SceneObject>& obj) {
    // The object is switched off before it is destroyed. The overload with a delay leaves it
    // active until its time is up.
    if (obj)
        obj->SetActive(false);
    Destroy(obj);
}

void ResourceMgr::Unload(const Handle<SceneObject>& obj, float delayTime) {
    Destroy(obj, delayTime);
}

Task<> ResourceMgr::LoadSceneAsync(std::string path, SceneLoadMode mode) {
    return AssetManager::LoadSceneAsync(std::move(path), mode);
}

void ResourceMgr::LoadSceneAsync(std::string path, SceneLoadMode mode, std::function<void()> onComplete) {
    // The callback may be empty: CallAfter tests it after the load.
    CallAfter(LoadSceneAsync(std::move(path), mode), std::move(onComplete)).Forget();
}

Task<> ResourceMgr::UnloadSceneAsync(std::string path) {
    return AssetManager::UnloadSceneAsync(std::move(path));
}

void ResourceMgr::UnloadScene(std::string path) {
    AssetManager::UnloadScene(std::move(path));
}

} // namespace Qor
