#pragma once

#include "qor/resources/catalogue/BundleDatas.h"

namespace Qor::ResourceManagement {

/// A catalogue in use: turns an address or an asset path into a bundle. Bundle, atlas and group names ignore
/// case; asset paths do not. One thread at a time.
class BundleManifest {
public:
    /// Of the source that this catalogue describes; 0 for the package's.
    std::int64_t Version = 0;

    /// The variant whose addresses `GetAssetPath` uses. Main thread only.
    static const std::string& AddressGroup();
    static void SetAddressGroup(std::string group);

    /// Each gives null for a damaged catalogue. Names that differ only in case are an error that the form
    /// with a view logs, and the others throw, as they do for a missing file.
    static std::shared_ptr<BundleManifest> Create(const Base::MemoryStream& stream);
    static std::shared_ptr<BundleManifest> Create(Base::ByteView bytes);
    static std::shared_ptr<BundleManifest> Create(const Base::Bytes& data);
    static std::shared_ptr<BundleManifest> CreateFromFile(const std::string& manifestPath);

    /// Both clear first, and answer false for null.
    bool ReadFromStream(const Base::MemoryStream* stream);
    bool ReadFromData(const BundleDatas* data);
    void Clear();

    const BundleTable& Datas() const { return m_Datas; }
    const NameTable& Names() const { return m_Names; }
    const SpriteTable& Sprites() const { return m_Sprites; }
    const PathTable& Atlases() const { return m_Atlases; }
    const ResourceManagement::Address& Address() const { return m_Address; }

    /// The real path for an address, a path, or a path in the wrong case; `address` itself when nothing
    /// matches, which takes a walk over all paths to find out.
    std::string GetAssetPath(const std::string& address);

    std::shared_ptr<const BundleName> GetBundleName(std::string_view assetPath) const;
    std::shared_ptr<const SpriteInfo> GetSpriteInfo(std::string_view assetPath) const;
    std::shared_ptr<BundleData> GetBundleData(std::string_view bundleName) const;
    std::string GetAtlasPath(std::string_view atlasName) const;

    /// The other catalogue's entries win. A record that replaces one in the package is marked as in the
    /// package when its hash is the same, and since records are shared, it is so marked in `manifest` too.
    BundleManifest& Merge(const BundleManifest* manifest);

    template <class Table>
    static void MergeDictionaryByKey(const Table& from, Table& to) {
        for (const auto& [key, value] : from)
            to.Set(key, value);
    }

    /// The bundles of `dst` that are new or changed; without `contentOnly`, those that neither the package
    /// bundles of `src` nor the bundle cache supply.
    static BundleTable Diff(const BundleManifest* src, const BundleManifest* dst, bool contentOnly);

private:
    void Take(BundleDatas data);

    BundleTable m_Datas{Base::KeyComparison::IgnoreCase};
    NameTable m_Names;
    SpriteTable m_Sprites;
    PathTable m_Atlases{Base::KeyComparison::IgnoreCase};
    PathTable Meta; ///< Real paths by the wrong spellings that were asked for.
    ResourceManagement::Address m_Address{Base::KeyComparison::IgnoreCase};
};

} // namespace Qor::ResourceManagement
