/*
 * Lays content folders over each other in one sorted map from relative path to real path, which
 * Expand and Read then look up; a later folder's file replaces an earlier one of the same relative
 * path.
 */
#include "pack/Content.h"

#include "base/Error.h"
#include "base/io/File.h"

#include <filesystem>

namespace Pack {

Content::Content(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        for (const Base::FileEntry& file : Base::ListFiles(folder))
            m_Files[std::filesystem::path(file.path).lexically_relative(folder)] = file.path;
}

std::vector<std::string> Content::Expand(const std::string& path) const {
    if (m_Files.contains(path))
        return {path};
    // The slash keeps neighbours out: "ui" matches "ui/a.png" but not "ui2/a.png".
    const std::string folder = path.ends_with('/') ? path : path + "/";
    std::vector<std::string> paths;
    for (auto file = m_Files.lower_bound(folder); file != m_Files.end() && file->first.starts_with(folder);
         ++file)
        paths.push_back(file->first);
    if (paths.empty())
        throw Base::InvalidDataError("The content has no file or folder \"" + path + "\".");
    return paths;
}

Base::Bytes Content::Read(const std::string& path) const {
    return Base::ReadAllBytes(m_Files.at(path));
}

} // namespace Pack
