#pragma once

#include "qor/resources/bundle/Bundle.h"
#include "qor/resources/bundle/BundleSource.h"
#include "qor/resources/download/RetrieveResult.h"

#include <set>

namespace Qor::ResourceManagement {

/// Owns the live catalogue, merged from the package's and the downloaded ones, and every loaded bundle. Games
/// go through `ResourceMgr`.
///
/// Main thread only, except for `IsBundleInPack` and `IsBundleInPackOrCached`. A lookup of something that the
/// catalogue does not know gives null, zero or an empty answer.
class BundleManager {
public:
    using ProgressCallback = std::function<void(float downloadedBytes, float totalBytes)>;
    using FinishCallback = std::function<void(bool succeeded)>;
    /// Awaited after each failed try, before the next.
    using ErrorCallback = std::function<Engine::Task<>(RetrieveResult)>;
    using ManifestTask = Engine::Task<std::shared_ptr<BundleManifest>>;

    static constexpr int MaxDownloadTryCount = 5;

    // The live catalogue

    static Engine::Task<> Initialize();
    static bool IsDynamicBundleInitialized() { return false; }
    static const BundleTable& Datas();

    /// Both replace the live catalogue: by the package's alone, or with the saved sources merged over it.
    static Engine::Task<> UsePackageManifest();
    static Engine::Task<> UseCachedManifest();

    /// Merges the server's sources of these types, as far as `BundleSourceMgr::PlayableVersionOf` admits
    /// them.
    static Engine::Task<> PullAndMergeBundleManifest(std::vector<UpdateType> updateTypes);

    /// Null after a logged failure.
    static ManifestTask PullBundleManifest(std::string manifestName, std::string version);

    /// A new catalogue, merged in version order from those that could be had.
    static ManifestTask PullBundleManifest(PathTable sourceToVersion);

    // Loaded bundles

    /// Takes one reference. `isRoot` is false only for the loading of a dependency.
    static std::shared_ptr<Bundle> LoadBundle(const std::string& bundleName, bool isRoot);
    static std::shared_ptr<Bundle> LoadBundleAsync(const std::string& bundleName, bool isRoot);

    /// Whether the latest root request has reached this bundle.
    static bool IsInDependenciesLoadingChain(const std::string& bundleName);

    static std::shared_ptr<Bundle> FindBundle(std::string_view bundleName);
    static void UnloadAssetBundle(const std::string& bundleName);
    static void UnloadAllBundles(bool unloadAllLoadedObjects);
    static void UnloadUnusedBundles();

    /// For the collector: disposes the finished handles that are not marked, and clears the marks of the
    /// others.
    static void Sweep();

    // By bundle name

    static std::string GetBundleHash(std::string_view bundleName);
    static Engine::Hash128 GetHash128(std::string_view bundleName);
    static std::uint32_t GetCrc32(std::string_view bundleName);
    static std::vector<std::string> GetBundleDependencies(std::string_view bundleName);
    static bool IsInternalBundle(std::string_view bundleName);

    /// These add to `assets`, and walk the whole catalogue.
    static void GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets,
                                const std::function<bool(const std::string&)>& filter = {});
    static void GetBundleAssets(std::string_view bundleName, std::set<std::string>& assets);

    // By address or asset path

    static std::string GetAssetPath(const std::string& addressableName);
    static std::shared_ptr<const BundleName> GetBundleName(const std::string& addressableName);
    static std::shared_ptr<const SpriteInfo> GetSpriteInfo(const std::string& addressableName);
    static bool IsAtlasSprite(const std::string& addressableName,
                              std::shared_ptr<const SpriteInfo>& spriteInfo);
    static std::shared_ptr<BundleData> GetBundleData(const std::string& addressableName);
    static const std::vector<std::string>& GetBundleGroups(const std::string& addressableName);
    static std::string GetAtlasPath(std::string_view atlasName);

    static const std::string& UsingVariant() { return BundleManifest::AddressGroup(); }
    static void SetUsingVariant(const std::string& variant);
    /// Every variant's addresses are in the catalogue already, so there is nothing to build.
    static void ConstructVariantAddressableNames(std::string_view /*variantName*/) {}
    static std::string ConvertEditorPathToBundleName(std::string_view editorPath);

    // What is on the device, and upgrades

    static bool IsBundleInPack(std::string_view bundleName, std::string_view bundleHash);
    static bool IsBundleInPackOrCached(std::string_view bundleName, const std::string& bundleHash);
    static bool IsAllBundlesInPackOrCached(const BundleTable& bundleDatas);
    static bool IsAllBundlesInPackOrCached(const BundleManifest* manifest);

    /// False without a pulled catalogue. Of a bundle that several versions list, only the latest counts.
    static bool IsAllBundlesInPackOrCached(const BundleSource* bundleSource);

    /// Adds the records of the pulled catalogues of the server's sources of this type; later ones win.
    static void GetRemoteBundleDatas(BundleTable& datas, UpdateType updateType,
                                     const std::function<bool(const BundleData&)>& predicate = {});

    /// A changed bundle is one that a logo source of the server lists and the device lacks.
    static int ChangedCount();
    static std::int64_t GetChangedBundleSize();
    static void UnloadChangedBundles();

    /// One bundle at a time. With nothing to download, no callback runs. Each may be empty.
    static Engine::Task<> UpgradeChangedBundles(ProgressCallback onDownloading,
                                                FinishCallback onDownloadFinished,
                                                ErrorCallback errorCallback);

    /// Extracts a downloaded bundle's text assets if its record asks for that.
    static Engine::Task<RetrieveResult> ExtractBundleAsync(std::shared_ptr<BundleData> bundle);

private:
    friend class Bundle;

    /// A handle's dependency step, as `Bundle::LoadDependencies` describes it.
    static void LoadDependencies(Bundle& bundle, bool async);
};

} // namespace Qor::ResourceManagement
