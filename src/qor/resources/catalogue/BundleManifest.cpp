/*
 * Holds a catalogue in lookup form and leads from an address to a bundle: `GetAssetPath` gives the
 * path, `GetBundleName` the bundle that holds it and `GetBundleData` that bundle's record. Every
 * `Create` form ends in `ReadFromStream`, which clears, decodes through `BundleDatas` and hands
 * the result to `Take`. `Merge` lays another catalogue over this one, and `Diff` compares two. The
 * address group is one setting shared by all instances.
 */
#include "qor/resources/catalogue/BundleManifest.h"

#include "base/Immortal.h"
#include "base/io/File.h"
#include "engine/assets/BundleCache.h"
#include "qor/common/D.h"
#include "qor/resources/catalogue/CatalogueFile.h"

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

std::string& CurrentAddressGroup() {
    static Immortal<std::string> group;
    return *group;
}

template <class Value>
Value FindOrDefault(const OrderedMap<std::string, Value>& table, std::string_view key) {
    const Value* value = table.Find(key);
    return value ? *value : Value();
}

// Rebuilds a table under the target's own key comparison. The values are moved out, so `from` is
// of no use afterwards. `Add` is used instead of `Set` so that keys which become equal under that
// comparison are not silently overwritten.
template <class Value>
void AddAll(OrderedMap<std::string, Value>& from, OrderedMap<std::string, Value>& to) {
    to.Reserve(from.size());
    for (auto& [key, value] : from)
        to.Add(key, std::move(value));
}

} // namespace

const std::string& BundleManifest::AddressGroup() {
    return CurrentAddressGroup();
}

void BundleManifest::SetAddressGroup(std::string group) {
    CurrentAddressGroup() = std::move(group);
}

std::shared_ptr<BundleManifest> BundleManifest::Create(const MemoryStream& stream) {
    auto manifest = std::make_shared<BundleManifest>();
    return manifest->ReadFromStream(&stream) ? manifest : nullptr;
}

std::shared_ptr<BundleManifest> BundleManifest::Create(ByteView bytes) {
    try {
        return Create(CatalogueFile::StreamOver(bytes));
    } catch (...) {
        D::Error(CatalogueFile::FailureText());
        return nullptr;
    }
}

std::shared_ptr<BundleManifest> BundleManifest::Create(const Bytes& data) {
    return Create(MemoryStream(data));
}

std::shared_ptr<BundleManifest> BundleManifest::CreateFromFile(const std::string& manifestPath) {
    return Create(MemoryStream(ReadAllBytes(manifestPath)));
}

bool BundleManifest::ReadFromStream(const MemoryStream* stream) {
    // A failed read thus leaves the tables empty, not with their former content. `Version` is not
    // reset.
    Clear();
    const auto data = stream ? BundleDatas::Deserialize(*stream) : nullptr;
    if (data)
        Take(std::move(*data));
    return data != nullptr;
}

// Copies the tables, where `ReadFromStream` moves them, but the bundle records stay shared with
// `data`.
bool BundleManifest::ReadFromData(const BundleDatas* data) {
    Clear();
    if (data)
        Take(*data);
    return data != nullptr;
}

void BundleManifest::Take(BundleDatas data) {
    // The two large tables compare keys as the file's do, and can be taken whole.
    AddAll(data.Datas, m_Datas);
    m_Names = std::move(data.Names);
    m_Sprites = std::move(data.Sprites);
    AddAll(data.Atlases, m_Atlases);
    AddAll(data.Address, m_Address);
}

void BundleManifest::Clear() {
    m_Datas.Clear();
    m_Names.Clear();
    m_Sprites.Clear();
    m_Atlases.Clear();
    m_Address.Clear();
    Meta.Clear();
}

// Tries the current group's addresses, then exact paths, then remembered corrections, and only
// then walks all paths. An address with an empty path counts as not found.
std::string BundleManifest::GetAssetPath(const std::string& address) {
    if (auto path = m_Address.Get(AddressGroup(), address); path && !path->empty())
        return std::move(*path);
    if (m_Names.Contains(address))
        return address;
    if (const std::string* corrected = Meta.Find(address))
        return *corrected;

    // If only "UI/A.png" exists, the first request for "ui/a.png" walks, warns and fills `Meta`;
    // the next is answered from `Meta` without a warning. Where several paths differ only in case,
    // the first one met wins.
    for (const auto& [path, holder] : m_Names) {
        if (EqualsIgnoreCase(path, address)) {
            Meta.Add(address, path);
            QOR_WARNING(D::cGlobal, "请求的资源路径大小写与实际资源路径不一致:\n请求路径: " + address +
                                        "\n资源路径: " + path);
            return path;
        }
    }
    // Misses are not remembered, so each repeat of an unknown address walks again.
    return address;
}

std::shared_ptr<const BundleName> BundleManifest::GetBundleName(std::string_view assetPath) const {
    return FindOrDefault(m_Names, assetPath);
}

std::shared_ptr<const SpriteInfo> BundleManifest::GetSpriteInfo(std::string_view assetPath) const {
    return FindOrDefault(m_Sprites, assetPath);
}

std::shared_ptr<BundleData> BundleManifest::GetBundleData(std::string_view bundleName) const {
    return FindOrDefault(m_Datas, bundleName);
}

std::string BundleManifest::GetAtlasPath(std::string_view atlasName) const {
    return FindOrDefault(m_Atlases, atlasName);
}

BundleManifest& BundleManifest::Merge(const BundleManifest* manifest) {
    if (!manifest)
        return *this;
    for (const auto& [name, incoming] : manifest->m_Datas) {
        std::shared_ptr<BundleData>& held = m_Datas[name];
        // Must run before `held` is replaced. If the held record is in the package with hash A, an
        // incoming A is marked true and an incoming B false, whatever it said before. If the held
        // record is not in the package, the incoming flag stands.
        if (held && held->bundleInPack)
            incoming->bundleInPack = held->bundleHash128() == incoming->bundleHash128();
        held = incoming;
    }
    MergeDictionaryByKey(manifest->m_Names, m_Names);
    MergeDictionaryByKey(manifest->m_Sprites, m_Sprites);
    MergeDictionaryByKey(manifest->m_Atlases, m_Atlases);
    m_Address.Merge(&manifest->m_Address);
    return *this;
}

BundleTable BundleManifest::Diff(const BundleManifest* src, const BundleManifest* dst, bool contentOnly) {
    BundleTable listed;
    // A null catalogue gives the same empty table as two catalogues without differences.
    if (!src || !dst)
        return listed;
    for (const auto& [name, record] : dst->m_Datas) {
        const std::shared_ptr<BundleData> old = src->GetBundleData(name);
        const bool isSame = old && old->bundleHash128() == record->bundleHash128();
        // A bundle with an unchanged hash that is neither in the package nor cached is listed
        // without `contentOnly` and left out with it. Bundles found only in `src` are not listed
        // in either mode.
        const bool isSupplied =
            contentOnly ? isSame
                        : (isSame && old->bundleInPack) ||
                              Engine::BundleCache::IsCached(record->bundleHash, record->bundleHash128());
        if (!isSupplied)
            listed.Add(name, record);
    }
    return listed;
}

} // namespace Qor::ResourceManagement
