// The facade's sprites, textures and images.
#include "base/Immortal.h"
#include "base/reflection/Type.h"
#include "engine/core/Waits.h"
#include "engine/ui/Image.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/asset/ImageLoadSessionManager.h"
#include "qor/resources/asset/MultipleSprite.h"
#include "qor/resources/bundle/BundleManager.h"

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace Qor {
namespace {

/// The owner gets whatever was loaded: the sprite, or the atlas around it.
Handle<Sprite> FindSprite(const AssetOwner& owner, const std::string& assetPath) {
    // A path without a bundle ends here with a log line. LoadSprite turns the null into the
    // default sprite.
    if (!BundleManager::GetBundleName(assetPath)) {
        Log::Error("bundleName is Null " + assetPath);
        return nullptr;
    }
    std::shared_ptr<const SpriteInfo> info;
    // IsAtlasSprite also fills in the info, which names the atlas and the sprite's name inside it.
    // A path that is not in an atlas is loaded as a sprite of its own.
    if (!BundleManager::IsAtlasSprite(assetPath, info))
        return ResourceMgr::Load<Sprite>(owner, assetPath);

    // Atlas sprites are loaded and bound under the atlas path, so two sprites of one atlas share
    // the same asset.
    const auto atlas = ResourceMgr::Load<SpriteAtlas>(owner, info->atlasPath);
    return atlas ? atlas->GetSprite(info->spriteName) : nullptr;
}

// Runs the callback only with a sprite. A failure is logged and the callback stays silent, unlike
// the blocking LoadSprite, which answers with the default sprite. The path is copied into the
// coroutine because the log line may need it after the wait.
Task<> PassOnSprite(std::shared_ptr<Asset> asset, std::string path, ResourceMgr::Callback<Sprite> callback) {
    co_await WaitFor(asset);
    if (const auto sprite = asset->asset().As<Sprite>(); !sprite)
        D::Error("Failed to load {0}: {1}", Base::TypeOf<Sprite>().FullName(), path);
    else if (callback)
        callback(sprite);
}

// Finishes LoadImage once the asset has loaded. The image was checked before the wait but can be
// destroyed during it, so it is tested again here before it is touched.
Task<> ShowSprite(std::shared_ptr<Asset> asset, std::string path, Handle<Image> image) {
    co_await WaitFor(asset);
    if (const auto sprite = asset->asset().As<Sprite>(); !sprite)
        D::Error("Failed to load Sprite: " + path);
    else if (!image)
        D::Error("Null target image. when LoadAsset :" + path);
    else if (ImageLoadSessionManager::ValidateLoadingSession(image, path))
        image->sprite = sprite;
}

// A null sheet gives a null sprite, so callers can pass on the result of a failed load unchecked.
Handle<Sprite> SpriteOf(const Handle<MultipleSprite>& sheet, const std::string& name) {
    return sheet ? sheet->GetSprite(name) : nullptr;
}

} // namespace

Handle<Sprite> ResourceMgr::LoadSprite(const std::string& assetPath) {
    return LoadSprite(AssetOwner(), assetPath);
}

// Puts the default sprite in place of a failed load, so a caller can show the result without
// testing it. A caller who must tell failure apart has to compare with DefaultSprite or use the
// callback form.
Handle<Sprite> ResourceMgr::LoadSprite(const AssetOwner& owner, const std::string& assetPath) {
    const Handle<Sprite> sprite = FindSprite(owner, assetPath);
    return sprite ? sprite : DefaultSprite();
}

void ResourceMgr::LoadSprite(const std::string& assetPath, Callback<Sprite> callback, bool asyncMode,
                             bool cacheImmediately) {
    LoadSprite(AssetOwner(), assetPath, std::move(callback), asyncMode, cacheImmediately);
}

void ResourceMgr::LoadSprite(const AssetOwner& owner, const std::string& assetPath, Callback<Sprite> callback,
                             bool asyncMode, bool cacheImmediately) {
    // No callback goes to LoadAsset, since PassOnSprite delivers the result. The owner takes over
    // the load's reference below, while the coroutine merely holds the handle, which by itself
    // keeps nothing loaded.
    const auto asset = LoadAsset<Sprite>(assetPath, nullptr, asyncMode, cacheImmediately);
    PassOnSprite(asset, assetPath, std::move(callback)).Forget();
    BindAsset(owner, asset);
}

// Creates one white sprite on first use and shares it from then on. The handle also tests false
// once its object has been destroyed, in which case the next call makes a new one.
Handle<Sprite> ResourceMgr::DefaultSprite() {
    static Base::Immortal<Handle<Sprite>> sprite;
    if (!*sprite)
        *sprite = Create<Sprite>(Texture::White());
    return *sprite;
}

Handle<Texture> ResourceMgr::LoadTexture(const std::string& assetPath) {
    return LoadResource<Texture>(assetPath);
}

Handle<Texture> ResourceMgr::LoadTexture(const AssetOwner& owner, const std::string& assetPath) {
    return Load<Texture>(owner, assetPath);
}

Task<Handle<Texture>> ResourceMgr::LoadTextureAsync(std::string assetPath) {
    return LoadResourceAsync<Texture>(std::move(assetPath));
}

void ResourceMgr::LoadImage(const Handle<Image>& image, const std::string& assetPath, bool asyncMode,
                            bool cacheImmediately) {
    LoadImage(AssetOwner(), image, assetPath, asyncMode, cacheImmediately);
}

// Starts a load whose result is put on the image later by ShowSprite. The owner holds the asset's
// reference, which is separate from the image: a binding given back early lets the asset be
// collected even if the image still shows it.
void ResourceMgr::LoadImage(const AssetOwner& owner, const Handle<Image>& image, const std::string& assetPath,
                            bool asyncMode, bool cacheImmediately) {
    // Both tests come before the session is touched, so a rejected call leaves the image's pending
    // load as it was.
    if (!image) {
        D::Error("Null target image.");
        return;
    }
    if (assetPath.empty()) {
        D::Error("[LoadImage]: Asset path is null or empty.");
        return;
    }
    // Registered before the load starts, because ShowSprite checks the session when the load ends,
    // and an asset that is already loaded can end its wait early.
    ImageLoadSessionManager::UpdateLoadingSession(image, assetPath);
    const auto asset = LoadAsset<Sprite>(assetPath, nullptr, asyncMode, cacheImmediately);
    ShowSprite(asset, assetPath, image).Forget();
    BindAsset(owner, asset);
}

Handle<Sprite> ResourceMgr::LoadSpriteFromSpriteSheet(const std::string& spritePath,
                                                      const std::string& subSpriteName) {
    return LoadSpriteFromSpriteSheet(AssetOwner(), spritePath, subSpriteName);
}

Handle<Sprite> ResourceMgr::LoadSpriteFromSpriteSheet(const AssetOwner& owner, const std::string& spritePath,
                                                      const std::string& subSpriteName) {
    // The owner holds the whole sheet, not the single sprite. A sheet that failed to load gives
    // null here, without the default sprite that LoadSprite falls back to.
    return SpriteOf(Load<MultipleSprite>(owner, spritePath), subSpriteName);
}

std::shared_ptr<Asset> ResourceMgr::LoadSpriteFromSpriteSheetAsync(const std::string& spritePath,
                                                                   const std::string& subSpriteName,
                                                                   SheetCallback onOver) {
    return LoadSpriteFromSpriteSheetAsync(AssetOwner(), spritePath, subSpriteName, std::move(onOver));
}

std::shared_ptr<Asset> ResourceMgr::LoadSpriteFromSpriteSheetAsync(const AssetOwner& owner,
                                                                   const std::string& spritePath,
                                                                   const std::string& subSpriteName,
                                                                   SheetCallback onOver) {
    // Copies both names, since the callback can run after the caller's strings are gone. A null
    // sheet still reaches the callback, as a null sprite along with the two names, so the caller
    // can tell which request failed.
    const auto pick = [=, onOver = std::move(onOver)](const Handle<MultipleSprite>& sheet) {
        if (onOver)
            onOver(spritePath, subSpriteName, SpriteOf(sheet, subSpriteName));
    };
    return LoadAsync<MultipleSprite>(owner, spritePath, pick);
}

// Takes no owner and binds nothing itself, unlike the callback forms above.
Task<Handle<Sprite>> ResourceMgr::LoadSpriteFromSpriteSheetAsync(std::string spritePath,
                                                                 std::string subSpriteName) {
    co_return SpriteOf(co_await LoadResourceAsync<MultipleSprite>(spritePath), subSpriteName);
}

} // namespace Qor
