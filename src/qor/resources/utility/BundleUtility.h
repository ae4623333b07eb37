#pragma once

#include "engine/core/Application.h"

#include <memory>

namespace Qor {
class TStringBuilder;
}

namespace Qor::ResourceManagement {

/// Where bundles and catalogues lie, and what they are called. Whatever needs the asset root, the settings or
/// the live catalogue is for the main thread; the rest is safe on any.
class BundleUtility {
public:
    static constexpr std::string_view BundleSaveName = "AssetBundles";
    static constexpr std::string_view BundleManifestName = "AssetBundles_size";
    static constexpr std::string_view MainSourceName = "Main";
    static constexpr std::string_view VideoSaveName = "Video";
    static constexpr std::string_view DynamicBundleSaveName = "DynamicLoadAssetBundles";
    static constexpr std::string_view SourceManifest = "SourceManifest";
    static constexpr std::string_view StreamedAbExt = ".__streamed.ab";
    static constexpr std::string_view InstallTimeAssetPackName = "MainAssetPack";
    static constexpr std::string_view InstallTimeVideoPackName = "VideoAssetPack";
    static constexpr std::string_view LogoLoadingTemplateName = "LogoLoading.prefab.ab";

    /// The folder of downloaded catalogues.
    static std::string ManifestCache();

    static std::optional<std::string> GetPlatformName();
    static std::optional<std::string> GetPlatformForAssetBundles(Engine::Platform platform,
                                                                 bool isEditor = false);

    /// "<root>/android/content/01/0123...". Logs and gives "" for an empty hash.
    static std::string GetBundleUrl(std::string_view bundleName, std::string_view bundleHash);
    static std::string GetBundleUrl(const std::string& bundleName);

    /// The same in a pooled builder, which the caller disposes.
    static std::shared_ptr<TStringBuilder> GetBundleUrlUnsafe(std::string_view bundleName,
                                                              std::string_view bundleHash);
    static std::shared_ptr<TStringBuilder> GetBundleUrlUnsafe(const std::string& bundleName);

    /// "<root>/android/manifest/Main/12", or "" when a piece is empty.
    static std::string GetBundleManifestPath(std::string_view manifestName, std::string_view version);
    static std::string GetBundleManifestPath(std::string_view rootPath, std::string_view manifestName,
                                             std::string_view version);

    static std::string GetBundleManifestCachePath(std::string_view manifestName, std::string_view version);
    static std::string GetBundleManifestCachePath(std::string_view manifestName);

    /// Of a bundle or a catalogue in the package.
    static std::string GetInternalPath(std::string_view path);
    static std::string GetDataPath(std::string_view path, bool remote);
    static std::string GetRemoteUrl(std::string_view relativePath);

    /// `root` and `rest` with a slash in between, unless `root` ends in one.
    static std::string Under(std::string_view root, std::string_view rest);

    /// With `merge`, the name for the asset's whole folder.
    static std::string ConvertToBundleName(std::string_view assetPath, bool merge,
                                           std::string_view mergeSuffix = {});
    static std::string GetStreamedBundleName(std::string_view bundleName);
    static bool IsStreamedAssetBundle(std::string_view bundleName) {
        return bundleName.ends_with(StreamedAbExt);
    }

    /// A ".lua" script is stored as ".lua.bytes".
    static std::string GetTextAssetExt(std::string_view path) {
        return path.ends_with(".lua") ? ".bytes" : "";
    }
    static void FixTextAssetExt(std::string& path) { path += GetTextAssetExt(path); }
    static bool HasTextAssetExt(std::string_view path) { return path.ends_with(".lua.bytes"); }
    static void TrimTextAssetExt(std::string& path);

    static bool ConvertToAtlasName(std::string_view atlasPath, std::string& atlasName);
    static std::int32_t CalculateHash(std::string_view input, bool caseSensitive);
};

} // namespace Qor::ResourceManagement
