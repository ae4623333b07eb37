/*
 * Takes paths apart and joins them as plain text, with NameIn finding the part behind the last
 * slash of either kind. CombineBelow lets StaysBelowFolder judge a relative path before
 * CombinePath joins it.
 */
#include "base/io/Path.h"

#include "base/Error.h"

#include <algorithm>

namespace Base {
namespace {

constexpr std::string_view Slashes = "/\\";

std::string_view NameIn(std::string_view path) {
    const std::size_t slash = path.find_last_of(Slashes);
    return slash == path.npos ? path : path.substr(slash + 1);
}

} // namespace

std::string FileName(std::string_view path) {
    return std::string(NameIn(path));
}

std::string FileStem(std::string_view path) {
    const std::string_view name = NameIn(path);
    // Without a dot rfind gives npos and the whole name stays; ".profile" has an empty stem.
    return std::string(name.substr(0, name.rfind('.')));
}

std::string FileExtension(std::string_view path) {
    const std::string_view name = NameIn(path);
    const std::size_t dot = name.rfind('.');
    return dot == name.npos || name.ends_with('.') ? std::string() : std::string(name.substr(dot));
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of(Slashes);
    // At least one character is kept, so the slash of "/a" survives as the root.
    return slash == path.npos ? std::string() : std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

std::string CombinePath(std::string_view first, std::string_view second) {
    if (first.empty() || second.starts_with('/'))
        return std::string(second);
    std::string path(first);
    // An empty name means that the first path already ends in a slash.
    if (!second.empty() && !NameIn(first).empty())
        path += '/';
    path += second;
    return path;
}

bool IsPlainPathComponent(std::string_view name) {
    return name.find_first_of(Slashes) == name.npos && StaysBelowFolder(name);
}

bool StaysBelowFolder(std::string_view relative) {
    if (relative.find_first_of(Slashes) == 0 || relative.find('\0') != relative.npos)
        return false;
    bool descends = false;
    while (!relative.empty()) {
        const std::string_view piece = relative.substr(0, relative.find_first_of(Slashes));
        if (piece == "..")
            return false;
        // Empty pieces and "." lead nowhere, so "./" alone is refused, while "a//b" passes. The
        // check above refuses "a/../b" too, although it would end below the folder.
        descends |= !piece.empty() && piece != ".";
        // The last piece has no slash behind it to remove.
        relative.remove_prefix(std::min(piece.size() + 1, relative.size()));
    }
    return descends;
}

std::string CombineBelow(std::string_view folder, std::string_view relative) {
    if (!StaysBelowFolder(relative))
        throw InvalidDataError("The path \"" + std::string(relative) + "\" does not stay below its folder.");
    return CombinePath(folder, relative);
}

} // namespace Base
