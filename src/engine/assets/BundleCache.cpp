/*
 * Maps a bundle's name and hash to a folder on disk and lets the files in it tell the entry's
 * state. The caller writes the data file first and then calls Register, whose info file marks the
 * entry as complete; IsCached asks for both. The info file's write time doubles as the time of
 * last use: MarkUsed moves it on, and SetExpirationDelay compares it with the clock.
 */
#include "engine/assets/BundleCache.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>

using namespace Base;
namespace fs = std::filesystem;

namespace Engine {
namespace {

std::atomic<std::chrono::seconds> expirationDelay = std::chrono::seconds::max();

std::time_t NowInSeconds() {
    return std::chrono::system_clock::to_time_t(Clock::Now());
}

bool RemoveTree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    return !error;
}

bool RemoveEntry(const fs::path& entry) {
    std::error_code ignored;
    const bool removed = RemoveTree(entry);
    fs::remove(entry.parent_path(), ignored); // Stays while it holds other versions.
    return removed;
}

std::vector<fs::path> Children(const fs::path& folder) {
    std::error_code ignored;
    // The listing is complete before it is returned, so the caller can delete entries while going
    // through it. A missing folder gives an empty list.
    return {fs::directory_iterator(folder, ignored), fs::directory_iterator()};
}

/// The time of last use is the info file's write time, which can be moved on even when the disk is full.
bool HasExpired(const fs::path& entry, std::chrono::seconds delay) {
    struct stat info{};
    // With a delay of 60, an entry last used 60 seconds ago stays and one of 61 goes. Without an
    // info file stat fails, so a download still under way is kept.
    return stat((entry / BundleCache::InfoFileName).c_str(), &info) == 0 &&
           NowInSeconds() - info.st_mtime > delay.count();
}

} // namespace

std::string BundleCache::Folder() {
    return Application::Facts().persistentDataPath + "/BundleCache";
}

bool BundleCache::IsReady() {
    return !Application::Facts().persistentDataPath.empty();
}

std::string BundleCache::NameOf(std::string_view url) {
    return FileStem(url);
}

std::string BundleCache::EntryFolder(std::string_view name, const Hash128& hash) {
    // A separator in the name would put the entry at another depth than the two levels that
    // SetExpirationDelay walks.
    if (!IsPlainPathComponent(name))
        throw ArgumentError(fmt::format("\"{}\" cannot name a cached bundle.", name));
    return fmt::format("{}/{}/{}", Folder(), name, hash.ToString());
}

std::string BundleCache::DataPath(std::string_view name, const Hash128& hash) {
    return fmt::format("{}/{}", EntryFolder(name, hash), DataFileName);
}

std::string BundleCache::InfoPath(std::string_view name, const Hash128& hash) {
    return fmt::format("{}/{}", EntryFolder(name, hash), InfoFileName);
}

bool BundleCache::IsCached(std::string_view name, const Hash128& hash) {
    // The name is tested first because InfoPath throws for one that is not plain.
    return IsPlainPathComponent(name) && FileExists(InfoPath(name, hash)) && FileExists(DataPath(name, hash));
}

void BundleCache::Register(std::string_view name, const Hash128& hash) {
    WriteAtomically(InfoPath(name, hash), fmt::format("-1\n{}\n1\n{}\n", NowInSeconds(), DataFileName));
    // Sets the write time from Clock::Now, which HasExpired also reads, in place of the file
    // system's own time.
    MarkUsed(name, hash);
}

void BundleCache::MarkUsed(std::string_view name, const Hash128& hash) {
    const timespec now{.tv_sec = NowInSeconds()};
    const timespec times[] = {now, now};
    utimensat(AT_FDCWD, InfoPath(name, hash).c_str(), times, 0);
}

void BundleCache::SetExpirationDelay(std::chrono::seconds delay) {
    if (delay.count() <= 0)
        throw OutOfRangeError("delay");
    expirationDelay = delay;
    for (const fs::path& versions : Children(Folder()))
        for (const fs::path& entry : Children(versions))
            if (HasExpired(entry, delay))
                RemoveEntry(entry);
}

bool BundleCache::Remove(std::string_view name, const Hash128& hash) {
    return RemoveEntry(EntryFolder(name, hash));
}

bool BundleCache::Clear() {
    // Without a persistent data folder the path would be "/BundleCache", at the root of the file
    // system.
    return IsReady() && RemoveTree(Folder());
}

} // namespace Engine
