#pragma once

#include "base/collections/OrderedMap.h"
#include "qor/resources/displaykey/DisplayKeyAssets.h"

namespace Displaykey {

/// Turns the numbers by which game data names its visuals into asset paths.
///
///     auto model = ResourceMgr::LoadSceneObject(DisplayKeyExtension::ToDisplayKeyAssetPath(monster.model));
///
/// The tables are loaded on first use and never released; a group that is still to be downloaded joins them
/// when its streaming group has arrived. Main thread only.
class DisplayKeyExtension {
public:
    using Tables = Base::OrderedMap<int, Engine::Handle<DisplayKeyPathAsset>>;

    /// One merged table for each type, in the order in which the types were met. A later table's key wins.
    static const Tables& DisplayKeyAsset();

    /// Both log an error and give "" for an unknown key. Without a type, the first table that has it answers.
    static std::string ToDisplayKeyAssetPath(int displayKey);
    static std::string ToDisplayKeyAssetPath(int displayKey, int type);

    /// The asset path of the group's list of tables.
    static std::string GetManifestPath(const std::string& groupName);
};

} // namespace Displaykey
