/*
 * Turns system calls on files into methods that finish the whole job or throw through Fail. Fill
 * and File::Write loop over partial transfers, so callers need not. AtomicFile writes to a
 * temporary file in the target's folder, and Commit must come last, since its rename is what puts
 * the content under the target's name. WriteAtomically and CopyFile are built on it. The listing
 * functions share Walk for the directory and Status for the facts about an entry.
 */
#include "base/io/File.h"

#include "base/Error.h"
#include "base/io/Path.h"
#include "base/text/Unicode.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

namespace Base {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t ChunkSize = 64 * 1024;

// The default argument is evaluated at the call, so errno is taken before the formatting can
// change it.
[[noreturn]] void Fail(std::string_view action, const std::string& path, int number = errno) {
    throw IoError::FromErrno(fmt::format("Cannot {} {}", action, path), number);
}

bool HasZeroByte(const std::string& path) {
    return path.find('\0') != path.npos;
}

// The system would stop at a zero byte and act on another file.
const char* Native(const std::string& path) {
    if (HasZeroByte(path))
        Fail("use the path", path, EINVAL);
    return path.c_str();
}

int OpenFlags(FileMode mode) {
    switch (mode) {
    case FileMode::Create: return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    case FileMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    case FileMode::Update: return O_RDWR | O_CREAT;
    case FileMode::Read: break;
    }
    return O_RDONLY;
}

/// `read(rest, done)` is the system call.
template <class Read>
std::size_t Fill(std::span<std::uint8_t> buffer, const std::string& path, Read read) {
    std::size_t done = 0;
    // A call may give less than asked, so the next one goes on behind what has arrived; a count of
    // zero means the end.
    while (done < buffer.size()) {
        const ssize_t count = RetryInterrupted([&] { return read(buffer.subspan(done), done); });
        if (count < 0)
            Fail("read", path);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// The target's name is left out, since it may already be as long as a name can be.
File CreateTemporaryBeside(const std::string& path) {
    // A bare name such as "a.txt" has an empty parent, for which CreateFolders does nothing and
    // CombinePath adds no slash, so the temporary file lands in the current folder like its
    // target.
    const std::string folder = fs::path(Native(path)).parent_path();
    CreateFolders(folder);
    std::random_device random;
    return {CombinePath(folder, fmt::format(".{:08x}{:08x}.tmp", random(), random())), FileMode::CreateNew};
}

// On failure errno still holds the reason, for callers that go on to Fail. Links are followed.
std::optional<struct statx> Status(const std::string& path) {
    struct statx status{};
    if (::statx(AT_FDCWD, Native(path), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    return status;
}

bool IsOfKind(const std::string& path, unsigned kind) {
    // Native would throw on a zero byte, so such a path is answered here as not found.
    const auto status = HasZeroByte(path) ? std::nullopt : Status(path);
    return status && (status->stx_mode & S_IFMT) == kind;
}

std::chrono::system_clock::time_point ToTime(const statx_timestamp& stamp) {
    using namespace std::chrono;
    return sys_seconds(seconds(stamp.tv_sec)) + floor<system_clock::duration>(nanoseconds(stamp.tv_nsec));
}

FileEntry ToEntry(std::string path, const struct statx& status) {
    // The mask tells whether the file system supplied a creation time; without that bit stx_btime
    // means nothing.
    const auto& created = status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime;
    return {std::move(path), status.stx_size, ToTime(status.stx_mtime), ToTime(created)};
}

template <class Iterator, class Visit>
void Walk(const std::string& folder, Visit visit) {
    std::error_code error;
    for (Iterator entry(Native(folder), error); !error && entry != Iterator(); entry.increment(error))
        visit(entry->path().string());
    if (error)
        Fail("list", folder, error.value());
}

} // namespace

File::File(std::string path, FileMode mode) : m_Path(std::move(path)) {
    // O_CLOEXEC keeps the number out of programs that this process starts. The umask narrows 0666.
    const int number =
        RetryInterrupted([&] { return ::open(Native(m_Path), OpenFlags(mode) | O_CLOEXEC, 0666); });
    if (number < 0)
        Fail("open", m_Path);
    m_Descriptor = Descriptor(number);
}

std::uint64_t File::Size() const {
    struct stat status{};
    if (::fstat(m_Descriptor.Number(), &status) != 0)
        Fail("measure", m_Path);
    // Opening a folder for reading succeeds, so it is caught here, before its size passes for a
    // file's.
    if (S_ISDIR(status.st_mode))
        Fail("measure", m_Path, EISDIR);
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t File::Read(std::span<std::uint8_t> buffer) {
    return Fill(buffer, m_Path, [&](std::span<std::uint8_t> rest, std::size_t) {
        return ::read(m_Descriptor.Number(), rest.data(), rest.size());
    });
}

std::size_t File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    return Fill(buffer, m_Path, [&](std::span<std::uint8_t> rest, std::size_t done) {
        return ::pread(m_Descriptor.Number(), rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}

void File::ReadToEnd(const std::function<void(ByteView)>& take) {
    Bytes chunk(ChunkSize);
    // Read returns zero at the end of the file. The chunk is reused, so take must copy what it
    // wants to keep.
    while (const std::size_t count = Read(chunk))
        take(ByteView(chunk).first(count));
}

void File::Write(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            RetryInterrupted([&] { return ::write(m_Descriptor.Number(), bytes.data(), bytes.size()); });
        if (count < 0)
            Fail("write", m_Path);
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

void File::Seek(std::uint64_t position) {
    if (::lseek(m_Descriptor.Number(), static_cast<off_t>(position), SEEK_SET) < 0)
        Fail("seek in", m_Path);
}

void File::Truncate(std::uint64_t size) {
    if (RetryInterrupted([&] { return ::ftruncate(m_Descriptor.Number(), static_cast<off_t>(size)); }) != 0)
        Fail("resize", m_Path);
    // ftruncate leaves the position where it was, and a later write beyond a shortened end would
    // leave a gap of zeros.
    Seek(size);
}

void File::Sync() {
    if (RetryInterrupted([&] { return ::fdatasync(m_Descriptor.Number()); }) != 0)
        Fail("flush", m_Path);
}

void File::Close() {
    if (!m_Descriptor.Close())
        Fail("close", m_Path);
}

// m_Path is declared first and so is set before m_File is made from it.
AtomicFile::AtomicFile(std::string path) : m_Path(std::move(path)), m_File(CreateTemporaryBeside(m_Path)) {}

AtomicFile::~AtomicFile() {
    // Also covers a Commit that threw halfway. The file may still be open here, which unlink
    // allows.
    if (!m_Committed)
        ::unlink(TemporaryPath().c_str());
}

void AtomicFile::Commit() {
    // The data must reach the device before the rename, or a crash could leave the target's name
    // on incomplete content. Closing before the rename lets a late write error stop the
    // replacement.
    m_File.Sync();
    m_File.Close();
    if (::rename(TemporaryPath().c_str(), m_Path.c_str()) != 0)
        Fail("replace", m_Path);
    m_Committed = true;
}

Bytes ReadAllBytes(const std::string& path) {
    File file(path, FileMode::Read);
    const std::uint64_t size = file.Size();
    if (size >= Bytes().max_size())
        Fail("read", path, EFBIG);

    // The size is only a hint: a file can grow, and the system's own files report none.
    Bytes bytes(static_cast<std::size_t>(size) + 1);
    // The spare byte lets one Read prove the end: a 10-byte file puts 10 into 11 and skips the
    // loop. A full buffer means that more may follow; a reported size of 0 starts with 1 byte,
    // then grows by ChunkSize.
    std::size_t done = file.Read(bytes);
    while (done == bytes.size()) {
        bytes.resize(done + ChunkSize);
        done += file.Read(std::span(bytes).subspan(done));
    }
    bytes.resize(done);
    return bytes;
}

std::string ReadAllText(const std::string& path) {
    return DecodeText(ReadAllBytes(path));
}

void WriteAtomically(const std::string& path, ByteView bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

void WriteAtomically(const std::string& path, std::string_view text) {
    WriteAtomically(path, AsBytes(text));
}

bool FileExists(const std::string& path) {
    return IsOfKind(path, S_IFREG);
}

bool FolderExists(const std::string& path) {
    return IsOfKind(path, S_IFDIR);
}

std::uint64_t FileSize(const std::string& path) {
    return DescribeFile(path).size;
}

bool DeleteFile(const std::string& path) {
    if (::unlink(Native(path)) == 0)
        return true;
    // ENOTDIR means that a part of the path above the name is no folder, so nothing can exist
    // there.
    if (errno != ENOENT && errno != ENOTDIR)
        Fail("delete", path);
    return false;
}

bool DeleteFolder(const std::string& path) {
    if (!FolderExists(path))
        return false;
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        Fail("delete", path, error.value());
    return true;
}

void CopyFile(const std::string& from, const std::string& to) {
    // Opened first, so that a missing source leaves no new folders or temporary file. Copying a
    // file onto itself works, since the rename comes after the last read.
    File source(from, FileMode::Read);
    AtomicFile target(to);
    source.ReadToEnd([&](ByteView chunk) { target.Write(chunk); });
    target.Commit();
}

void CreateFolders(const std::string& path) {
    if (path.empty())
        return;
    std::error_code error;
    fs::create_directories(Native(path), error);
    if (error)
        Fail("create the folder", path, error.value());
}

FileEntry DescribeFile(const std::string& path) {
    const auto status = Status(path);
    if (!status)
        Fail("examine", path);
    if (S_ISDIR(status->stx_mode))
        Fail("examine", path, EISDIR);
    return ToEntry(path, *status);
}

std::vector<FileEntry> ListFiles(const std::string& folder, Listing listing) {
    std::vector<FileEntry> files;
    const auto add = [&](std::string path) {
        // A link to a file is listed with its target's size and times; a dangling one fails Status
        // and is skipped.
        if (const auto status = Status(path); status && S_ISREG(status->stx_mode))
            files.push_back(ToEntry(std::move(path), *status));
    };
    if (listing == Listing::Recursive)
        Walk<fs::recursive_directory_iterator>(folder, add);
    else
        Walk<fs::directory_iterator>(folder, add);
    std::ranges::sort(files, {}, &FileEntry::path);
    return files;
}

std::vector<std::string> ListFolders(const std::string& folder) {
    std::vector<std::string> folders;
    Walk<fs::directory_iterator>(folder, [&](std::string path) {
        if (FolderExists(path))
            folders.push_back(std::move(path));
    });
    std::ranges::sort(folders);
    return folders;
}

} // namespace Base
