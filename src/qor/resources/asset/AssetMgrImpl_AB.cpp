/*
 * Answers asset requests from bundles. Manifest, size and update calls go straight to
 * BundleManager, while asset and scene requests become new handles. For these, the path is
 * resolved first, then its bundle is looked up and, for assets, the type to take out of the bundle
 * is chosen. The facade later turns the stored type back into the requested one.
 */
#include "qor/resources/asset/AssetMgrImpl_AB.h"

#include "base/reflection/Value.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "qor/resources/asset/AssetCollectUtility.h"
#include "qor/resources/asset/ScenePackageAssetAsync.h"
#include "qor/resources/bundle/BundleManager.h"

using namespace Engine;
using Base::TypeOf;

namespace Qor::ResourceManagement {
namespace {

// An empty result means that the catalogue has no bundle for the path, which Exists and
// CreateSceneAsset test for.
std::string BundleOf(const std::string& path) {
    const auto record = BundleManager::GetBundleName(path);
    return record ? record->bundleName : std::string();
}

/// What to take out of the bundle to answer a request for `wanted`.
const Base::Type& StoredType(const std::string& path, const Base::Type& wanted) {
    // Scene objects are stored as templates. The facade's ViewAs later hands out the template's
    // root.
    if (&wanted == &TypeOf<SceneObject>())
        return TypeOf<ObjectTemplate>();
    // A texture request for a path listed with a sprite name takes out the Sprite, whose texture
    // is handed out later. Without a sprite name the texture itself is taken.
    if (&wanted == &TypeOf<Texture>()) {
        if (const auto sprite = BundleManager::GetSpriteInfo(path); sprite && !sprite->spriteName.empty())
            return TypeOf<Sprite>();
    }
    return wanted;
}

} // namespace

Task<> AssetMgrImpl_AB::Initialize() {
    return BundleManager::Initialize();
}

Task<> AssetMgrImpl_AB::UsePackageManifest() {
    return BundleManager::UsePackageManifest();
}

Task<> AssetMgrImpl_AB::PullManifest(UpdateTypes updateTypes) {
    return BundleManager::PullAndMergeBundleManifest(std::move(updateTypes));
}

std::int64_t AssetMgrImpl_AB::GetChangedSize() {
    return BundleManager::GetChangedBundleSize();
}

Task<> AssetMgrImpl_AB::UpdateChanges(ProgressCallback onDownloading, FinishCallback onFinished,
                                      ErrorCallback error) {
    return BundleManager::UpgradeChangedBundles(std::move(onDownloading), std::move(onFinished),
                                                std::move(error));
}

bool AssetMgrImpl_AB::Exists(const std::string& path, bool localExist) {
    const std::string bundle = BundleOf(path);
    // With localExist, being listed is not enough: the bundle must also be in the package or the
    // cache under its current hash.
    return !bundle.empty() && (!localExist || BundleManager::IsBundleInPackOrCached(
                                                  bundle, BundleManager::GetBundleHash(bundle)));
}

std::shared_ptr<Asset> AssetMgrImpl_AB::CreateAsset(const std::string& path, const Base::Type& type,
                                                    bool async) {
    // The type and the bundle are both looked up by the resolved path, not by the one passed in.
    const std::string assetPath = BundleManager::GetAssetPath(path);
    const Base::Type* stored = &StoredType(assetPath, type);
    AssetCollectUtility::SetAssetModified(true);
    if (async)
        return std::make_shared<PackageAssetAsync>(assetPath, BundleOf(assetPath), stored);
    return std::make_shared<PackageAsset>(assetPath, BundleOf(assetPath), stored);
}

std::shared_ptr<Asset> AssetMgrImpl_AB::CreateSceneAsset(const std::string& path, SceneLoadMode mode) {
    const std::string assetPath = BundleManager::GetAssetPath(path);
    const std::string bundle = BundleOf(assetPath);
    // A scene without a bundle is an error here, whereas CreateAsset passes the empty bundle name
    // on to the handle. Throwing before the collector is armed leaves no trace of the failed
    // request.
    if (bundle.empty())
        throw Base::KeyNotFoundError("No bundle holds the scene \"" + path + "\".");
    AssetCollectUtility::SetAssetModified(true);
    return std::make_shared<ScenePackageAssetAsync>(assetPath, bundle, mode);
}

} // namespace Qor::ResourceManagement
