#pragma once

#include "base/Bytes.h"
#include "base/collections/OrderedMap.h"
#include "base/text/DateTime.h"

#include <string>

namespace Base {

/// Builds a ZIP archive in memory. The same entries always give the same bytes: no owner is stored, and no
/// time unless one is set.
///
///     ZipWriter archive;
///     archive.Add("index.json", AsBytes(index));
///     archive.AddFile("music.ogg", path, ZipWriter::Stored);
///     archive.Save(target);
///
/// A name that is empty or repeated throws ArgumentError, and 4 GiB or 65,535 entries throw OverflowError.
/// An entry that fails leaves the archive as it was.
class ZipWriter {
public:
    /// Levels from 1 to 9 deflate.
    static constexpr int Stored = 0;
    static constexpr int DefaultLevel = 6;
    static constexpr int Smallest = 9;

    /// Stamps every entry, as that clock reads.
    void SetTime(const DateTime& time);

    void Add(std::string_view name, ByteView content, int level = DefaultLevel);
    /// Reads the file now, in pieces.
    void AddFile(std::string_view name, const std::string& path, int level = DefaultLevel);

    Bytes ToBytes() const;
    /// Writes through an `AtomicFile`.
    void Save(const std::string& path) const;

private:
    struct Entry {
        bool deflated = false;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        Bytes data;
    };

    template <class Produce>
    void AddFrom(std::string_view name, int level, Produce produce);
    template <class Put>
    void WriteTo(Put put) const;
    Bytes SharedFields(std::string_view name, const Entry& entry) const;

    OrderedMap<std::string, Entry> m_Entries;
    std::uint16_t m_Date = 1 << 5 | 1; // 1 January 1980, the earliest that the format knows.
    std::uint16_t m_TimeOfDay = 0;
};

} // namespace Base
