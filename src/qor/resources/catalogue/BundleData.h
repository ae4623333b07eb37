#pragma once

#include "base/collections/OrderedMap.h"
#include "engine/assets/Hash128.h"

#include <memory>

namespace Qor::ResourceManagement {

/// What a catalogue says of one bundle. Catalogues and streaming groups share records, and tell them apart by
/// identity.
struct BundleData {
    std::string bundleHash; ///< 32 hexadecimal digits, if the catalogue is honest.
    std::uint32_t bundleCrc = 0;
    bool bundleInPack = false;
    bool isStreamedAssets = false; ///< Its text assets are extracted once it is downloaded.
    std::string groups;            ///< Streaming groups, separated by ";".
    std::string bundleName;
    std::vector<std::string> bundleDependencies;
    std::int64_t bundleSize = 0;
    std::vector<std::string> bundleAssets; ///< Not stored; see `BundleDatas::CollectAllBundleAssets`.

    /// Empty pieces are kept. The list is shared by all callers and lives for good. Safe on any thread.
    static const std::vector<std::string>& GetGroups(const std::string& groups);

    bool IsOnDemand() const { return !bundleInPack; }
    const std::vector<std::string>& Groups() const { return GetGroups(groups); }
    Engine::Hash128 bundleHash128() const { return Engine::Hash128::Parse(bundleHash); }
    void set_bundleHash128(const Engine::Hash128& hash) { bundleHash = hash.ToString(); }
};

/// The bundle that holds an asset.
struct BundleName {
    std::string bundleName;
};

struct SpriteInfo {
    std::string atlasPath; ///< Empty for a sprite that is in no atlas.
    std::string spriteName;
};

/// Records by bundle name.
using BundleTable = Base::OrderedMap<std::string, std::shared_ptr<BundleData>>;
using NameTable = Base::OrderedMap<std::string, std::shared_ptr<const BundleName>>;
using SpriteTable = Base::OrderedMap<std::string, std::shared_ptr<const SpriteInfo>>;
using PathTable = Base::OrderedMap<std::string, std::string>;

/// The sum of the sizes.
std::int64_t TotalSize(const BundleTable& bundles);

} // namespace Qor::ResourceManagement
