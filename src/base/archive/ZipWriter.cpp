/*
 * Collects entries in memory, compressed or stored, and lays them out as a ZIP archive on request.
 * Add and AddFile go through AddFrom, which compresses and checksums the content as it comes.
 * ToBytes and Save go through WriteTo, which puts out each entry behind its header and the
 * directory last. SetTime may come before or after the entries, because the stamp is read only
 * while writing.
 */
#include "base/archive/ZipWriter.h"

#include "base/archive/Deflate.h"
#include "base/crypto/Digest.h"
#include "base/io/BinaryWriter.h"
#include "base/io/File.h"

#include <limits>

namespace Base {
namespace {

constexpr std::uint32_t LocalHeaderMark = 0x04034B50;
constexpr std::uint32_t DirectoryEntryMark = 0x02014B50;
constexpr std::uint32_t EndMark = 0x06054B50;
constexpr std::uint16_t Version = 20;
constexpr std::uint16_t MadeOnUnix = 3 << 8;
// Names are written byte for byte, so callers must pass UTF-8.
constexpr std::uint16_t NamesAreUtf8 = 1 << 11;
constexpr std::uint16_t StoreMethod = 0;
constexpr std::uint16_t DeflateMethod = 8;
constexpr std::uint32_t PlainFileAttributes = 0100644U << 16;

// A field's highest value announces the 64-bit extension, which is not written.
template <class Field>
Field Fit(std::uint64_t value) {
    // For a 16-bit field 65,534 passes and 65,535 throws.
    if (value >= std::numeric_limits<Field>::max())
        throw OverflowError("The content is too large for a ZIP archive.");
    return static_cast<Field>(value);
}

void WriteDirectoryEntry(BinaryWriter& out, ByteView sharedFields, std::string_view name,
                         std::uint64_t offset) {
    out.Write<std::uint32_t>(DirectoryEntryMark);
    out.Write<std::uint16_t>(MadeOnUnix | Version);
    // These fields include the name's length but not the name, which has to come after the
    // directory's own fields.
    out.WriteBytes(sharedFields);
    out.Write<std::uint16_t>(0); // Comment length
    out.Write<std::uint16_t>(0); // Disk
    out.Write<std::uint16_t>(0); // Internal attributes
    out.Write<std::uint32_t>(PlainFileAttributes);
    out.Write<std::uint32_t>(Fit<std::uint32_t>(offset));
    out.WriteBytes(AsBytes(name));
}

void EndDirectory(BinaryWriter& directory, std::size_t count, std::uint64_t offset) {
    // Taken before the writes below, since the end record goes into the same writer but does not
    // count towards the directory's size.
    const auto size = Fit<std::uint32_t>(directory.Size());
    directory.Write<std::uint32_t>(EndMark);
    directory.Write<std::uint32_t>(0);                         // This disk and the directory's
    directory.Write<std::uint16_t>(Fit<std::uint16_t>(count)); // On this disk
    directory.Write<std::uint16_t>(Fit<std::uint16_t>(count));
    directory.Write<std::uint32_t>(size);
    directory.Write<std::uint32_t>(Fit<std::uint32_t>(offset));
    directory.Write<std::uint16_t>(0); // Comment length
}

} // namespace

template <class Produce>
void ZipWriter::AddFrom(std::string_view name, int level, Produce produce) {
    if (name.empty() || m_Entries.Contains(name))
        throw ArgumentError("The entry name \"" + std::string(name) + "\" is empty or taken.", "name");

    // Built apart from m_Entries, so an exception while reading or compressing leaves the map
    // untouched.
    Entry entry{.deflated = level != Stored};
    std::optional<Detail::Deflater> deflater;
    if (entry.deflated)
        deflater.emplace(entry.data, Detail::Framing::Raw, level);
    produce([&](ByteView chunk) {
        // Checks the running total before the chunk is used; the checksum then carries on from the
        // previous chunk.
        entry.size = Fit<std::uint32_t>(entry.size + chunk.size());
        entry.crc = Crc32(chunk, entry.crc);
        if (deflater)
            deflater->Write(chunk);
        else
            entry.data.insert(entry.data.end(), chunk.begin(), chunk.end());
    });
    // Must come before the move below, because the deflater writes through a reference to
    // `entry.data`.
    if (deflater)
        deflater->Finish();
    m_Entries.Add(name, std::move(entry));
}

void ZipWriter::SetTime(const DateTime& time) {
    const auto field = [&](std::string_view pattern) { return std::stoi(time.ToString(pattern)); };
    // Packs the years since 1980, the month and the day: 15 March 2024 gives 44 << 9 | 3 << 5 | 15
    // = 22639. Earlier years count as 1980.
    m_Date =
        static_cast<std::uint16_t>(std::max(field("yyyy") - 1980, 0) << 9 | field("M") << 5 | field("d"));
    // Seconds are halved to fit 5 bits, so 13:45:31 reads back as 13:45:30: 26624 + 1440 + 15 =
    // 28079.
    m_TimeOfDay = static_cast<std::uint16_t>(field("H") << 11 | field("m") << 5 | field("s") / 2);
}

void ZipWriter::Add(std::string_view name, ByteView content, int level) {
    AddFrom(name, level, [&](auto take) { take(content); });
}

void ZipWriter::AddFile(std::string_view name, const std::string& path, int level) {
    AddFrom(name, level, [&](auto take) { File(path, FileMode::Read).ReadToEnd(take); });
}

/// What an entry's own header and its line in the directory have in common.
Bytes ZipWriter::SharedFields(std::string_view name, const Entry& entry) const {
    BinaryWriter out;
    out.Write<std::uint16_t>(Version);
    out.Write<std::uint16_t>(NamesAreUtf8);
    out.Write<std::uint16_t>(entry.deflated ? DeflateMethod : StoreMethod);
    out.Write<std::uint16_t>(m_TimeOfDay);
    out.Write<std::uint16_t>(m_Date);
    out.Write<std::uint32_t>(entry.crc);
    out.Write<std::uint32_t>(Fit<std::uint32_t>(entry.data.size()));
    out.Write<std::uint32_t>(Fit<std::uint32_t>(entry.size));
    out.Write<std::uint16_t>(Fit<std::uint16_t>(name.size()));
    out.Write<std::uint16_t>(0); // Length of extra fields
    return out.Take();
}

template <class Put>
void ZipWriter::WriteTo(Put put) const {
    BinaryWriter directory;
    std::uint64_t offset = 0;
    for (const auto& [name, entry] : m_Entries) {
        const Bytes fields = SharedFields(name, entry);
        // The directory needs the offset at which this entry's header begins, so the offset
        // advances only at the end of the loop. A 5-byte name with 10 bytes of data moves it by 4
        // + 26 + 5 + 10 = 45.
        WriteDirectoryEntry(directory, fields, name, offset);

        BinaryWriter header;
        header.Write<std::uint32_t>(LocalHeaderMark);
        header.WriteBytes(fields);
        header.WriteBytes(AsBytes(name));
        put(header.View());
        put(entry.data);
        offset += header.Size() + entry.data.size();
    }
    EndDirectory(directory, m_Entries.size(), offset);
    put(directory.View());
}

Bytes ZipWriter::ToBytes() const {
    BinaryWriter archive;
    WriteTo([&](ByteView bytes) { archive.WriteBytes(bytes); });
    return archive.Take();
}

void ZipWriter::Save(const std::string& path) const {
    AtomicFile file(path);
    WriteTo([&](ByteView bytes) { file.Write(bytes); });
    // Reached only when WriteTo has not thrown, so a partly written archive is not committed.
    file.Commit();
}

} // namespace Base
