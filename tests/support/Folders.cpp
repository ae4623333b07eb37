/*
 * Makes and removes temporary folders, writes files into them and finds paths in the build folder.
 */
#include "support/Folders.h"

#include "base/Error.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace Testing {

TemporaryFolder::TemporaryFolder() : m_Path(fs::temp_directory_path() / "qor-test-XXXXXX") {
    // mkdtemp writes the final name over the X characters, directly in m_Path.
    if (!mkdtemp(m_Path.data()))
        throw Base::IoError::FromErrno("Cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view content) const {
    const fs::path path = *this / name;
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string BuildPath(std::string_view relative) {
    // For a program at /build/bin/test, the two parent steps give /build.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

} // namespace Testing
