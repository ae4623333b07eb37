#pragma once

#include "qor/common/settings/QorProjectSetting.h"
#include "qor/resources/bundle/BundleSource.h"

struct AddtionalBundleSource {
    std::string sourceName;
    Qor::ResourceManagement::UpdateType updateType{};
};

/// For the hot-update code to read. The boot sequence only reloads it, once the catalogues are in.
struct GameBootConfig : Qor::Settings::QorProjectSetting<GameBootConfig> {
    std::vector<AddtionalBundleSource> additionalBundleSources;
    std::vector<std::string> InstalledAssemblyGroups;
};
