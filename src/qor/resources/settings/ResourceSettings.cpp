/*
 * Makes the resource settings known to the reflection system, with their base class, a default
 * constructor and their fields under fixed names.
 */
#include "qor/resources/settings/ResourceSettings.h"

#include "base/reflection/Registration.h"

namespace Qor::ResourceManagement {

void ResourceSettings::Reflect(Base::Assembly& assembly) {
    // The names are plain strings, so renaming a member leaves its registered name as it is. A new
    // member stays unknown to reflection until it gets a line here.
    assembly
        .Class<ResourceSettings, Settings::QorProjectSettingBase>("Qor.ResourceManagement.ResourceSettings")
        .Constructor<>()
        .Field("projectName", &ResourceSettings::projectName)
        .Field("projectRoot", &ResourceSettings::projectRoot)
        .Field("resRoot", &ResourceSettings::resRoot)
        .Field("appVersion", &ResourceSettings::appVersion)
        .Field("videoSavePath", &ResourceSettings::videoSavePath)
        .Field("emojiPath", &ResourceSettings::emojiPath)
        .Field("proxyPaths", &ResourceSettings::proxyPaths)
        .Field("variants", &ResourceSettings::variants)
        .Field("frameInstantiate", &ResourceSettings::frameInstantiate)
        .Field("instantiateTime", &ResourceSettings::instantiateTime)
        .Field("assetPathCaseSensitive", &ResourceSettings::assetPathCaseSensitive)
        .Field("assetRootPath", &ResourceSettings::assetRootPath)
        .Field("cacheExpirationDelay", &ResourceSettings::cacheExpirationDelay);
}

} // namespace Qor::ResourceManagement
