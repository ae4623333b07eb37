#pragma once

#include "engine/assets/BundleCache.h"
#include "qor/resources/download/IWebRequestHandler.h"

#include <stop_token>

namespace Engine {
class AssetBundleRequest;
}

namespace Qor::ResourceManagement {

/// Registers a downloaded bundle with the cache and its index, checks its CRC and, if asked, loads it.
///
/// Main thread only; it serves one request. The CRC is taken and the bundle opened on worker threads, so
/// post-processing ends in a later frame, or in `WaitForComplete`. The loaded bundle is the caller's to
/// unload.
class WebRequestHandlerAssetBundle : public IWebRequestHandler {
public:
    /// The epoch, in ticks of 100 nanoseconds since the year 1.
    static constexpr std::int64_t Utc1970Tick = 621355968000000000;
    static constexpr std::string_view DataFileName = Engine::BundleCache::DataFileName;
    static constexpr std::string_view InfoFileName = Engine::BundleCache::InfoFileName;

    /// A `crc32` of 0 means no check.
    WebRequestHandlerAssetBundle(std::string url, const std::string& hash128, std::uint32_t crc32,
                                 bool autoLoad);

    /// Null unless the request has a handler that has loaded its bundle.
    static Engine::Handle<Engine::AssetBundle> GetContent(const std::shared_ptr<WebRequest>& webRequest);

    /// Makes a complete data file count as cached. Does nothing for a URL that is not remote.
    static void MarkAsLoaded(const std::string& url, const std::string& hash128);

    /// Whole seconds since 1970.
    static std::int64_t GetUtcTimestamp();

    void WaitForComplete() override;
    void OnDownloadComplete(bool afterDownloading) override;
    Engine::Task<RetrieveResult> DownloadPostProcess(std::shared_ptr<WebRequest> webRequest) override;
    Engine::Handle<Engine::AssetBundle> AssetBundle() const override { return m_AssetBundle; }
    void Cancel() override { m_Cancellation.request_stop(); }
    void Dispose() override { Cancel(); }

private:
    struct Checksum;

    RetrieveResult DiscardDamaged(WebRequest& webRequest, std::uint32_t calculatedCrc) const;
    RetrieveResult DeletedMeanwhile() const;
    void StartLoad(const std::string& path);

    Engine::Handle<Engine::AssetBundle> m_AssetBundle;
    std::shared_ptr<Checksum> m_Check; // The latest post-processing's; each takes its own.
    std::shared_ptr<Engine::AssetBundleRequest> m_Load;
    Engine::TaskSource<> m_LoadEnded; // Set from a frame or from the blocking wait, whichever sees it first.
    std::stop_source m_Cancellation;
    const std::string m_Url;
    const Engine::Hash128 m_Hash128;
    const std::uint32_t m_Crc32;
    const bool m_AutoLoad;
};

} // namespace Qor::ResourceManagement
