/*
 * Holds what the kinds of bundle handle share: counting, marking, loading assets, downloading and
 * disposal. A load opens the handle's own bundle first and then has the manager load the
 * dependencies, failed or not. Asset loads go through `BundleOfAssets`, which turns away handles
 * that cannot give one. Disposal closes the bundle before it releases the dependencies.
 */
#include "qor/resources/bundle/Bundle.h"

#include "base/ScopeExit.h"
#include "engine/core/Log.h"
#include "qor/resources/asset/MultipleSprite.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/bundle/WalkStack.h"
#include "qor/resources/download/WebRequest.h"
#include "qor/resources/download/WebRequestHandlerAssetBundle.h"

using namespace Engine;

namespace Qor::ResourceManagement {

// Members are initialised in the order of their declaration: `dependencyNames` reads the parameter
// before it is moved from, and `m_Hash` reads `m_Name` once it is set.
Bundle::Bundle(std::string bundleName)
    : dependencyNames(BundleManager::GetBundleDependencies(bundleName)),
      m_Name(std::move(bundleName)),
      m_Hash(BundleManager::GetBundleHash(m_Name)) {}

void Bundle::LogMissingAsset(const std::string& assetName) {
    Engine::Log::Error("从AssetBundle加载资源失败: \"" + assetName +
                       "\", 请检查大小写与资源路径是否完全匹配");
}

void Bundle::Unload() {
    // Closes nothing, even at 0. One call too many takes the count from 0 to -1 and is logged.
    if (--m_References < 0)
        Engine::Log::Error("[Bundle] Bundle '" + m_Name + "' ref count less than 0");
}

// Follows names through the manager, because `dependencies` lacks those that another handle
// reached first. Marks left from an earlier round would stop the walk early, so they must be
// cleared before a new one.
void Bundle::GCMark() {
    // A handle marked before is not entered again, which ends cycles; which order the rest are marked in
    // makes no difference to which are.
    markAlive = true;
    Detail::WalkStack<const Bundle*, 32> toEnter;
    toEnter->push_back(this);
    while (!toEnter->empty()) {
        const Bundle* bundle = toEnter->back();
        toEnter->pop_back();
        for (const std::string& dependencyName : bundle->dependencyNames)
            if (const auto dependency = BundleManager::FindBundle(dependencyName);
                dependency && !dependency->markAlive) {
                // Marked when pushed, not when popped, so a bundle that two others need goes on
                // the stack once.
                dependency->markAlive = true;
                toEnter->push_back(dependency.get());
            }
    }
}

Handle<Object> Bundle::LoadAsset(const std::string& assetName, const Base::Type& assetType) {
    const Handle<AssetBundle> bundle = BundleOfAssets();
    if (!bundle)
        return nullptr;
    Handle<Object> asset;
    if (&assetType == &Base::TypeOf<MultipleSprite>())
        asset = MultipleSprite::Create(bundle->LoadWithSubAssets(assetName));
    else
        asset = bundle->LoadAsset(assetName, assetType);
    if (!asset)
        LogMissingAsset(assetName);
    return asset;
}

std::shared_ptr<AssetRequest> Bundle::LoadAssetAsync(const std::string& assetName,
                                                     const Base::Type& assetType) {
    const Handle<AssetBundle> bundle = BundleOfAssets();
    if (!bundle)
        return nullptr;
    return &assetType == &Base::TypeOf<MultipleSprite>() ? bundle->LoadWithSubAssetsAsync(assetName)
                                                         : bundle->LoadAssetAsync(assetName, assetType);
}

void Bundle::Dispose(bool unloadAllLoadedObjects) {
    OnDispose(unloadAllLoadedObjects);
    // The list is emptied before the first `Unload`, so a second `Dispose` does not release the
    // same dependencies again.
    for (const auto& dependency : std::exchange(dependencies, {}))
        dependency->Unload();
}

void Bundle::DisposeSelf(bool unloadAllLoadedObjects) {
    // Asks `Opened` and not `_assetBundle`, since a polled kind may have opened a bundle that no
    // poll has stored yet.
    if (const Handle<AssetBundle> bundle = Opened())
        bundle->Unload(unloadAllLoadedObjects);
    _assetBundle = nullptr;
}

void Bundle::Download(std::string_view failure) {
    {
        // Runs as the inner block ends, even by an exception, so the error is in place before the
        // dependencies load. For a bundle "ui" and the default `Initialize` it reads "ui
        // LoadFromFile failed".
        const Base::ScopeExit noteFailure([&] {
            if (!_assetBundle)
                set_error(m_Name + std::string(failure));
        });
        const auto request = RequestBundle(m_Name, BundleManager::GetBundleHash(m_Name),
                                           BundleManager::GetCrc32(m_Name), true);
        request->SendWebRequest().WaitForComplete();
        _assetBundle = WebRequestHandlerAssetBundle::GetContent(request);
        request->Dispose();
    }
    LoadDependencies(false);
}

void Bundle::LoadDependencies(bool async) {
    BundleManager::LoadDependencies(*this, async);
}

Handle<AssetBundle> Bundle::BundleOfAssets() {
    const Handle<AssetBundle> bundle = error() ? nullptr : assetBundle();
    return bundle && !bundle->IsSceneBundle() ? bundle : nullptr;
}

} // namespace Qor::ResourceManagement
