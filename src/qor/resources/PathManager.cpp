/*
 * Keeps one root path per asset source and turns relative paths into full ones. Initialize has to
 * run first, since registering and looking up both go through a table that is empty until then.
 * GetFullPath picks the rule for the source, and the remote rules put a fixed folder name between
 * the root and the relative path.
 */
#include "qor/resources/PathManager.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/text/Text.h"
#include "qor/common/D.h"

namespace Qor::ResourceManagement {
namespace {

using SourcePaths = std::map<AssetSource, std::string>;

std::optional<SourcePaths>& Table() {
    static Base::Immortal<std::optional<SourcePaths>> table;
    return *table;
}

SourcePaths& AssetSourcePaths() {
    return Base::Require(Table(), "The path manager's table");
}

std::string NameOf(AssetSource source) {
    switch (source) {
    case AssetSource::Local: return "Local";
    case AssetSource::RemoteMain: return "RemoteMain";
    case AssetSource::RemoteDynamic: return "RemoteDynamic";
    }
    return Base::ToText(source);
}

} // namespace

void PathManager::Initialize() {
    // Replaces the table if there is one, so calling this again drops every registered source.
    Table().emplace();
}

void PathManager::RegisterAssetSource(AssetSource source, std::string path) {
    // insert_or_assign gives false when the key was already there. The new path has been stored by
    // then, so the later registration wins and the message only reports it.
    if (!AssetSourcePaths().insert_or_assign(source, std::move(path)).second)
        D::Error("[PathManager] Duplicate register asset source, replace it.");
}

std::string PathManager::GetFullPath(AssetSource source, std::string_view relativePath) {
    const auto root = AssetSourcePaths().find(source);
    if (root == AssetSourcePaths().end())
        D::Error("[PathManager] Source path for {0} not found", NameOf(source));
    else if (source == AssetSource::Local)
        return GetLocalFullPath(relativePath);
    else if (source == AssetSource::RemoteMain)
        return GetRemoteMainFullPath(root->second, relativePath);
    else if (source == AssetSource::RemoteDynamic)
        return GetRemoteDynamicFullPath(root->second, relativePath);
    return std::string(relativePath);
}

std::string PathManager::GetLocalFullPath(std::string_view relativePath) {
    return BundleUtility::GetInternalPath(relativePath);
}

std::string PathManager::GetRemoteMainFullPath(std::string_view sourcePath, std::string_view relativePath) {
    return BundleUtility::Under(sourcePath, Base::Join({BundleSaveName, relativePath}, "/"));
}

std::string PathManager::GetRemoteDynamicFullPath(std::string_view sourcePath,
                                                  std::string_view relativePath) {
    return BundleUtility::Under(sourcePath, Base::Join({DynamicBundleSaveName, relativePath}, "/"));
}

} // namespace Qor::ResourceManagement
