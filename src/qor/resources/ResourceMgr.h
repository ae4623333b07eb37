#pragma once

#include "base/Bytes.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "qor/common/text/TextAssetExStream.h"
#include "qor/resources/AssetManager.h"
#include "qor/resources/asset/AssetOwner.h"

namespace Engine {
class Image;
}

namespace Qor {

class WebAsset;

namespace ResourceManagement {

class AssetMgrProxy;

enum class AssetType : std::int32_t { LocalAsset, LocalBundle, RemoteBundle };

} // namespace ResourceManagement

/// The game's door to its content. Assets are named by path or by address.
///
///     co_await ResourceMgr::Init();
///     auto icon = ResourceMgr::Load<Texture>(this, "Assets/Res/Icon.png"); // Held while `this` lives.
///     auto hero = co_await ResourceMgr::LoadSceneObjectAsync("Hero");      // Held while `hero` lives.
///
/// Every load takes one reference on its asset, even if it fails. A load with an owner hands that reference
/// to the owner; after any other, give it back with `Unload(path)`. The collector frees what nobody holds.
/// Asking for a `SceneObject` gives a new instance of the template at that path.
///
/// Main thread only, except for adding and removing event handlers. A callback may run before the load call
/// returns, and after its owner has died.
class ResourceMgr {
public:
    template <class T>
    using Handle = Engine::Handle<T>;
    template <class T = void>
    using Task = Engine::Task<T>;
    template <class T>
    using Callback = std::function<void(Handle<T>)>;
    using Asset = ResourceManagement::Asset;
    using AssetManager = ResourceManagement::AssetManager;
    using TextStream = std::unique_ptr<Misc::TextAssetExStream>;
    using SceneObjectCallback = std::function<void(const std::string& path, Handle<Engine::SceneObject>)>;
    using SheetCallback = std::function<void(const std::string& spritePath, const std::string& subSpriteName,
                                             Handle<Engine::Sprite>)>;

    /// Seconds of frame time between two looks for owners that have died.
    static constexpr float UpdateInterval = 5.0f;

    // Start-up, state and updates

    /// Reads the catalogues. From then on, settings are looked for in the bundles first.
    static Task<> Init();
    static bool Initialized();

    /// Content always comes from bundles, whatever is set.
    static ResourceManagement::AssetType LoadType() { return ResourceManagement::AssetType::RemoteBundle; }
    static void SetLoadType(ResourceManagement::AssetType) {}

    /// Whether the catalogue lists the asset and, with `localExist`, it loads without a download.
    static bool Exists(const std::string& assetPath, bool localExist = false);

    static std::string UsingVariant();
    static void SetUsingVariant(const std::string& variant);
    static bool CaseSensitive();

    /// Where the asset server is.
    static std::string RootPath() { return AssetManager::AssetRootPath().value_or(""); }
    static void SetRootPath(const std::string& value);
    static Base::Event<const std::string&>& RootPathChanged();

    static int AssetCount() { return AssetManager::AssetCount(); }
    static int UnusedAssetCount() { return AssetManager::UnusedAssetCount(); }
    static const AssetManager::Table& AllAssets() { return AssetManager::AllAssets(); }

    static AssetManager::LoadHook GenericLoad() { return AssetManager::GenericLoad(); }
    static void SetGenericLoad(AssetManager::LoadHook hook) { AssetManager::GenericLoad() = std::move(hook); }
    static AssetManager::LoadedHook GenericOnLoaded() { return AssetManager::GenericOnLoaded(); }
    static void SetGenericOnLoaded(AssetManager::LoadedHook hook) {
        AssetManager::GenericOnLoaded() = std::move(hook);
    }

    /// Raised once a frame by the collector. Setting it drops every handler, streaming's too: prefer `Add`.
    static Base::Event<>& OnUpdate();
    static void SetOnUpdate(std::function<void()> handler);

    /// Forgets the catalogues that are cached in memory.
    static void Refresh();
    static void Collect() { AssetManager::Collect(); }

    static Task<> PullManifest(AssetManager::UpdateTypes updateTypes);
    static Base::Event<const AssetManager::UpdateTypes&>& ManifestPulled() {
        return AssetManager::ManifestPulled();
    }
    static Task<> UpdateChanges(AssetManager::ProgressCallback onDownloading,
                                AssetManager::FinishCallback onFinished, AssetManager::ErrorCallback error);

    /// A bundle has arrived. The speed is in kilobytes a second, the size in bytes.
    static Base::Event<const std::string& /*url*/, float /*speed*/, std::uint64_t /*size*/>&
    AssetDownloaded();
    static void TraceAssetDownload(const std::string& url, float speed, std::uint64_t size);

    // Typed loads. A failed load, or an asset of another type, gives null.

    template <class T>
    static Handle<T> LoadResource(const std::string& path) {
        return LoadResource(path, Base::TypeOf<T>()).template As<T>();
    }
    static Handle<Engine::Object> LoadResource(const std::string& path, const Base::Type& type);

    template <class T>
    static Handle<T> Load(const AssetOwner& owner, const std::string& path) {
        return Load(owner, path, Base::TypeOf<T>()).template As<T>();
    }
    static Handle<Engine::Object> Load(const AssetOwner& owner, const std::string& path,
                                       const Base::Type& type);

    /// An empty path gives no handle and no call. `framing` lets an instance wait for its turn in
    /// `InstantiateMgr`.
    template <class T>
    static std::shared_ptr<Asset> LoadResourceAsync(const std::string& path, Callback<T> onOver,
                                                    bool framing = true) {
        return StartLoad(path, Base::TypeOf<T>(), Untyped<T>(std::move(onOver)), framing);
    }

    /// `Flag` keeps a lambda without captures from passing for a bool.
    template <class T, std::same_as<bool> Flag = bool>
    static Task<Handle<T>> LoadResourceAsync(std::string path, Flag framing = true) {
        co_return (co_await AwaitLoad(std::move(path), &Base::TypeOf<T>(), framing)).template As<T>();
    }

    /// The owner holds the reference from this call on.
    template <class T>
    static std::shared_ptr<Asset> LoadAsync(const AssetOwner& owner, const std::string& path,
                                            Callback<T> onOver) {
        std::shared_ptr<Asset> asset = LoadResourceAsync<T>(path, std::move(onOver));
        BindAsset(owner, asset);
        return asset;
    }

    /// The bare handle: nothing is cast, bound or instantiated.
    template <class T>
    static std::shared_ptr<Asset> LoadAsset(const std::string& path, AssetManager::AssetCallback onLoaded,
                                            bool asyncMode = true, bool returnOnCacheHit = false) {
        return AssetManager::LoadAsset<T>(path, std::move(onLoaded), asyncMode, returnOnCacheHit);
    }

    /// These three make the instance its own owner.
    static Handle<Engine::SceneObject> LoadSceneObject(const std::string& assetPath);
    static std::shared_ptr<Asset> LoadSceneObjectAsync(const std::string& assetPath,
                                                       SceneObjectCallback onOver, bool framing = true);
    template <std::same_as<bool> Flag = bool>
    static Task<Handle<Engine::SceneObject>> LoadSceneObjectAsync(std::string assetPath,
                                                                  Flag framing = true) {
        const auto instance = co_await LoadResourceAsync<Engine::SceneObject>(assetPath, framing);
        BindAsset(instance, assetPath);
        co_return instance;
    }

    static Handle<Engine::Material> LoadMaterial(const std::string& assetPath);

    /// Gives back one reference.
    static void Unload(const std::string& assetName) { AssetManager::Unload(assetName); }
    static void Unload(const Handle<Engine::SceneObject>& obj);
    static void Unload(const Handle<Engine::SceneObject>& obj, float delayTime);

    static Task<> LoadSceneAsync(std::string path, Engine::SceneLoadMode mode);
    static void LoadSceneAsync(std::string path, Engine::SceneLoadMode mode,
                               std::function<void()> onComplete);
    static Task<> UnloadSceneAsync(std::string path);
    static void UnloadScene(std::string path);

    // Owners

    /// Hands one reference that the caller holds on a loaded asset to `owner`; adds none. Does nothing for a
    /// missing owner or asset. With `useComponent`, a scene object gives its references back the moment it is
    /// destroyed, and not through `UnloadAssets`.
    static void BindAsset(const AssetOwner& owner, const std::string& assetName, bool useComponent = false);

    /// Gives back all that `owner` holds.
    static void UnloadAssets(const AssetOwner& owner);

    /// An owner that lives until `DestroyOwner`. Null for an empty name.
    static std::shared_ptr<const void> GetOwner(const std::string& name, bool createIfNotExist = true);
    static void DestroyOwner(const std::string& name);

    // Text assets

    /// Reads the asset's own memory, and holds the asset until it is disposed. Null on failure.
    static TextStream LoadTextUnmanagedStream(const std::string& assetPath);
    static Task<TextStream> LoadTextUnmanagedStreamAsync(std::string assetPath);
    /// A failure is logged and `onLoaded` is not called.
    static void LoadTextUnmanagedStreamAsync(const std::string& assetPath,
                                             std::function<void(TextStream)> onLoaded);

    static std::optional<Base::Bytes> LoadTextBytes(const std::string& assetPath);
    /// Decoded as its byte-order mark says. Empty on failure.
    static std::string LoadText(const std::string& assetPath);

    /// These two read the extracted copy, and make it when there is none. Null and empty on failure.
    static TextStream LoadTextUnmanagedStreamFromCache(const std::string& assetPath);
    static Base::Bytes LoadTextBytesFromCache(const std::string& assetPath);

    /// Where the copy of the asset's current version belongs. Logs and gives "" if that would lie outside the
    /// extract folder.
    static std::string GetExtractPath(const std::string& assetPath);

    /// Copies a text asset to a file, by default to `GetExtractPath`. Give a target of your own a folder of
    /// its own: when the target is new, every other file in its folder is deleted.
    static bool Extract(const std::string& assetPath, const std::string& targetPath = {},
                        bool localExistsOnly = true);
    /// Writes on a worker thread. With `safe`, a failed write gives false instead of an error.
    static Task<bool> ExtractAsync(std::string assetPath, std::string targetPath = {}, bool safe = true);
    /// True when every asset was extracted, and at once while that bundle is already being extracted.
    static Task<bool> ExtractBundleAsync(std::string bundleName, bool isStreamed = false, bool safe = true);

    // Web assets; see `WebAssetManager`.

    static std::shared_ptr<WebAsset> LoadWebAssetBytes(const std::string& url,
                                                       const std::string& version = {},
                                                       std::function<void(Base::SharedBytes)> onLoaded = {});
    static std::shared_ptr<WebAsset> LoadWebTexture(const std::string& url, const std::string& version = {},
                                                    Callback<Engine::Texture> onLoad = {});
    static std::shared_ptr<WebAsset> LoadWebText(const std::string& url, const std::string& version = {},
                                                 std::function<void(const std::string&)> onLoad = {});

    // Sprites and textures

    /// These two also find sprites that are packed in atlases, and give `DefaultSprite` on failure.
    static Handle<Engine::Sprite> LoadSprite(const std::string& assetPath);
    static Handle<Engine::Sprite> LoadSprite(const AssetOwner& owner, const std::string& assetPath);

    /// These two do not look into atlases. A failure is logged and `callback` is not called.
    static void LoadSprite(const std::string& assetPath, Callback<Engine::Sprite> callback,
                           bool asyncMode = true, bool cacheImmediately = true);
    static void LoadSprite(const AssetOwner& owner, const std::string& assetPath,
                           Callback<Engine::Sprite> callback, bool asyncMode = true,
                           bool cacheImmediately = true);

    /// Plain white.
    static Handle<Engine::Sprite> DefaultSprite();

    static Handle<Engine::Texture> LoadTexture(const std::string& assetPath);
    static Handle<Engine::Texture> LoadTexture(const AssetOwner& owner, const std::string& assetPath);
    static Task<Handle<Engine::Texture>> LoadTextureAsync(std::string assetPath);

    /// Shows the sprite once it has loaded, unless the image has been asked to show another since.
    static void LoadImage(const Handle<Engine::Image>& image, const std::string& assetPath,
                          bool asyncMode = true, bool cacheImmediately = true);
    static void LoadImage(const AssetOwner& owner, const Handle<Engine::Image>& image,
                          const std::string& assetPath, bool asyncMode = true, bool cacheImmediately = true);

    static Handle<Engine::Sprite> LoadSpriteFromSpriteSheet(const std::string& spritePath,
                                                            const std::string& subSpriteName);
    static Handle<Engine::Sprite> LoadSpriteFromSpriteSheet(const AssetOwner& owner,
                                                            const std::string& spritePath,
                                                            const std::string& subSpriteName);
    static std::shared_ptr<Asset> LoadSpriteFromSpriteSheetAsync(const std::string& spritePath,
                                                                 const std::string& subSpriteName,
                                                                 SheetCallback onOver);
    static std::shared_ptr<Asset> LoadSpriteFromSpriteSheetAsync(const AssetOwner& owner,
                                                                 const std::string& spritePath,
                                                                 const std::string& subSpriteName,
                                                                 SheetCallback onOver);
    static Task<Handle<Engine::Sprite>> LoadSpriteFromSpriteSheetAsync(std::string spritePath,
                                                                       std::string subSpriteName);

private:
    friend class ResourceManagement::AssetMgrProxy;
    template <class>
    friend class AssetLoadRequest;

    template <class T>
    static Callback<Engine::Object> Untyped(Callback<T> callback) {
        if (!callback)
            return nullptr;
        return [callback = std::move(callback)](const Handle<Engine::Object>& object) {
            callback(object.As<T>());
        };
    }

    /// Starts an asynchronous load. Logs and gives null for an empty path.
    static std::shared_ptr<Asset> Request(const std::string& path, const Base::Type& type);
    static std::shared_ptr<Asset> StartLoad(const std::string& path, const Base::Type& type,
                                            Callback<Engine::Object> onOver, bool framing);
    static Task<Handle<Engine::Object>> AwaitLoad(std::string path, const Base::Type* type, bool framing);

    /// Waits for the handle, then gives what `Take` would to the callback and to the awaiter.
    static Task<Handle<Engine::Object>> Deliver(std::shared_ptr<Asset> asset, const Base::Type* type,
                                                Callback<Engine::Object> onOver, bool framing);
    /// The handle's object as a `type`, or a new instance of it.
    static Handle<Engine::Object> Take(const Asset& asset, const Base::Type& type);

    static void BindAsset(const AssetOwner& owner, const std::shared_ptr<Asset>& asset,
                          bool useComponent = false);

    /// Releases the owners that have died: once every `UpdateInterval`, and now.
    static void Update();
    static void UpdateImmediate();
};

} // namespace Qor
