#pragma once

#include "qor/resources/utility/BundleUtility.h"

namespace Qor::ResourceManagement {

enum class AssetSource : std::int32_t { Local, RemoteMain, RemoteDynamic };

/// Root paths by where content comes from, for the game's own use. Main thread only; the table exists from
/// `Initialize` on, which the resource system calls when it starts.
class PathManager {
public:
    static constexpr std::string_view BundleSaveName = BundleUtility::BundleSaveName;
    static constexpr std::string_view VideoSaveName = BundleUtility::VideoSaveName;
    static constexpr std::string_view DynamicBundleSaveName = BundleUtility::DynamicBundleSaveName;
    static constexpr std::string_view LogoLoadingTemplateName = BundleUtility::LogoLoadingTemplateName;

    static void Initialize();
    static void RegisterAssetSource(AssetSource source, std::string path);

    /// Logs and gives `relativePath` for a source that is not registered.
    static std::string GetFullPath(AssetSource source, std::string_view relativePath);

    static std::string GetLocalFullPath(std::string_view relativePath);
    static std::string GetRemoteMainFullPath(std::string_view sourcePath, std::string_view relativePath);
    static std::string GetRemoteDynamicFullPath(std::string_view sourcePath, std::string_view relativePath);
};

} // namespace Qor::ResourceManagement
