#pragma once

#include "qor/common/collections/SerializableDictionary.h"
#include "qor/common/settings/QorProjectSetting.h"
#include "qor/resources/streaming/RetrieveTypes.h"

namespace Qor {

struct RetrieveSetting {
    ResourceManagement::RetrieveTiming retrieveTiming{};
    ResourceManagement::RetrieveType retrieveType{};
};

/// By group name.
class StreamingGroups : public SerializableDictionary<std::string, RetrieveSetting> {};

/// What `StreamingManager::Init` reads.
struct StreamingSettings : Settings::QorProjectSetting<StreamingSettings> {
    /// The group that is made of the sources that update in game, and when it may download.
    std::string hotfixGroup = "__Auto_Streaming__";
    ResourceManagement::RetrieveTiming defaultRetrieveTiming{};

    /// How many groups may download in the background at once.
    std::int32_t streamingThreshold = 4;

    /// Requested at every start.
    StreamingGroups streamingGroups;
};

} // namespace Qor
