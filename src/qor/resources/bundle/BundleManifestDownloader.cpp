/*
 * Finds the manifest of a bundle source by name and version, and keeps what it found in a
 * dictionary in memory. A miss leads to the package when the version is empty, and otherwise to
 * the cache file and then to the server. What the server sends is also written to the cache file,
 * so it can be found again after the memory is dropped. Names and versions become parts of paths,
 * so they are checked before such a path is used on the disk. BundleManifestRequest wraps one
 * lookup in an object that can be polled.
 */
#include "qor/resources/bundle/BundleManifestDownloader.h"

#include "base/Immortal.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/common/collections/MultiKeyDictionary.h"
#include "qor/resources/bundle/BundleSource.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/catalogue/CatalogueFile.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

// The mutex guards the dictionary, whose keys are the source name and then the version. Go through
// WithMemoryCache to reach either.
struct MemoryCache {
    std::mutex mutex;
    MultiKeyDictionary<std::string, std::string, std::shared_ptr<BundleManifest>> manifests;
};

MemoryCache& GetMemoryCache() {
    static Immortal<MemoryCache> cache;
    return *cache;
}

// Holds the lock for as long as `use` runs and returns its result by value. The mutex is not
// recursive, so `use` must not call WithMemoryCache again, and fetching has to happen outside it.
template <class Use>
auto WithMemoryCache(Use use) {
    std::lock_guard lock(GetMemoryCache().mutex);
    return use(GetMemoryCache().manifests);
}

bool CheckNames(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (!StaysBelowFolder(name)) {
            D::Error("Refused the bundle source name or version \"{0}\": it leads out of the manifest cache.",
                     name);
            return false;
        }
    }
    return true;
}

void MarkInPack(const BundleManifest& manifest, bool isInPack) {
    for (const auto& [name, record] : manifest.Datas())
        record->bundleInPack = isInPack;
}

// A version that is not a number throws here, before any record is marked. Both callers turn that
// into a logged failure and a null manifest.
void MarkDownloaded(BundleManifest& manifest, std::string_view version) {
    manifest.Version = BundleSource::ParseVersion(version);
    MarkInPack(manifest, false);
}

// Refused names write nothing and do not throw, while an exception from the write itself goes on
// to the caller.
void WriteCacheFile(ByteView bytes, const std::string& sourceName, const std::string& version) {
    if (CheckNames({sourceName, version}))
        WriteAtomically(BundleUtility::GetBundleManifestCachePath(sourceName, version), bytes);
}

} // namespace

// The strings are taken by value because the coroutine still needs them after it has been
// suspended. Two calls for the same key that overlap may both miss and both fetch; the later one
// then replaces the entry.
BundleManifestDownloader::Pull BundleManifestDownloader::Get(std::string sourceName, std::string version) {
    if (sourceName.empty())
        throw ArgumentError("sourceName cannot be null or empty.");

    std::shared_ptr<BundleManifest> manifest;
    if (WithMemoryCache([&](auto& cache) { return cache.TryGetValue(sourceName, version, manifest); }))
        co_return manifest;

    if (version.empty()) {
        manifest = co_await PullBundleManifestFromStreamingAssets(sourceName);
    } else if (CheckNames({sourceName, version})) {
        // A cache file that is absent or cannot be read gives null, which leads on to the server,
        // and a successful pull there writes the file anew.
        manifest = co_await PullBundleManifestFromCache(sourceName, version);
        if (!manifest)
            manifest = co_await PullBundleManifestFromRemote(sourceName, version);
    }
    // Null is not stored, so a failed lookup is tried again by the next call.
    if (manifest)
        WithMemoryCache([&](auto& cache) { cache[sourceName].Set(version, manifest); });
    co_return manifest;
}

BundleManifestDownloader::Pull
BundleManifestDownloader::PullBundleManifestFromStreamingAssets(std::string manifestName) {
    if (!CheckNames({manifestName}))
        co_return nullptr;
    const std::string path = BundleUtility::GetInternalPath(manifestName);
    QOR_LOG(D::cGlobal, "[BundleManager] Local AssetBundle manifest path: " + path);
    const Fetched file = co_await Fetch(path);
    if (!file.bytes) {
        D::Error("[BundleManager] Failed to load local AssetBundle manifest: " + path + ", " + file.error);
        co_return nullptr;
    }

    // Unlike a downloaded manifest, this one gets no Version from the caller; only its records are
    // marked as being in the package.
    const auto manifest = BundleManifest::Create(ByteView(*file.bytes));
    if (manifest) {
        MarkInPack(*manifest, true);
        QOR_LOG(D::cGlobal, "Pull bundle manifest from streamingAssets succeed: " + path);
    }
    co_return manifest;
}

BundleManifestDownloader::Pull BundleManifestDownloader::PullBundleManifestFromCache(std::string sourceName,
                                                                                     std::string version) {
    const std::string path = BundleUtility::GetBundleManifestCachePath(sourceName, version);
    if (!CheckNames({sourceName, version}) || !FileExists(path))
        co_return nullptr;
    try {
        // The lambda may refer to `path` because the coroutine frame keeps it alive until the pool
        // has finished.
        const auto manifest =
            co_await Engine::RunOnPool([&] { return BundleManifest::CreateFromFile(path); });
        if (manifest) {
            MarkDownloaded(*manifest, version);
            QOR_LOG(D::cGlobal, "Pull bundle manifest from cache succeed, source = " + sourceName +
                                    ", version = " + version);
        }
        co_return manifest;
    } catch (...) {
        D::Error(CatalogueFile::FailureText());
        co_return nullptr;
    }
}

BundleManifestDownloader::Pull BundleManifestDownloader::PullBundleManifestFromRemote(std::string sourceName,
                                                                                      std::string version) {
    const std::string url = BundleUtility::GetBundleManifestPath(sourceName, version);
    QOR_LOG(D::cGlobal,
            "Pull remote bundle manifest: " + url + ", name = " + sourceName + ", ver = " + version);
    if (url.empty()) {
        D::Error("Pull remote bundle manifest failed, path is null or empty");
        co_return nullptr;
    }
    if (!CheckNames({sourceName, version}))
        co_return nullptr;

    const Fetched file = co_await Fetch(url);
    if (!file.bytes) {
        D::Error("Failed to pull remote bundle manifest: " + file.error + ", manifest url = " + url);
        co_return nullptr;
    }
    QOR_LOG(D::cGlobal, "Pull remote bundle manifest succeed, name = " + sourceName + ", ver = " + version);

    try {
        // Parsing and writing both run on the pool. The captured references stay valid, as this
        // coroutine waits for the result.
        co_return co_await Engine::RunOnPool([&] {
            const auto manifest = BundleManifest::Create(ByteView(*file.bytes));
            if (manifest) {
                // This must come before the save: for a version such as "beta" it throws, so
                // nothing is written under that name. The save uses the form that logs its own
                // failure, so a failed write still returns the manifest.
                MarkDownloaded(*manifest, version);
                SaveBundleManifestToCache(ByteView(*file.bytes), sourceName, version);
            }
            return manifest;
        });
    } catch (...) {
        D::Error(CatalogueFile::FailureText());
        co_return nullptr;
    }
}

void BundleManifestDownloader::SaveBundleManifestToCache(ByteView bytes, const std::string& sourceName,
                                                         const std::string& version) {
    try {
        WriteCacheFile(bytes, sourceName, version);
    } catch (...) {
        D::Error(CatalogueFile::FailureText());
    }
}

void BundleManifestDownloader::SaveBundleManifestToCache(const Bytes& bytes, const std::string& sourceName,
                                                         const std::string& version) {
    WriteCacheFile(bytes, sourceName, version);
}

void BundleManifestDownloader::Delete(const std::string& sourceName) {
    if (!CheckNames({sourceName}))
        return;
    // The memory is cleared first, so an exception while the folder is deleted cannot leave an
    // entry behind.
    WithMemoryCache([&](auto& cache) { cache.Remove(sourceName); });
    if (const std::string folder = BundleUtility::GetBundleManifestCachePath(sourceName);
        FolderExists(folder))
        DeleteFolder(folder);
}

void BundleManifestDownloader::Delete(const std::string& sourceName, const std::string& version) {
    if (!CheckNames({sourceName, version}))
        return;
    WithMemoryCache([&](auto& cache) { cache.Remove(sourceName, version); });
    DeleteFile(BundleUtility::GetBundleManifestCachePath(sourceName, version));
}

void BundleManifestDownloader::Clear() {
    // BundleSourceMgr keeps its saved source lists in this same folder, so they go as well.
    DeleteFolder(BundleUtility::ManifestCache());
    Dispose();
}

// Drops only the references held here; a manifest that someone else still shares lives on.
void BundleManifestDownloader::Dispose() {
    WithMemoryCache([](auto& cache) { cache.Clear(); });
}

std::shared_ptr<BundleManifestRequest> BundleManifestRequest::Get(std::string sourceName,
                                                                  std::string version) {
    auto request = std::make_shared<BundleManifestRequest>();
    request->m_SourceName = std::move(sourceName);
    request->m_Version = std::move(version);
    return request;
}

// The request must be owned by a `shared_ptr`, or `shared_from_this` throws. The forgotten task
// holds its own reference, so the caller may drop the returned operation and even the request.
std::shared_ptr<BundleManifestRequestAsyncOperation> BundleManifestRequest::Send() {
    Pull(shared_from_this()).Forget();
    return std::make_shared<BundleManifestRequestAsyncOperation>(shared_from_this());
}

Engine::Task<> BundleManifestRequest::Pull(std::shared_ptr<BundleManifestRequest> self) {
    try {
        self->m_BundleManifest = co_await BundleManifestDownloader::Get(self->m_SourceName, self->m_Version);
    } catch (...) {
        D::Error(CatalogueFile::FailureText());
    }
    // Set after the try block, so a failure also ends the wait of whoever polls; the data is then
    // still null.
    self->m_IsDone = true;
}

} // namespace Qor::ResourceManagement
