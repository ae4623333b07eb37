#pragma once

#include "base/Bytes.h"

#include <memory>
#include <optional>
#include <string>

namespace Base {

struct ZipEntry {
    std::string name;       ///< From outside: pass it through `CombineBelow` before it becomes a path.
    std::uint64_t size = 0; ///< As the archive claims; `Read` checks it.
};

/// A ZIP archive of stored or deflated entries. Opening reads the directory and no entry.
///
///     const ZipReader archive = ZipReader::FromFile(path);
///     const Bytes index = archive.Read("index.json");
///
/// Several threads may read at once, and copies share the open archive. Damage throws InvalidDataError;
/// memory is taken for content that is really there, whatever sizes the archive claims.
class ZipReader {
public:
    /// Throws IoError when the file cannot be read.
    static ZipReader FromFile(const std::string& path);
    static ZipReader FromMemory(SharedBytes bytes);
    static ZipReader FromMemory(Bytes bytes);

    std::size_t Count() const;
    ZipEntry Entry(std::size_t index) const;

    /// Names are compared exactly.
    std::optional<std::size_t> Find(std::string_view name) const;

    /// Throws IndexError when there is no such entry.
    Bytes Read(std::size_t index) const;
    /// Throws KeyNotFoundError when there is no such entry.
    Bytes Read(std::string_view name) const;

private:
    class Archive;
    explicit ZipReader(std::shared_ptr<Archive> archive) : m_Archive(std::move(archive)) {}

    std::shared_ptr<Archive> m_Archive;
};

} // namespace Base
