/*
 * Caches loaded settings by the address of their type, and loads again when a cached handle has
 * turned null.
 */
#include "qor/common/settings/ProjectSettings.h"

#include <map>

namespace Qor::Settings {

SerializedUtils::Asset ProjectSettings::Find(const Base::Type& type, SerializedUtils::Asset (*load)()) {
    static Base::Immortal<std::map<const Base::Type*, SerializedUtils::Asset>> settings;
    if (const auto found = settings->find(&type); found != settings->end()) {
        if (found->second)
            return found->second;
        settings->erase(found);
        Engine::Log::Info("ProjectSetting '" + type.Name() + "' may be destroyed, try to reload.");
    }

    SerializedUtils::Asset asset = load();
    // A failure is not stored, so the next call tries the load, and logs, again.
    if (asset)
        (*settings)[&type] = asset;
    else
        Engine::Log::Error("ProjectSetting '" + type.Name() + "' not found.");
    return asset;
}

} // namespace Qor::Settings
