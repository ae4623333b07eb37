/*
 * Maps a file for the object's lifetime; the mapping outlives the descriptor, which closes when
 * the constructor ends.
 */
#include "base/io/MappedFile.h"

#include "base/Error.h"
#include "base/io/Descriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace Base {

MappedFile::MappedFile(const std::string& path) {
    const Descriptor file(RetryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
    struct stat status{};
    if (!file.IsOpen() || ::fstat(file.Number(), &status) != 0)
        throw IoError::FromErrno("Cannot open " + path);
    if (!std::in_range<std::size_t>(status.st_size))
        throw IoError::FromErrno("Cannot map " + path, EFBIG);
    // mmap refuses a length of zero, so an empty file keeps a null address and an empty View.
    if (status.st_size == 0)
        return;

    m_Size = static_cast<std::size_t>(status.st_size);
    m_Address = ::mmap(nullptr, m_Size, PROT_READ, MAP_PRIVATE, file.Number(), 0);
    // The destructor does not run after this throw, so MAP_FAILED never reaches munmap.
    if (m_Address == MAP_FAILED)
        throw IoError::FromErrno("Cannot map " + path);
}

MappedFile::~MappedFile() {
    if (m_Address)
        ::munmap(m_Address, m_Size);
}

} // namespace Base
