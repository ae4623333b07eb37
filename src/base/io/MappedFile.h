#pragma once

#include "base/Bytes.h"

#include <string>

namespace Base {

/// A file's content as read-only memory, which the system reads in as it is touched. Safe on any thread.
///
/// The file may be deleted or replaced by a rename meanwhile, but must not be shortened in place.
class MappedFile {
public:
    /// Throws an IoError that names the path.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    ByteView View() const { return {static_cast<const std::uint8_t*>(m_Address), m_Size}; }

private:
    void* m_Address = nullptr;
    std::size_t m_Size = 0;
};

} // namespace Base
