#pragma once

#include "engine/core/Task.h"

#include <string>

namespace Qor::ResourceManagement {

/// Knows from one scan which bundle hashes are cached or partly downloaded, so that a miss costs no file
/// call.
///
/// While it is not valid (before the scan ends, after it failed, on iOS) questions go to the disk. It never
/// deletes files. Start and stop it on the main thread; the rest is safe on any.
class CacheWatcher {
public:
    /// The flag has no effect: the preference "CacheWatcherCollectSync" chooses how the scan runs.
    static Engine::Task<> Start(bool initFromCacheSync);
    static void Stop();
    static void Release();

    static bool Ready();
    static bool Valid();

    static bool IsVersionCached(const std::string& hash);

    /// Asks by the path of an entry's data file. Throws for an empty path.
    static bool IsVersionCached(const std::string& cacheFilePath, std::string& hash, bool& dataExists);

    static bool Exists(const std::string& hash);

    /// Cached or downloading; always true while the index is not valid.
    static bool Contains(const std::string& hash);

    static void MarkCached(const std::string& hash);
    static void MarkDownloading(const std::string& hash);
    static void MarkRemoved(const std::string& hash);

    static std::string GetCacheFilePath(const std::string& hash);
};

} // namespace Qor::ResourceManagement
