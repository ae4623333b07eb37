#pragma once

#include "qor/common/settings/QorProjectSetting.h"

namespace Base {
class Assembly;
}

namespace Qor::ResourceManagement {

/// The resource system's project settings. Fields without a comment are only carried for the game and its
/// tools.
class ResourceSettings final : public Settings::QorProjectSetting<ResourceSettings> {
public:
    static void Reflect(Base::Assembly& assembly);

    std::string projectName;
    std::string projectRoot; ///< Left out of the paths of extracted files.
    std::string resRoot;     ///< Left out of bundle names.
    std::string appVersion;  ///< Names the saved source manifest; the app's own version when empty.
    std::string videoSavePath;
    std::string emojiPath;
    std::vector<std::string> proxyPaths;
    std::vector<std::string> variants;
    bool frameInstantiate = false; ///< Spreads instantiation over frames,
    float instantiateTime = 6;     ///< at this many milliseconds each.
    bool assetPathCaseSensitive = false;
    std::optional<std::string> assetRootPath = "https://assets.invalid"; ///< The asset server.
    std::int32_t cacheExpirationDelay = 30; ///< Days after which a cached bundle that was not used goes.
};

} // namespace Qor::ResourceManagement
