/*
 * Converts a catalogue between memory and its file form: a version, a string table, then five
 * sections that refer to most texts by a four-byte id. `Writer` encodes the sections first and
 * gathers the texts as it goes; `Reader` loads the texts first and then takes the sections in the
 * same order, so a change to the layout must be made in both classes. Both directions pass the
 * encoded bytes through `CatalogueFile`. The `Deserialize` forms catch whatever is thrown, log it
 * and give null, while `Serialize` lets exceptions pass.
 */
#include "qor/resources/catalogue/BundleDatas.h"

#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "base/io/File.h"
#include "qor/common/D.h"
#include "qor/resources/catalogue/BundleManifest.h"
#include "qor/resources/catalogue/CatalogueFile.h"
#include "qor/resources/catalogue/HashTable.h"

#include <array>
#include <cstring>
#include <unordered_map>

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

constexpr std::size_t IdSize = 4;
// In bytes: key id 4, empty hash text 1, two flags 2, groups id 4, dependency count 4, size 8 and
// checksum 4, which makes 27.
constexpr std::size_t SmallestRecord = 27;

/// Texts get their ids in the order in which the sections first use them.
class Writer {
public:
    Bytes Write(const BundleDatas& image) {
        WriteTable(image.Datas,
                   [this](const auto& record) { WriteRecord(Require(record, "A bundle record")); });
        WriteTable(image.Names,
                   [this](const auto& name) { WriteId(Require(name, "A bundle name").bundleName); });
        WriteTable(image.Sprites, [this](const auto& sprite) {
            WriteId(Require(sprite, "A sprite record").atlasPath);
            WriteId(sprite->spriteName);
        });
        WritePaths(image.Atlases);
        WriteTable(image.Address,
                   [this](const auto& group) { WritePaths(Require(group, "An address group")); });

        // The string table comes before the sections in the file but is complete only after the
        // last of them is encoded, hence the separate `m_Sections` buffer.
        BinaryWriter file;
        file.Write<std::int32_t>(image.Version);
        file.WriteCount(m_Texts.Count());
        for (const auto& [id, text] : m_Texts) {
            file.Write<std::int32_t>(id);
            file.WriteText(text);
        }
        file.WriteBytes(m_Sections.View());
        return file.Take();
    }

private:
    void WriteId(std::string_view text) {
        m_Texts.Add(text);
        m_Sections.Write<std::int32_t>(m_Texts[text]);
    }

    // The common shape of every section: a count, then for each entry the key's id followed by
    // whatever `writeValue` emits.
    void WriteTable(const auto& table, auto writeValue) {
        m_Sections.WriteCount(table.size());
        for (const auto& [key, value] : table) {
            WriteId(key);
            writeValue(value);
        }
    }

    void WritePaths(const PathTable& paths) {
        WriteTable(paths, [this](const std::string& path) { WriteId(path); });
    }

    // The field order must match `ReadRecord`. The hash is stored in place instead of by id, and
    // the bundle's name is left out because it is the table key.
    void WriteRecord(const BundleData& record) {
        m_Sections.WriteText(record.bundleHash);
        m_Sections.Write<bool>(record.bundleInPack);
        m_Sections.Write<bool>(record.isStreamedAssets);
        WriteId(record.groups);
        m_Sections.WriteCount(record.bundleDependencies.size());
        for (const std::string& dependency : record.bundleDependencies)
            WriteId(dependency);
        m_Sections.Write<std::int64_t>(record.bundleSize);
        m_Sections.Write<std::uint32_t>(record.bundleCrc);
    }

    HashTable m_Texts{true, false};
    BinaryWriter m_Sections;
};

/// The string table of a file being read. Our writer numbers its texts in order, and those stay where they
/// lie in the file; only a file with other ids pays for a `HashTable`.
class StoredTexts {
public:
    // Id 0 is the empty text from the start. Ids 1, 2, 5, 3 put the first two in `m_InOrder` and
    // both 5 and 3 in `m_Others`: once one id has gone there, all new ones follow. Otherwise
    // `m_InOrder` could grow up to an id that `m_Others` already holds, and a conflict between the
    // two would go unnoticed.
    void Add(std::int32_t id, std::string_view text) {
        if (std::cmp_equal(id, m_InOrder.size()) && m_Others.Count() == 1)
            return m_InOrder.push_back(text);
        if (IsInOrder(id) && (*this)[id] == text)
            return;
        if (IsInOrder(id))
            m_Others.Add(id, (*this)[id]); // For the conflict to be reported.
        m_Others.Add(id, text);
    }

    /// The text, or nothing for an id that is not in order.
    std::string_view InOrder(std::int32_t id) const {
        return IsInOrder(id) ? m_InOrder[static_cast<std::size_t>(id)] : std::string_view();
    }

    std::string_view operator[](std::int32_t id) const {
        return IsInOrder(id) ? m_InOrder[static_cast<std::size_t>(id)] : m_Others[id];
    }

private:
    bool IsInOrder(std::int32_t id) const { return id >= 0 && std::cmp_less(id, m_InOrder.size()); }

    // Views into the file's content, which must outlive this object.
    std::vector<std::string_view> m_InOrder{""};
    HashTable m_Others{true, false};
};

// Decodes one catalogue, once: the input position and the text budget are used up along the way.
// It keeps views of `content`, so the caller must hold those bytes until `Read` returns; the image
// itself gets copies.
class Reader {
public:
    explicit Reader(ByteView content)
        : m_Content(content), m_Input(content), m_TextBudget(LongestExpansion * content.size()) {}

    std::unique_ptr<BundleDatas> Read() {
        auto image = std::make_unique<BundleDatas>();
        image->Version = m_Input.Read<std::int32_t>();
        ReadTexts();
        // The argument of each `ReadCount` is the fewest bytes that one entry can take, so that a
        // count can be judged before `Reserve` acts on it.
        ReadTable(image->Datas, m_Input.ReadCount(SmallestRecord),
                  [this](auto& name) { return ReadRecord(name); });
        ReadNames(image->Names, m_Input.ReadCount(2 * IdSize));
        ReadTable(image->Sprites, m_Input.ReadCount(3 * IdSize), [this](auto&) {
            // Braces evaluate from left to right, which these two reads rely on; as plain function
            // arguments they could run in either order.
            return std::make_shared<SpriteInfo>(SpriteInfo{std::string(ReadText()), std::string(ReadText())});
        });
        ReadPaths(image->Atlases, m_Input.ReadCount(2 * IdSize));
        // The base class is named because `Address::Add`, with its three parameters, hides the
        // map's own `Add` that `ReadTable` calls.
        ReadTable<Address::OrderedMap>(image->Address, ReadLenientCount(), [this](auto&) {
            auto group = std::make_shared<AddressableNames>();
            ReadPaths(*group, ReadLenientCount());
            return group;
        });
        return image;
    }

private:
    // Four bytes name a text of any length, so a small file could ask for endless copies of a long one.
    static constexpr std::uint64_t LongestExpansion = 256;

    void ReadTexts() {
        const std::size_t count = m_Input.ReadCount(IdSize + 1);
        for (std::size_t i = 0; i < count; ++i) {
            const auto id = m_Input.Read<std::int32_t>();
            m_Texts.Add(id, m_Input.ReadTextView());
        }
    }

    // Charges every use of a text, not every distinct one. Content of 1,000 bytes may expand to
    // 256,000 bytes of text.
    std::string_view TextOf(std::int32_t id) {
        const std::string_view text = m_Texts[id];
        // Tested before the subtraction, since the unsigned budget would wrap round instead of
        // going negative.
        if (text.size() > m_TextBudget)
            throw InvalidDataError("The catalogue repeats its texts beyond reason.");
        m_TextBudget -= text.size();
        return text;
    }

    std::string_view ReadText() { return TextOf(m_Input.Read<std::int32_t>()); }

    /// In the address section a negative count stands for none.
    std::size_t ReadLenientCount() {
        return m_Input.CheckCount(std::max(m_Input.Read<std::int32_t>(), 0), 2 * IdSize);
    }

    template <class Table>
    void ReadTable(Table& table, std::size_t count, auto readValue) {
        table.Reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view key = ReadText();
            table.Add(key, readValue(key));
        }
    }

    /// The asset paths are most of a catalogue, and their table is far larger than the cache: while one path
    /// is added, the slot of one a few entries on is fetched, and the hash worked out for it is used again.
    void ReadNames(NameTable& names, std::size_t count) {
        constexpr std::size_t Ahead = 8;
        constexpr std::size_t EntrySize = 2 * IdSize;
        names.Reserve(count);
        const std::size_t start = m_Input.Position();
        // Peeks at a key's id in the raw bytes without moving `m_Input`. Entries have a fixed size
        // of 8 bytes, so the key of entry 10 lies at `start` + 80. Past the last entry the id
        // stays 0, which stands for the empty text.
        const auto prefetch = [&](std::size_t entry) {
            std::int32_t id = 0;
            if (entry < count)
                std::memcpy(&id, m_Content.data() + start + entry * EntrySize, IdSize);
            return names.Prefetch(m_Texts.InOrder(id));
        };
        std::array<NameTable::Hashed, Ahead> ahead;
        for (std::size_t i = 0; i < Ahead; ++i)
            ahead[i] = prefetch(i);
        for (std::size_t i = 0; i < count; ++i) {
            // `ahead` is a ring: at entry 3, slot 3 gives up the hash of entry 3 and takes that of
            // entry 11.
            const NameTable::Hashed hashed = std::exchange(ahead[i % Ahead], prefetch(i + Ahead));
            // This read advances the input and charges the budget, neither of which the look-ahead
            // did. Comparing address and length below is enough, because an id in order yields the
            // very same view both times.
            const std::string_view path = ReadText();
            // An id out of order was fetched as the empty text.
            if (path.data() == hashed.View().data() && path.size() == hashed.View().size())
                names.Add(hashed, ReadBundleName());
            else
                names.Add(path, ReadBundleName());
        }
    }

    void ReadPaths(PathTable& paths, std::size_t count) {
        ReadTable(paths, count, [this](auto&) { return std::string(ReadText()); });
    }

    std::shared_ptr<BundleData> ReadRecord(std::string_view name) {
        auto record = std::make_shared<BundleData>();
        record->bundleName = name;
        // Read straight from the input, so it does not count against the text budget, unlike the
        // name, groups and dependencies.
        record->bundleHash = m_Input.ReadText();
        record->bundleInPack = m_Input.Read<bool>();
        record->isStreamedAssets = m_Input.Read<bool>();
        record->groups = ReadText();
        record->bundleDependencies.resize(m_Input.ReadCount(IdSize));
        for (std::string& dependency : record->bundleDependencies)
            dependency = ReadText();
        record->bundleSize = m_Input.Read<std::int64_t>();
        record->bundleCrc = m_Input.Read<std::uint32_t>();
        return record;
    }

    /// The assets of one bundle share one record.
    std::shared_ptr<const BundleName> ReadBundleName() {
        const auto id = m_Input.Read<std::int32_t>();
        // Looked up by id, so the text is fetched, charged and copied only for the first asset of
        // a bundle; later ones just share the pointer.
        std::shared_ptr<const BundleName>& name = m_BundleNames[id];
        if (!name)
            name = std::make_shared<BundleName>(std::string(TextOf(id)));
        return name;
    }

    ByteView m_Content;
    BinaryReader m_Input;
    std::uint64_t m_TextBudget;
    StoredTexts m_Texts;
    std::unordered_map<std::int32_t, std::shared_ptr<const BundleName>> m_BundleNames;
};

std::string FailureLine() {
    return "Deserialize bundleDatas failed: " + CatalogueFile::FailureText("\n");
}

} // namespace

void BundleDatas::Serialize(const std::string& path, const BundleDatas& o) {
    // The whole image is encoded before `CatalogueFile::Write` is called, so an exception during
    // encoding leaves the file at `path` as it was.
    CatalogueFile::Write(path, Writer().Write(o));
}

std::unique_ptr<BundleDatas> BundleDatas::Deserialize(const std::string& path) {
    try {
        // Damaged content does not throw here: the stream form has already logged it and gives
        // null. The handler below is for failures such as a file that cannot be read.
        return Deserialize(MemoryStream(ReadAllBytes(path)));
    } catch (...) {
        D::Error(FailureLine());
        return nullptr;
    }
}

std::unique_ptr<BundleDatas> BundleDatas::Deserialize(const MemoryStream& stream) {
    try {
        // Declared outside the `Reader` expression because the reader only keeps views of it.
        const Bytes content = CatalogueFile::Read(stream);
        return Reader(content).Read();
    } catch (...) {
        QOR_WARNING(D::cGlobal, FailureLine());
        return nullptr;
    }
}

void BundleDatas::Merge(const BundleDatas* other) {
    if (!other)
        return;
    // `Version` keeps its value; only the tables are merged.
    BundleManifest::MergeDictionaryByKey(other->Datas, Datas);
    BundleManifest::MergeDictionaryByKey(other->Atlases, Atlases);
    BundleManifest::MergeDictionaryByKey(other->Sprites, Sprites);
    BundleManifest::MergeDictionaryByKey(other->Names, Names);
    // Paths are copied into this catalogue's own groups, so unlike bundle records, the group
    // tables are not shared with `other`.
    Address.Merge(&other->Address);
}

void BundleDatas::AddAddress(std::string_view key, std::string_view address, std::string assetPath) {
    Address.Add(key, address, std::move(assetPath));
}

bool BundleDatas::RemoveAddress(std::string_view key, std::string_view address) {
    const auto* group = Address.Find(key);
    // False also for an unknown group or a null one.
    return group && *group && (*group)->Remove(address);
}

void BundleDatas::CollectAllBundleAssets() {
    // Without this pass a second call would list every asset twice. The lists belong to the
    // records, so any other catalogue sharing a record sees them change.
    for (const auto& [name, record] : Datas)
        record->bundleAssets.clear();
    // Assets whose bundle has no record in `Datas` are skipped.
    for (const auto& [path, holder] : Names)
        if (const auto* record = Datas.Find(holder->bundleName))
            (*record)->bundleAssets.push_back(path);
}

} // namespace Qor::ResourceManagement
