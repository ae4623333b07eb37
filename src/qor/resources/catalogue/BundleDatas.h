#pragma once

#include "base/io/MemoryStream.h"
#include "qor/resources/catalogue/Address.h"
#include "qor/resources/catalogue/BundleData.h"

namespace Qor::ResourceManagement {

/// A catalogue file as it is stored, with its reader and writer; docs/formats.md has the layout. Lookups
/// belong to `BundleManifest`. One thread at a time.
class BundleDatas {
public:
    std::int32_t Version = 7;
    BundleTable Datas;
    NameTable Names;     ///< By asset path.
    SpriteTable Sprites; ///< By the sprite's asset path.
    PathTable Atlases;   ///< By atlas name.
    ResourceManagement::Address Address;

    static void Serialize(const std::string& path, const BundleDatas& o);

    /// Null after a logged failure.
    static std::unique_ptr<BundleDatas> Deserialize(const std::string& path);
    static std::unique_ptr<BundleDatas> Deserialize(const Base::MemoryStream& stream);

    /// The other's entries win, and its records are shared. Null is ignored.
    void Merge(const BundleDatas* other);

    void AddAddress(std::string_view key, std::string_view address, std::string assetPath);
    bool RemoveAddress(std::string_view key, std::string_view address);

    /// Fills each record's `bundleAssets` from `Names`.
    void CollectAllBundleAssets();
};

} // namespace Qor::ResourceManagement
