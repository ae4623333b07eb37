/*
 * Hands out web assets by URL and starts their routines on the manager component. A first request
 * makes the asset and runs Load; later ones reuse the entry through UpdateAsset, whatever the
 * earlier outcome. Initialize has to come first, because it creates the table and reads the cache
 * manifest.
 */
#include "qor/resources/webassets/WebAssetManager.h"

#include "base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "qor/resources/webassets/WebAssetsCaching.h"

using namespace Engine;

namespace Qor {

Handle<WebAssetManager> WebAssetManager::Instance() {
    static Base::Immortal<Handle<WebAssetManager>> instance;
    if (!*instance)
        *instance = FindActiveComponent<WebAssetManager>();
    if (!*instance) {
        const Handle<SceneObject> object = SceneObject::Create("WebAssets");
        object->KeepAcrossScenes();
        *instance = object->AddComponent<WebAssetManager>();
    }
    return *instance;
}

Routine WebAssetManager::Initialize() {
    m_Assets.emplace();
    co_yield WebAssetsCaching::Initialize();
}

void WebAssetManager::OnQuit() {
    WebAssetsCaching::SaveManifest();
}

std::shared_ptr<WebAsset>
WebAssetManager::StartLoad(const std::string& url, const std::string& version, WebAsset::Callback onLoaded,
                           const std::function<std::shared_ptr<WebAsset>()>& makeAsset) {
    auto& assets = Base::Require(m_Assets, "Before Initialize, the table of web assets");
    if (const auto known = assets.find(url); known != assets.end()) {
        // A copy, because a callback that loads another URL can rehash the table and invalidate
        // the iterator.
        std::shared_ptr<WebAsset> asset = known->second;
        StartRoutine(asset->UpdateAsset(version, std::move(onLoaded)));
        return asset;
    }
    std::shared_ptr<WebAsset> asset = assets[url] = makeAsset();
    // Load reads both fields, so they are set before it starts.
    asset->url = url;
    asset->version = version;
    StartRoutine(asset->Load(std::move(onLoaded)));
    return asset;
}

} // namespace Qor
