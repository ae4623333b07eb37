/*
 * Builds the paths of bundles and catalogues as text, and turns asset paths into bundle names.
 * Server paths come together in OnServer, while cache and package paths start from the folders in
 * the application's facts. Overloads that lack a hash or a root look it up in BundleManager or
 * AssetManager and pass it to the fuller overload. The class keeps no state of its own, so results
 * follow the current platform, asset root and settings.
 */
#include "qor/resources/utility/BundleUtility.h"

#include "base/io/Path.h"
#include "base/text/Unicode.h"
#include "qor/common/D.h"
#include "qor/common/text/TStringBuilderCache.h"
#include "qor/resources/AssetManager.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/settings/ResourceSettings.h"

using namespace Base;
using Engine::Application;
using Engine::Platform;

namespace Qor::ResourceManagement {
namespace {

// The root "cdn" with "content", "01" and "0123" gives "cdn/android/content/01/0123" on Android.
std::string OnServer(std::string_view root, std::string_view folder, std::string_view group,
                     std::string_view file) {
    return BundleUtility::Under(
        root, Join({BundleUtility::GetPlatformName().value_or(""), folder, group, file}, "/"));
}

} // namespace

std::string BundleUtility::ManifestCache() {
    return Application::Facts().persistentDataPath + "/ManifestCache";
}

std::optional<std::string> BundleUtility::GetPlatformName() {
    return GetPlatformForAssetBundles(Application::Facts().platform, Application::Facts().isEditor);
}

std::optional<std::string> BundleUtility::GetPlatformForAssetBundles(Platform platform, bool isEditor) {
    switch (platform) {
    case Platform::Android: return "android";
    case Platform::Ios: return "ios";
    case Platform::Windows: return "windows";
    // The only platform where `isEditor` matters: the player is "mac", the editor has no name.
    case Platform::MacOs: return isEditor ? std::nullopt : std::optional<std::string>("mac");
    default: return std::nullopt;
    }
}

std::string BundleUtility::GetBundleUrl(std::string_view bundleName, std::string_view bundleHash) {
    if (bundleHash.empty()) {
        D::Error("Bundle hash not found for bundle: " + std::string(bundleName));
        return {};
    }
    // An empty hash has returned by now, so this stops a single character, which cannot fill the
    // two-character folder name below.
    if (bundleHash.size() < 2)
        throw IndexError("The hash of bundle " + std::string(bundleName) + " is too short.");
    // Without an asset root the result is a relative path that starts with "AssetBundles", whereas
    // GetBundleManifestPath gives "" in that case.
    const std::string root = AssetManager::AssetRootPath().value_or(std::string(BundleSaveName));
    return OnServer(root, BundleSourceMgr::DataName, bundleHash.substr(0, 2), bundleHash);
}

std::string BundleUtility::GetBundleUrl(const std::string& bundleName) {
    return GetBundleUrl(bundleName, BundleManager::GetBundleHash(bundleName));
}

std::shared_ptr<TStringBuilder> BundleUtility::GetBundleUrlUnsafe(std::string_view bundleName,
                                                                  std::string_view bundleHash) {
    // The text is built before a builder is taken, so a hash that is too short throws while
    // nothing is borrowed from the pool. An empty hash still yields a builder, with no text in it,
    // and that one must be disposed too.
    const std::string url = GetBundleUrl(bundleName, bundleHash);
    auto builder = TStringBuilderCache::Acquire(512);
    builder->Append(url);
    return builder;
}

std::shared_ptr<TStringBuilder> BundleUtility::GetBundleUrlUnsafe(const std::string& bundleName) {
    return GetBundleUrlUnsafe(bundleName, BundleManager::GetBundleHash(bundleName));
}

std::string BundleUtility::GetBundleManifestPath(std::string_view manifestName, std::string_view version) {
    return GetBundleManifestPath(AssetManager::AssetRootPath().value_or(""), manifestName, version);
}

std::string BundleUtility::GetBundleManifestPath(std::string_view rootPath, std::string_view manifestName,
                                                 std::string_view version) {
    if (rootPath.empty() || manifestName.empty() || version.empty())
        return {};
    return OnServer(rootPath, BundleSourceMgr::ManifestName, manifestName, version);
}

std::string BundleUtility::GetBundleManifestCachePath(std::string_view manifestName,
                                                      std::string_view version) {
    return Join({ManifestCache(), manifestName, version}, "/");
}

// The parent folder of what the overload with a version gives: ".../ManifestCache/Main" for
// ".../ManifestCache/Main/12".
std::string BundleUtility::GetBundleManifestCachePath(std::string_view manifestName) {
    return Join({ManifestCache(), manifestName}, "/");
}

std::string BundleUtility::GetInternalPath(std::string_view path) {
    return Join({Application::Facts().streamingAssetsPath, BundleSaveName, path}, "/");
}

// Only a remote path gets the asset root in front; otherwise the result stays relative, as in
// "AssetBundles/x".
std::string BundleUtility::GetDataPath(std::string_view path, bool remote) {
    const std::string relative = Join({BundleSaveName, path}, "/");
    return remote ? GetRemoteUrl(relative) : relative;
}

std::string BundleUtility::GetRemoteUrl(std::string_view relativePath) {
    const std::optional<std::string> root = AssetManager::AssetRootPath();
    return Under(Require(root, "The asset root"), relativePath);
}

// Looks only at the end of `root`, so `rest` should come without a leading slash: "cdn/" and "/a"
// give "cdn//a".
std::string BundleUtility::Under(std::string_view root, std::string_view rest) {
    return Join({root, rest}, root.ends_with('/') ? "" : "/");
}

std::string BundleUtility::ConvertToBundleName(std::string_view assetPath, bool merge,
                                               std::string_view mergeSuffix) {
    const std::string& resRoot = ResourceSettings::Instance()->resRoot;
    if (resRoot.empty())
        throw InvalidOperationError("The resource settings name no resRoot.");

    // Both prefixes are cut before lower-casing and before slashes become dots, because they are
    // matched in their original spelling. With dataPath "/p/Assets" and resRoot "/Res/",
    // "/p/Assets/Res/UI/My Panel.prefab" becomes "ui/my panel.prefab" here, and
    // "ui.my_panel.prefab.ab" in the end.
    std::string name =
        ToLower(ReplaceAll(ReplaceAll(assetPath, Application::Facts().dataPath, ""), resRoot, ""));
    std::ranges::replace_if(name, [](char c) { return c == '\\' || c == '/'; }, '.');
    std::ranges::replace(name, ' ', '_');
    // A slash left at the front has become a dot by now. If there is nothing but dots, the search
    // gives npos and the whole name is erased.
    name.erase(0, name.find_first_not_of('.'));
    if (!merge)
        return name + ".ab";

    // Drops the last two pieces, normally file name and extension: "ui.my_panel.prefab" leaves
    // "ui", hence "ui.ab", or "ui.merge.ab" with a suffix. Raising the count to 3 first keeps the
    // unsigned subtraction from wrapping and leaves one piece of a short name, so "logo.png" gives
    // "logo.ab".
    std::vector<std::string> pieces = Split(name, '.');
    pieces.resize(std::max<std::size_t>(pieces.size(), 3) - 2);
    return Join(pieces, ".") + (mergeSuffix.empty() ? ".ab" : ".merge.ab");
}

// The streamed ending itself contains ".ab", so without the check a second call would turn
// "x.__streamed.ab" into "x.__streamed.__streamed.ab".
std::string BundleUtility::GetStreamedBundleName(std::string_view bundleName) {
    return IsStreamedAssetBundle(bundleName) ? std::string(bundleName)
                                             : ReplaceAll(bundleName, ".ab", StreamedAbExt);
}

// Cuts only the last extension: "a.lua.bytes" becomes "a.lua".
void BundleUtility::TrimTextAssetExt(std::string& path) {
    if (HasTextAssetExt(path))
        path.resize(path.rfind('.'));
}

// "ui/Icons.spriteatlas" gives "Icons". Any other ending clears `atlasName`, so the caller's old
// value is lost even when the result is false.
bool BundleUtility::ConvertToAtlasName(std::string_view atlasPath, std::string& atlasName) {
    atlasName = atlasPath.ends_with(".spriteatlas") ? FileStem(atlasPath) : "";
    return !atlasName.empty();
}

// Hashes UTF-16 units, not bytes, so a character outside the basic plane counts as two steps. The
// arithmetic is unsigned because it is meant to wrap; the final cast can make the result negative.
// Empty input gives 3, and "a" gives (3 ^ 97) * 16777619 = 1644206662, as does "A" when case is
// ignored.
std::int32_t BundleUtility::CalculateHash(std::string_view input, bool caseSensitive) {
    std::uint32_t hash = 3;
    for (const char16_t unit : ToUtf16(input))
        hash = (hash ^ (caseSensitive ? char32_t{unit} : ToLower(char32_t{unit}))) * 16777619U;
    return static_cast<std::int32_t>(hash);
}

} // namespace Qor::ResourceManagement
