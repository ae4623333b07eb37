#pragma once

#include "qor/common/settings/QorProjectSetting.h"

namespace Displaykey {

class DisplayKeySettings : public Qor::Settings::QorProjectSetting<DisplayKeySettings> {
public:
    std::string resPath; ///< For tools.
    /// The main group's `DKPathAssetList`. Another group's has the same file name, in a folder beside it that
    /// is named after the group.
    std::string manifestPath;
    std::string ScriptPath;   ///< For tools.
    std::string typeNamePath; ///< The `DKTypeDef`.
    std::vector<std::string> groups;
    std::string mainGroup = "Main";
};

} // namespace Displaykey
