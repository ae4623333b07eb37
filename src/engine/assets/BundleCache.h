#pragma once

#include "engine/assets/Hash128.h"

#include <chrono>

namespace Engine {

/// Downloaded bundles on disk, one folder "<name>/<hash>" for each version.
///
///     Download(url, BundleCache::DataPath(name, hash));
///     BundleCache::Register(name, hash);
///
/// It keeps no list in memory, so every question is a file call. Safe on any thread, given one writer for
/// each entry. A name that is not a single path segment is never cached, and throws `ArgumentError`
/// elsewhere.
class BundleCache {
public:
    static constexpr std::string_view DataFileName = "__data";
    static constexpr std::string_view InfoFileName = "__info";

    /// "BundleCache" in the persistent data folder. It need not exist.
    static std::string Folder();

    /// False until the host has named the persistent data folder.
    static bool IsReady();

    /// The URL's last path segment without its extension.
    static std::string NameOf(std::string_view url);

    static std::string EntryFolder(std::string_view name, const Hash128& hash);
    static std::string DataPath(std::string_view name, const Hash128& hash);
    static std::string InfoPath(std::string_view name, const Hash128& hash);

    /// True only when the data is there and registered.
    static bool IsCached(std::string_view name, const Hash128& hash);

    /// Writes the info file of an entry whose data is complete. Throws `IoError`.
    static void Register(std::string_view name, const Hash128& hash);

    /// Restarts the entry's expiration delay. Does nothing for one that is not registered.
    static void MarkUsed(std::string_view name, const Hash128& hash);

    /// Sets the delay and at once removes the registered entries that have not been used within it.
    /// Throws `OutOfRangeError` unless it is positive. Nothing expires before the first call.
    static void SetExpirationDelay(std::chrono::seconds delay);

    /// Each answers false when something could not be deleted.
    static bool Remove(std::string_view name, const Hash128& hash);
    static bool Clear();
};

} // namespace Engine
