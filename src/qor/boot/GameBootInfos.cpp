/*
 * Reads the package's settings and the environment preference, and supplies a fallback where a
 * value is missing.
 */
#include "qor/boot/GameBootInfos.h"

#include "base/text/Parse.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"

using namespace Engine;

namespace Boot {

std::int32_t GameBootInfos::GameCD() {
    // Text that does not parse as a number also gives 0.
    return Base::ParseNumber<std::int32_t>(Application::Setting("GameCD").value_or("")).value_or(0);
}

std::string GameBootInfos::iOSAppID() {
    return Application::Setting("iOSAppID").value_or("");
}

GameBootInfos::EnvType GameBootInfos::Env() {
    const auto env = static_cast<EnvType>(Preferences::GetInt(EnvPrefKey));
    // A stored 0 is `None` and becomes `Gold`. An unknown number such as 9 passes through, and
    // `EnvString` calls it "gold".
    return env == EnvType::None ? EnvType::Gold : env;
}

std::string GameBootInfos::EnvString() {
    switch (Env()) {
    case EnvType::Beta: return "beta";
    case EnvType::Dev: return "dev";
    default: return "gold";
    }
}

std::string GameBootInfos::ProjectLogOutputPath() {
    return Application::Facts().persistentDataPath + "/" + GameID + "/logs";
}

} // namespace Boot
