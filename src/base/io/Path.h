#pragma once

#include <string>
#include <string_view>

// Work on the text of paths; nothing here touches the disk. Both kinds of slash separate.
namespace Base {

/// "a/b.tar.gz" gives "b.tar.gz".
std::string FileName(std::string_view path);

/// "a/b.tar.gz" gives "b.tar".
std::string FileStem(std::string_view path);

/// "a/b.tar.gz" gives ".gz". Empty when the name has no dot or ends in one.
std::string FileExtension(std::string_view path);

/// "a/b/c" gives "a/b", "/a" gives "/" and "a" gives "".
std::string FolderOf(std::string_view path);

/// Joins with one slash, skipping empty pieces. An absolute piece replaces all before it, so a name from
/// outside goes through `CombineBelow` instead.
std::string CombinePath(std::string_view first, std::string_view second);

template <class... More>
std::string CombinePath(std::string_view first, std::string_view second, std::string_view third,
                        const More&... more) {
    return CombinePath(CombinePath(first, second), third, more...);
}

/// Whether `name` names one entry of a folder: not empty, "." or "..", and without slashes or a zero byte.
bool IsPlainPathComponent(std::string_view name);

/// Whether `relative` names something below whichever folder it is joined to: it is not absolute, has no ".."
/// piece and no zero byte, and is not the folder itself.
bool StaysBelowFolder(std::string_view relative);

/// `CombinePath` that throws InvalidDataError unless `relative` stays below the folder.
std::string CombineBelow(std::string_view folder, std::string_view relative);

} // namespace Base
