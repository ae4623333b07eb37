/*
 * Loads, finds and unloads assets through one table of handles keyed by resolved path. A request
 * reuses the handle under its key or has the back end make one, starts it, and reports completion
 * to the caller's callback and then to the global hook. `Unload` passes the request to the handle
 * and leaves it in the table, whereas `UnloadAll` and `RemoveBundleAssets` take handles out and
 * dispose of them. A content update pulls the remote manifest, downloads, and commits unless a
 * failure was reported. The table, hooks and back end are shared by all of this through one
 * `State`.
 */
#include "qor/resources/AssetManager.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Waits.h"
#include "engine/graphics/MeshRenderer.h"
#include "qor/resources/PathManager.h"
#include "qor/resources/asset/AssetMgrImpl_AB.h"
#include "qor/resources/asset/AssetMgrProxy.h"
#include "qor/resources/asset/ScenePackageAssetAsync.h"
#include "qor/resources/asset/SpriteAtlasLoader.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/settings/ResourceSettings.h"

#include <set>

using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

struct State {
    Base::Event<const AssetManager::UpdateTypes&> manifestPulled;
    AssetManager::LoadHook genericLoad;
    AssetManager::LoadedHook genericOnLoaded;
    std::unique_ptr<IAssetMgrImpl> backEnd = std::make_unique<AssetMgrImpl_AB>();
    std::optional<std::string> assetRootPath;
    Handle<AssetMgrProxy> proxy;
    // Keys that differ only in case, such as `UI/Main` and `ui/main`, share one handle.
    AssetManager::Table assets{Base::KeyComparison::IgnoreCase};
    std::set<std::string> unloadingScenes;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

IAssetMgrImpl& BackEnd() {
    return *GetState().backEnd;
}

AssetMgrProxy& CreateProxyIfNeeded() {
    Handle<AssetMgrProxy>& proxy = GetState().proxy;
    if (!proxy) {
        const auto host = SceneObject::Create("Assets");
        // Without this, a change of scene would take the proxy away with its host.
        host->KeepAcrossScenes();
        proxy = host->AddComponent<AssetMgrProxy>();
    }
    return *proxy;
}

std::shared_ptr<Asset> Find(const std::string& key) {
    const auto* asset = GetState().assets.Find(key);
    return asset ? *asset : nullptr;
}

// Initialised before it is entered, so a handle whose `Initialize` throws never gets into the
// table.
std::shared_ptr<Asset> Enter(std::shared_ptr<Asset> asset) {
    asset->Initialize();
    GetState().assets.Set(asset->assetPath(), asset);
    return asset;
}

// Taken out before it is disposed of, so nothing that `Dispose` sets off can find it in the table.
void Drop(const std::string& key) {
    if (const auto asset = GetState().assets.Take(key))
        (*asset)->Dispose();
}

// Asks the table, then the hook, then the back end. A hit ignores `type` and `async`: the handle
// stays as it was first requested.
std::shared_ptr<Asset> FindOrCreate(const std::string& path, const Base::Type& type, bool async) {
    const std::string key = BundleManager::GetAssetPath(path);
    if (auto asset = Find(key)) {
        asset->ReloadIfDestroyed();
        return asset;
    }
    // A copy, so the hook may replace itself while it runs.
    if (const auto hook = GetState().genericLoad) {
        hook(path, type, async, BackEnd().Exists(path, true) ? 1 : 0);
        // The hook returns nothing to us; it answers by having entered an asset under this key. If
        // it has not, the back end makes one.
        if (auto loadedByHook = Find(key))
            return loadedByHook;
    }
    return Enter(BackEnd().CreateAsset(key, type, async));
}

std::shared_ptr<Asset> FindOrCreateScene(const std::string& path, SceneLoadMode mode) {
    const std::string key = BundleManager::GetAssetPath(path);
    const auto found = Find(key);
    if (const auto scene = std::dynamic_pointer_cast<ScenePackageAssetAsync>(found)) {
        // Done but no longer open means the scene was loaded and has since been closed, so it must
        // load anew. One that is still loading or still open is shared as it is.
        if (scene->isDone() && !Scene::FindByPath(key))
            scene->LoadAgain(mode);
        return scene;
    }

    auto scene = Enter(BackEnd().CreateSceneAsset(path, mode));
    // A request for the path as an object has left a handle that can load no scene. Its references move over,
    // and so do the releases of the owners that still hold it.
    if (found)
        found->HandOver(scene);
    return scene;
}

void AnnounceLoaded(const std::shared_ptr<Asset>& asset, const AssetManager::AssetCallback& onLoaded) {
    if (onLoaded)
        onLoaded(asset);
    if (const auto hook = GetState().genericOnLoaded)
        hook(asset->assetPath());
}

// Takes both arguments by value because the task can outlive the call that started it, and
// references would then dangle.
Task<> WaitForAssetLoaded(std::shared_ptr<Asset> asset, AssetManager::AssetCallback onLoaded) {
    co_await WaitFor(asset);
    AnnounceLoaded(asset, onLoaded);
}

} // namespace

Task<> AssetManager::Initialize() {
    CreateProxyIfNeeded();
    PathManager::Initialize();
    SpriteAtlasLoader::Init();
    co_await BackEnd().Initialize();
}

// Lets go of the table's pointers without disposing of the handles, unlike `UnloadAll`; those held
// elsewhere live on.
void AssetManager::DeInitialize() {
    AllAssets().Clear();
}

// An override wins even when it is an empty string; setting it to no value brings the settings'
// path back.
std::optional<std::string> AssetManager::AssetRootPath() {
    const auto& root = GetState().assetRootPath;
    return root ? root : ResourceSettings::Instance()->assetRootPath;
}

void AssetManager::SetAssetRootPath(std::optional<std::string> value) {
    GetState().assetRootPath = std::move(value);
}

Task<> AssetManager::UsePackageManifest() {
    return BackEnd().UsePackageManifest();
}

Task<> AssetManager::PullManifest(UpdateTypes updateTypes) {
    co_await BackEnd().PullManifest(updateTypes);
    // Reached only when the pull has succeeded, so listeners are not told of one that threw.
    ManifestPulled().Raise(updateTypes);
}

Base::Event<const AssetManager::UpdateTypes&>& AssetManager::ManifestPulled() {
    return GetState().manifestPulled;
}

std::int64_t AssetManager::GetChangedSize() {
    return BackEnd().GetChangedSize();
}

Task<> AssetManager::UpdateChanges(ProgressCallback onDownloading, FinishCallback onFinished,
                                   ErrorCallback error) {
    co_await OnPreUpdateChanges();
    // With nothing to download there is no verdict, and nothing has failed.
    bool upgraded = true;
    // Captures locals by reference, which holds because they stay in this coroutine's frame until
    // the awaited update ends. `onFinished` hears the verdict before the commit below.
    const auto noteVerdict = [&](bool succeeded) {
        upgraded = succeeded;
        if (onFinished)
            onFinished(succeeded);
    };
    co_await BackEnd().UpdateChanges(std::move(onDownloading), noteVerdict, std::move(error));
    if (upgraded)
        co_await OnPostUpdateChanges();
}

// Awaited in full before the download starts, so an error in the pull stops the update there.
Task<> AssetManager::OnPreUpdateChanges() {
    const auto remote = BundleSourceMgr::RequireRemote();
    co_await remote->PullManifest(UpdateType::UpdateInLogo);
    BundleManager::UnloadChangedBundles();
}

Task<> AssetManager::OnPostUpdateChanges() {
    co_await BundleSourceMgr::CommitUpdate();
}

std::shared_ptr<Asset> AssetManager::LoadAsset(const std::string& path, const Base::Type& type,
                                               AssetCallback onLoaded, bool asyncMode,
                                               bool returnOnCacheHit) {
    std::shared_ptr<Asset> asset = FindOrCreate(path, type, asyncMode);
    asset->Load();
    // With `asyncMode` and `returnOnCacheHit`, a finished asset is announced before the return.
    // Without `returnOnCacheHit`, even a finished one goes through the waiting task.
    if (asyncMode && !(returnOnCacheHit && asset->isDone())) {
        WaitForAssetLoaded(asset, std::move(onLoaded)).Forget();
    } else {
        // Has nothing to wait for on a cache hit, but a synchronous request for an asset that is
        // still loading blocks here.
        asset->WaitForComplete();
        AnnounceLoaded(asset, onLoaded);
    }
    return asset;
}

AssetManager::LoadHook& AssetManager::GenericLoad() {
    return GetState().genericLoad;
}

AssetManager::LoadedHook& AssetManager::GenericOnLoaded() {
    return GetState().genericOnLoaded;
}

std::shared_ptr<Asset> AssetManager::FindAsset(const std::string& assetName) {
    const std::string key = BundleManager::GetAssetPath(assetName);
    return key.empty() ? nullptr : Find(key);
}

bool AssetManager::Exists(const std::string& path, bool localExist) {
    return BackEnd().Exists(path, localExist);
}

void AssetManager::Unload(const std::shared_ptr<Asset>& asset) {
    Base::Require(asset, "The asset").Unload();
}

// A name with no handle is ignored, whereas the overload above refuses a null asset.
void AssetManager::Unload(const std::string& assetName) {
    if (const auto asset = Find(BundleManager::GetAssetPath(assetName)))
        asset->Unload();
}

void AssetManager::UnloadAll() {
    // Walks the keys and not the table itself, because `Drop` removes entries. References still
    // held do not spare an asset.
    for (const std::string& key : AllAssets().Keys())
        Drop(key);
}

void AssetManager::RemoveBundleAssets(const std::string& bundleName) {
    for (const std::string& key : AllAssets().Keys()) {
        // Assets for which no bundle is recorded are passed over.
        if (const auto record = BundleManager::GetBundleName(key); record && record->bundleName == bundleName)
            Drop(key);
    }
}

Task<> AssetManager::LoadSceneAsync(std::string path, SceneLoadMode mode) {
    // While the old scene is closing, `FindOrCreateScene` could still find it open and skip
    // loading it again, so the load waits for the unload to end.
    while (GetState().unloadingScenes.contains(path))
        co_await Yield();
    const std::shared_ptr<Asset> scene = FindOrCreateScene(path, mode);
    scene->Load();
    co_await WaitFor(scene);
}

Task<> AssetManager::UnloadSceneAsync(std::string scenePath) {
    const std::shared_ptr<Scene> scene = Scene::FindByPath(BundleManager::GetAssetPath(scenePath));
    if (!scene) {
        // With no open scene there may still be a handle to release, as after a scene was closed
        // by other means.
        Unload(scenePath);
        co_return;
    }
    {
        GetState().unloadingScenes.insert(scenePath);
        // Clears the mark even when the unload throws; otherwise each later load of this path
        // would wait forever.
        const Base::ScopeExit unloaded([&] { GetState().unloadingScenes.erase(scenePath); });
        if (const auto operation = SceneLoader::UnloadAsync(scene))
            co_await WaitFor(operation);
    }
    // The handle is released first, so that the immediate proxy update and the sweep of unused
    // assets can take account of it.
    Unload(scenePath);
    Collect();
    UnloadUnusedAssets();
}

void AssetManager::UnloadScene(std::string scenePath) {
    UnloadSceneAsync(std::move(scenePath)).Forget();
}

void AssetManager::Collect() {
    CreateProxyIfNeeded().UpdateImmediate();
}

void AssetManager::FixShader(const Handle<SceneObject>& go) {
    if (!go)
        return;
    for (const auto& renderer : go->GetComponentsInSubtree<MeshRenderer>(Search::ActiveOnly)) {
        for (const Handle<Material>& material : renderer->materials) {
            if (!material || !material->GetShader())
                continue;
            // Swaps in the shader that the running program finds under the same name. If it finds
            // none, the material keeps the one it came with.
            if (const Handle<Shader> running = Shader::Find(material->GetShader()->Name()))
                material->SetShader(running);
        }
    }
}

int AssetManager::AssetCount() {
    return static_cast<int>(AllAssets().size());
}

int AssetManager::UnusedAssetCount() {
    const auto isUnused = [](const auto& entry) { return entry.second->references() <= 0; };
    return static_cast<int>(std::ranges::count_if(AllAssets(), isUnused));
}

AssetManager::Table& AssetManager::AllAssets() {
    return GetState().assets;
}

} // namespace Qor::ResourceManagement
