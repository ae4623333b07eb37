#pragma once

#include "base/Bytes.h"
#include "base/io/Descriptor.h"

#include <chrono>
#include <functional>
#include <string>

// Whatever fails here throws an IoError that names the path and carries errno.
namespace Base {

enum class FileMode {
    Read,
    Create,    ///< Writes; empties a file that exists.
    CreateNew, ///< Writes; fails when the file exists.
    Append,    ///< Writes at the end; makes a missing file.
    Update,    ///< Reads and writes, from the start; makes a missing file.
};

/// An open file, with no buffer of its own. One thread at a time, except for `ReadAt`.
///
/// The destructor closes in silence: a writer calls `Close` to learn of a late failure.
class File {
public:
    File() = default;
    File(std::string path, FileMode mode);

    bool IsOpen() const { return m_Descriptor.IsOpen(); }
    const std::string& Path() const { return m_Path; }
    std::uint64_t Size() const;

    /// Returns how many bytes were read, which is less than the buffer holds only at the end of the file.
    std::size_t Read(std::span<std::uint8_t> buffer);
    /// The same from `offset`, leaving the position alone.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
    /// Hands over the rest of the file in pieces.
    void ReadToEnd(const std::function<void(ByteView)>& take);

    void Write(ByteView bytes);
    void Write(std::string_view text) { Write(AsBytes(text)); }

    void Seek(std::uint64_t position);
    /// Sets the size, and the position to the new end.
    void Truncate(std::uint64_t size = 0);
    /// Waits until what was written is on the storage device.
    void Sync();
    void Close();

private:
    std::string m_Path;
    Descriptor m_Descriptor;
};

/// Replaces a file so that readers see all of the old content or all of the new, even after a crash.
///
///     AtomicFile file(path);
///     file.Write(header);
///     file.Write(body);
///     file.Commit();
///
/// Makes missing folders. Without `Commit` the old file stays and the temporary one is removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Beside the target, and different for every writer.
    const std::string& TemporaryPath() const { return m_File.Path(); }

    void Write(ByteView bytes) { m_File.Write(bytes); }
    void Write(std::string_view text) { m_File.Write(text); }
    void Seek(std::uint64_t position) { m_File.Seek(position); }
    void Commit();

private:
    std::string m_Path;
    File m_File;
    bool m_Committed = false;
};

Bytes ReadAllBytes(const std::string& path);
/// Decoded by `DecodeText`.
std::string ReadAllText(const std::string& path);

/// Writes through an `AtomicFile`.
void WriteAtomically(const std::string& path, ByteView bytes);
void WriteAtomically(const std::string& path, std::string_view text);

/// These two never throw. A folder is not a file.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

std::uint64_t FileSize(const std::string& path);

/// False when there was nothing to delete.
bool DeleteFile(const std::string& path);
/// With all that it holds; links are not followed. False when there was nothing to delete.
bool DeleteFolder(const std::string& path);

/// Replaces a file at `to`, through an `AtomicFile`.
void CopyFile(const std::string& from, const std::string& to);

/// Makes the folder and those above it. An empty path is the current folder.
void CreateFolders(const std::string& path);

struct FileEntry {
    std::string path; ///< Starts with the folder that was listed.
    std::uint64_t size = 0;
    std::chrono::system_clock::time_point writeTime;
    std::chrono::system_clock::time_point creationTime; ///< The write time where the file system keeps none.
};

enum class Listing { TopOnly, Recursive };

FileEntry DescribeFile(const std::string& path);

/// Sorted by path. Links to folders are not entered, and a file that vanishes meanwhile is left out.
std::vector<FileEntry> ListFiles(const std::string& folder, Listing listing = Listing::Recursive);

/// The paths of the folders directly in `folder`, sorted.
std::vector<std::string> ListFolders(const std::string& folder);

} // namespace Base
