#pragma once

namespace Qor::ResourceManagement {

/// Main thread only.
class AssetCollectUtility {
public:
    /// Arms the collector: set when a handle is made or loses its last holder, cleared by a bundle sweep.
    static bool AssetModified() { return s_AssetModified; }
    static void SetAssetModified(bool value) { s_AssetModified = value; }

private:
    static inline bool s_AssetModified = false;
};

} // namespace Qor::ResourceManagement
