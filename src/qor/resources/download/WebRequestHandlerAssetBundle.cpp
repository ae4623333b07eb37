#include "qor/resources/download/WebRequestHandlerAssetBundle.h"

#include "base/io/File.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "engine/core/WorkerPool.h"
#include "qor/common/D.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/HashHelper.h"
#include "qor/resources/download/WebRequest.h"

#include <fmt/format.h>

using namespace Engine;

namespace Qor::ResourceManagement {

namespace {

Task<> SignalWhenOver(std::function<bool()> isOver, std::stop_token token, TaskSource<> signal,
                      bool mayEndAtOnce = true) {
    if (!mayEndAtOnce)
        co_await Yield();
    // The token comes first: asking a load that has ended makes its bundle, which nobody would unload. A
    // blocking wait may have set the signal already and taken what `isOver` looks at.
    co_await WaitUntil([&] { return token.stop_requested() || signal.GetTask().IsDone() || isOver(); });
    signal.SetResult();
}

} // namespace

/// The CRC of a data file, taken on a worker thread: reading a bundle of many megabytes would hold up frames.
struct WebRequestHandlerAssetBundle::Checksum {
    explicit Checksum(std::string path)
        : crc(WorkerPool::InBackground([path = std::move(path)] { return HashHelper::GetCRC32(path); })) {}

    bool IsReady() const { return WorkerPool::IsReady(crc); }

    std::future<std::uint32_t> crc; // Taken by the post-processing that made it.
    TaskSource<> ended;             // Set from a frame or from the blocking wait, whichever sees it first.
};

WebRequestHandlerAssetBundle::WebRequestHandlerAssetBundle(std::string url, const std::string& hash128,
                                                           std::uint32_t crc32, bool autoLoad)
    : m_Url(std::move(url)), m_Hash128(Hash128::Parse(hash128)), m_Crc32(crc32), m_AutoLoad(autoLoad) {}

Handle<AssetBundle> WebRequestHandlerAssetBundle::GetContent(const std::shared_ptr<WebRequest>& webRequest) {
    return webRequest && webRequest->Handler ? webRequest->Handler->AssetBundle() : nullptr;
}

void WebRequestHandlerAssetBundle::MarkAsLoaded(const std::string& url, const std::string& hash128) {
    if (!DownloadUtil::IsRemote(url))
        return;
    const Hash128 hash = Hash128::Parse(hash128);
    BundleCache::Register(BundleCache::NameOf(url), hash);
    CacheWatcher::MarkCached(hash.ToString());
}

std::int64_t WebRequestHandlerAssetBundle::GetUtcTimestamp() {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count();
}

void WebRequestHandlerAssetBundle::OnDownloadComplete(bool afterDownloading) {
    // The transfer may have ended while no handle that registers was listening.
    const std::string hash = m_Hash128.ToString();
    if (afterDownloading || !Base::FileExists(DownloadUtil::GetCacheFileInfoPath(m_Url, hash)))
        MarkAsLoaded(m_Url, hash);
}

Task<RetrieveResult>
WebRequestHandlerAssetBundle::DownloadPostProcess(std::shared_ptr<WebRequest> webRequest) {
    ThrowIfCancelled(m_Cancellation.get_token());
    if (!webRequest || webRequest->Result.Code != ErrorCode::Success)
        co_return RetrieveResult::clear;

    if (m_Crc32 != 0) {
        const auto check = m_Check = std::make_shared<Checksum>(webRequest->LocalPath);
        // Never inside the finish that started it: every request that shares the file must have begun its
        // own check before one of them can find the bytes wrong and withdraw the shared success.
        SignalWhenOver([check] { return check->IsReady(); }, m_Cancellation.get_token(), check->ended, false)
            .Forget();
        co_await check->ended.GetTask();
        ThrowIfCancelled(m_Cancellation.get_token());
        // Another request for the same file may have found it damaged meanwhile, and deleted it. Its failure
        // is this one's too, unless a new attempt has begun since and cleared it.
        if (RetrieveResult shared = webRequest->DownloadResult(); shared.Code != ErrorCode::Success)
            co_return shared.Code == ErrorCode::DataProcessFailed ? shared : DeletedMeanwhile();
        if (const std::uint32_t calculated = check->crc.get(); calculated != m_Crc32)
            co_return DiscardDamaged(*webRequest, calculated);
    }
    if (!m_AutoLoad)
        co_return RetrieveResult::success;

    if (!m_Load)
        StartLoad(webRequest->LocalPath);
    co_await m_LoadEnded.GetTask();
    ThrowIfCancelled(m_Cancellation.get_token());
    m_AssetBundle = m_Load->Result();
    co_return m_AssetBundle ? RetrieveResult::success : RetrieveResult{m_Url, m_Load->Error()};
}

void WebRequestHandlerAssetBundle::StartLoad(const std::string& path) {
    if (DownloadUtil::IsRemote(m_Url))
        BundleCache::MarkUsed(BundleCache::NameOf(m_Url), m_Hash128);
    m_Load = Engine::AssetBundle::LoadFromFileAsync(path);
    SignalWhenOver([load = m_Load] { return load->IsDone(); }, m_Cancellation.get_token(), m_LoadEnded)
        .Forget();
}

RetrieveResult WebRequestHandlerAssetBundle::DiscardDamaged(WebRequest& webRequest,
                                                            std::uint32_t calculatedCrc) const {
    const RetrieveResult failure{
        m_Url,
        fmt::format("Error while downloading Asset Bundle: CRC Mismatch. Provided {}, "
                    "calculated {} from data. Will not load AssetBundle",
                    m_Crc32, calculatedCrc),
        ErrorCode::DataProcessFailed};
    D::Error(failure.Error);
    if (DownloadUtil::IsRemote(m_Url)) {
        BundleCache::Remove(BundleCache::NameOf(m_Url), m_Hash128);
        CacheWatcher::MarkRemoved(m_Hash128.ToString());
    }
    webRequest.Invalidate(failure);
    return failure;
}

RetrieveResult WebRequestHandlerAssetBundle::DeletedMeanwhile() const {
    return {m_Url,
            "Error while downloading Asset Bundle: the data was found damaged and deleted while its CRC was "
            "being checked. Will not load AssetBundle",
            ErrorCode::DataProcessFailed};
}

void WebRequestHandlerAssetBundle::WaitForComplete() {
    // Ending the check resumes post-processing here, which then starts the load.
    if (const auto check = m_Check; check && !m_Cancellation.stop_requested()) {
        if (check->crc.valid())
            check->crc.wait();
        check->ended.SetResult();
    }
    if (!m_Load || m_Cancellation.stop_requested())
        return;
    m_Load->Wait();
    m_LoadEnded.SetResult();
}

} // namespace Qor::ResourceManagement
