#pragma once

#include <cstdint>
#include <string>

namespace Boot {

/// What is fixed when the game is built, and which environment it talks to.
class GameBootInfos {
public:
    enum class EnvType : std::int32_t { None, Beta, Dev, Gold };

    /// The project's short name.
    static constexpr const char* GameID = "q7";

    /// Set this preference to 1 to have the next launch clear the download caches.
    static constexpr const char* ClearCacheKey = "ClearResCache";

    /// The preference that holds an `EnvType`.
    static constexpr const char* EnvPrefKey = "EntranceType";

    /// The package's settings of these names; 0 and empty when it has none.
    static std::int32_t GameCD();
    static std::string iOSAppID();

    /// `Gold` unless the preference says otherwise. Its value is not checked.
    static EnvType Env();

    /// "beta", "dev", or "gold" for everything else.
    static std::string EnvString();

    static std::string ProjectLogOutputPath();
};

} // namespace Boot
