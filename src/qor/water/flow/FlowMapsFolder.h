#pragma once

#include "base/io/Path.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_Settings.h"

namespace Ocq {

/// A file that the flow map and the fluids keep in the water's "FlowMaps" folder, without its extension.
/// Nothing, with an error in the log, when the GUID or the data folder cannot give one.
inline std::optional<std::string> FlowMapsFile(std::string_view guid, std::string_view name) {
    const std::optional<std::string> folder =
        Oc_Extensions::GetWaterFolder(Ocq_Settings::DataPaths::FlowmapFolder, guid);
    return folder ? std::optional(Base::CombinePath(*folder, name)) : std::nullopt;
}

} // namespace Ocq
