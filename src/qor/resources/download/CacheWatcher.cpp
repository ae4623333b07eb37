/*
 * Scans the bundle cache folder and keeps the hashes it finds in an index behind one mutex.
 * BeginScan gives the index a stop source, InitFromCache walks the folder, on a pool thread or in
 * place, and EndScan publishes the result. Marks that arrive during the walk are collected and
 * merged in at the end. Lookups use the index while it is valid; otherwise they turn to the cache
 * or the disk, or in Contains answer true. Release empties the index, after which Start can scan
 * again.
 */
#include "qor/resources/download/CacheWatcher.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/assets/BundleCache.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Preferences.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_set>

using namespace Engine;
namespace fs = std::filesystem;

namespace Qor::ResourceManagement {

namespace {

struct Hashes {
    std::unordered_set<std::string> cached;
    std::unordered_set<std::string> downloading;
};

struct Index {
    std::mutex mutex;
    bool ready = false;
    bool valid = false;
    Hashes hashes;                           // During the scan, the marks that arrive meanwhile.
    std::stop_source scan{std::nostopstate}; // Has a state only during the scan.
    Base::EventToken quitToken{};

    // A stop request does not end this: the source keeps its state until EndScan or Release
    // replaces it.
    bool TakesMarks() const { return valid || scan.stop_possible(); }
};

// Holds the mutex for as long as the object lives, a temporary until the end of its full
// expression. The mutex is not recursive, so the same thread must not make a second one meanwhile.
struct LockedIndex {
    static Index& Get() {
        static Base::Immortal<Index> index;
        return *index;
    }
    Index* operator->() const { return &Get(); }

    std::lock_guard<std::mutex> lock{Get().mutex};
};

Hashes CollectFiles(const std::string& folder, const std::stop_token& token) {
    Hashes found;
    if (!fs::exists(folder))
        return found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        ThrowIfCancelled(token);
        const std::string name = entry.path().filename();
        if (name.starts_with(BundleCache::DataFileName) && !entry.is_directory()) {
            // The exact data file name means cached; the name with a suffix added means
            // downloading. The hash is the name of the folder around the file.
            auto& hashes = name.ends_with(BundleCache::DataFileName) ? found.cached : found.downloading;
            hashes.insert(entry.path().parent_path().filename());
        }
    }
    return found;
}

Task<std::optional<Hashes>> InitFromCache(std::stop_token token) {
    try {
        co_await WaitUntil(&BundleCache::IsReady, token);
        // The folder is read here, before the walk may move to a pool thread.
        const auto collect = [folder = BundleCache::Folder(), token] { return CollectFiles(folder, token); };
        const std::int64_t start = Clock::RealMilliseconds();
        Hashes found;
        if (Preferences::GetInt("CacheWatcherCollectSync") == 1)
            found = collect();
        else
            found = co_await RunOnPool(collect);
        ThrowIfCancelled(token); // A stop that came while the walk finished still fails the scan.
        QOR_LOG(D::cGlobal, "CacheWatcher InitFromCache took {0} ms", Clock::RealMilliseconds() - start);
        co_return found;
    } catch (...) {
        // A stop lands here too, so unless Release came first it ends like a failure: ready but
        // not valid.
        const Base::ErrorReport report = Base::Describe();
        D::Error("[CacheWatcher] InitFromCache failed: " + report.message + "\n" + report.stackTrace);
    }
    co_return std::nullopt;
}

void EndScan(const std::stop_source& scan, std::optional<Hashes> found);

/// The scan under way or last run, which a second `Start` awaits. Main thread only.
std::optional<Task<>>& RunningScan() {
    static Base::Immortal<std::optional<Task<>>> scan;
    return *scan;
}

Task<> Scan(std::stop_source scan) {
    EndScan(scan, co_await InitFromCache(scan.get_token()));
}

/// Empty when no scan is called for.
std::optional<std::stop_source> BeginScan() {
    const LockedIndex index;
    // Ready without being valid, so no scan runs and lookups go past the index.
    if (Application::Facts().platform == Platform::Ios)
        index->ready = true;
    if (index->ready || index->scan.stop_possible())
        return std::nullopt;
    // Removing the old handler first keeps Release registered once, however often scans start.
    Application::Quitting().Remove(index->quitToken);
    index->quitToken = Application::Quitting().Add(&CacheWatcher::Release);
    return index->scan = std::stop_source();
}

void EndScan(const std::stop_source& scan, std::optional<Hashes> found) {
    const LockedIndex index;
    if (index->scan != scan)
        return; // Released meanwhile.
    if (found) {
        found->cached.merge(index->hashes.cached);
        found->downloading.merge(index->hashes.downloading);
    }
    index->ready = true;
    index->valid = found.has_value();
    // After a failure the marks collected meanwhile are dropped too, as they alone would make an
    // incomplete index.
    index->hashes = std::move(found).value_or(Hashes());
    index->scan = std::stop_source(std::nostopstate);
}

/// Empty while the index is not valid.
std::optional<bool> IsListed(const std::string& hash) {
    const LockedIndex index;
    return index->valid ? std::optional(index->hashes.cached.contains(hash)) : std::nullopt;
}

} // namespace

Task<> CacheWatcher::Start(bool) {
    if (const auto scan = BeginScan())
        RunningScan() = Scan(*scan);
    // A copy, since a later scan may take the static's place while this one is awaited.
    if (const std::optional<Task<>> running = RunningScan())
        co_await *running;
}

void CacheWatcher::Stop() {
    // Without a running scan the source has no state and the request does nothing.
    LockedIndex()->scan.request_stop();
}

void CacheWatcher::Release() {
    // Has to come before the lock, which Stop takes itself, and before the source is replaced, or
    // the scan could no longer be reached.
    Stop();
    const LockedIndex index;
    index->ready = index->valid = false;
    index->hashes = {};
    index->scan = std::stop_source(std::nostopstate);
}

bool CacheWatcher::Ready() {
    return LockedIndex()->ready;
}

bool CacheWatcher::Valid() {
    return LockedIndex()->valid;
}

bool CacheWatcher::IsVersionCached(const std::string& hash) {
    // A hash missing from a valid index is refused without asking the cache; in other cases the
    // cache decides.
    return IsListed(hash).value_or(true) && BundleCache::IsCached(hash, Hash128::Parse(hash));
}

bool CacheWatcher::IsVersionCached(const std::string& cacheFilePath, std::string& hash, bool& dataExists) {
    dataExists = false;
    hash = fs::path(cacheFilePath).parent_path().filename();
    if (cacheFilePath.empty())
        throw Base::ArgumentError("Invalid cache file path");

    dataExists = IsVersionCached(hash);
    // Past this check the index lists the hash but the cache does not accept it. If the file is
    // there, dataExists becomes true while the result stays false; if it is gone, the hash leaves
    // the index.
    if (dataExists || !IsListed(hash).value_or(false))
        return dataExists;
    std::error_code ignored;
    dataExists = fs::is_regular_file(cacheFilePath, ignored);
    if (!dataExists)
        LockedIndex()->hashes.cached.erase(hash);
    return false;
}

bool CacheWatcher::Exists(const std::string& hash) {
    std::error_code ignored;
    const std::optional<bool> listed = IsListed(hash);
    return listed ? *listed : fs::is_regular_file(GetCacheFilePath(hash), ignored);
}

bool CacheWatcher::Contains(const std::string& hash) {
    const LockedIndex index;
    return !index->valid || index->hashes.downloading.contains(hash) || index->hashes.cached.contains(hash);
}

void CacheWatcher::MarkCached(const std::string& hash) {
    if (const LockedIndex index; index->TakesMarks()) {
        index->hashes.cached.insert(hash);
        index->hashes.downloading.erase(hash);
    }
}

void CacheWatcher::MarkDownloading(const std::string& hash) {
    if (const LockedIndex index; index->TakesMarks()) {
        index->hashes.downloading.insert(hash);
        index->hashes.cached.erase(hash);
    }
}

void CacheWatcher::MarkRemoved(const std::string& hash) {
    const LockedIndex index;
    index->hashes.cached.erase(hash);
    index->hashes.downloading.erase(hash);
}

std::string CacheWatcher::GetCacheFilePath(const std::string& hash) {
    // Folder C and hash ab give C/ab/ab/ and the data file name, the layout in which the parent
    // folder's name yields the hash.
    return fmt::format("{0}/{1}/{1}/{2}", BundleCache::Folder(), hash, BundleCache::DataFileName);
}

} // namespace Qor::ResourceManagement
