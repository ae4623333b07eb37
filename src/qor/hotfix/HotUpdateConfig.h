#pragma once

#include "qor/common/settings/QorProjectSetting.h"

namespace Qor {

/// Which hot-update code `HotFixMgr` loads, and from where. An update can replace this asset, so it holds
/// nothing that decides whom to trust.
struct HotUpdateConfig : Settings::QorProjectSetting<HotUpdateConfig> {
    using Names = std::vector<std::string>;

    /// While false, `HotFixMgr::Initialize` does nothing.
    static inline bool bUseHotFix = true;

    /// Left for the game to load by itself. Write them without ".dll".
    Names CannotAutoLoadDllNames;

    /// The assemblies, in the order of loading, with or without ".dll".
    Names HotupdateDllNames;
    Names HotupdateAsmdefNames;

    /// The metadata files, without their final ".bytes".
    Names AOTAssemblys;

    std::string HotUpdateDllPath;   ///< For build tools.
    std::string MetadataAOTDllPath; ///< For build tools.

    /// What the asset paths of assemblies and of metadata files begin with.
    std::string BundlePath = "Assets/Domain/";
    std::string MetaBundlePath = "Assets/Domain/";

    // The rest is for build tools.
    Names PreserveSkipAssembly;
    Names PreserveSkipAssemblyPrefix{"Engine.", "System."};
    Names MetaSkipList{"Framework.Resource.dll", "Z3K.Mav.dll"};
    Names ExtraAotMetaAssemblyFiles;
    Names BaseAotMetaAssemblyFiles{"System.dll"};
};

} // namespace Qor
