#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "qor/resources/catalogue/BundleManifest.h"

namespace Qor::ResourceManagement {

/// Fetches the catalogue of one source and version from the nearest place that has it: memory, the disk
/// cache, the asset server. The empty version means the package's copy.
///
/// Fetches are for the main thread, and give null after a logged failure. Names and versions come from the
/// server, so one that would lead out of the cache is refused.
class BundleManifestDownloader {
public:
    using Pull = Engine::Task<std::shared_ptr<BundleManifest>>;

    /// Fails with `ArgumentError` for an empty name.
    static Pull Get(std::string sourceName, std::string version);

    static Pull PullBundleManifestFromStreamingAssets(std::string manifestName);
    static Pull PullBundleManifestFromCache(std::string sourceName, std::string version);
    static Pull PullBundleManifestFromRemote(std::string sourceName, std::string version);

    /// The form with a view logs a failure; the other throws it.
    static void SaveBundleManifestToCache(Base::ByteView bytes, const std::string& sourceName,
                                          const std::string& version);
    static void SaveBundleManifestToCache(const Base::Bytes& bytes, const std::string& sourceName,
                                          const std::string& version);

    /// From memory and from the disk. Safe on any thread.
    static void Delete(const std::string& sourceName);
    static void Delete(const std::string& sourceName, const std::string& version);
    static void Clear();

    /// From memory only.
    static void Dispose();
};

class BundleManifestRequestAsyncOperation;

/// One `BundleManifestDownloader::Get`, to poll or to yield from a routine. Main thread only; it never
/// throws.
class BundleManifestRequest : public std::enable_shared_from_this<BundleManifestRequest> {
public:
    static std::shared_ptr<BundleManifestRequest> Get(std::string sourceName, std::string version);

    std::shared_ptr<BundleManifestRequestAsyncOperation> Send();

    bool isDone() const { return m_IsDone; }
    const std::shared_ptr<BundleManifest>& data() const { return m_BundleManifest; }

private:
    static Engine::Task<> Pull(std::shared_ptr<BundleManifestRequest> self);

    std::string m_SourceName;
    std::string m_Version;
    bool m_IsDone = false;
    std::shared_ptr<BundleManifest> m_BundleManifest;
};

class BundleManifestRequestAsyncOperation final : public Engine::WaitObject {
public:
    explicit BundleManifestRequestAsyncOperation(std::shared_ptr<BundleManifestRequest> request)
        : request(std::move(request)) {}

    bool IsDone() const override { return request->isDone(); }

    const std::shared_ptr<BundleManifestRequest> request;
};

} // namespace Qor::ResourceManagement
