/*
 * Carries one URL's bytes from the cache file or the network through a type-specific decoder to
 * the registered callbacks. Load picks the source, and both paths end in NotifyAssetLoaded; a
 * cache file that fails goes on to DownloadAsset with its callbacks still registered. The state
 * ties the methods together: it has to be set before the callbacks run, since WriteToCaching and
 * UpdateAsset decide by it. The waits in UpdateAsset, DownloadAsset and the cache read hold a
 * shared_ptr, so the asset outlives a caller that lets go.
 */
#include "qor/resources/webassets/WebAsset.h"

#include "base/Error.h"
#include "base/ScopeExit.h"
#include "base/text/Unicode.h"
#include "engine/core/Waits.h"
#include "engine/graphics/Texture.h"
#include "engine/web/HttpTransfer.h"
#include "qor/common/D.h"
#include "qor/resources/webassets/WebAssetsCaching.h"

using namespace Base;
using namespace Engine;

namespace Qor {

Routine WebAsset::Load(Callback onLoaded) {
    // With a cached version this routine ends before the file is read; onLoaded runs later, from
    // the cache callback.
    if (WebAssetsCaching::IsVersionCached(url, version)) {
        LoadFromCaching(std::move(onLoaded));
        co_return;
    }
    co_yield DownloadAsset({}, [onLoaded](WebAsset& asset) {
        if (onLoaded)
            onLoaded(asset);
        asset.WriteToCaching();
    });
}

Routine WebAsset::UpdateAsset(std::string newVersion, Callback onFinished) {
    const auto self = shared_from_this();
    // Evaluated anew each frame, as version and state change during the wait. With "2" loading and
    // "3" wanted, the loop waits for "2" to end and then downloads "3".
    const auto isCurrent = [&] { return version == newVersion && state != WebAssetState::DownloadFailed; };
    while (!isCurrent() && IsBusy())
        co_yield WaitNextFrame();

    if (!isCurrent()) {
        co_yield DownloadAsset({}, [newVersion, onFinished](WebAsset& asset) {
            if (onFinished)
                onFinished(asset);
            // Taken over after a failed download too; the state check in isCurrent then makes the
            // next request try again.
            asset.version = newVersion;
            asset.WriteToCaching();
        });
    } else if (state != WebAssetState::Loaded) {
        RegisterAssetLoadedHandle(std::move(onFinished));
    } else if (onFinished) {
        onFinished(*this);
    }
}

Routine WebAsset::DownloadAsset(std::function<void(float)> onDownloading, Callback onAssetDownloaded) {
    const auto self = shared_from_this();
    RegisterAssetLoadedHandle(std::move(onAssetDownloaded));
    const std::shared_ptr<MemoryReceiver> handler = GetDownloadHandler();
    const auto transfer = HttpTransfer::Create(url, handler);
    state = WebAssetState::Downloading;
    transfer->Send();

    const ScopeExit release([transfer] { transfer->Abort(); });
    while (!transfer->IsDone()) {
        co_yield WaitNextFrame();
        if (onDownloading)
            onDownloading(transfer->Progress());
    }

    try {
        if (!transfer->Succeeded())
            throw IoError(transfer->Error());
        // Decoding comes before data and Loaded are set, so bytes of the wrong kind end as
        // DownloadFailed, with the earlier data kept.
        OnAssetDownloaded(*handler);
        data = handler->GetBytes();
        state = WebAssetState::Loaded;
    } catch (...) {
        D::Error("[WebAsset] Failed to download asset " + url + ": " + MessageOf());
        state = WebAssetState::DownloadFailed;
    }
    // Outside the try, so an exception from a callback does not mark a good download as failed.
    NotifyAssetLoaded();
}

void WebAsset::LoadFromCaching(Callback onLoaded) {
    state = WebAssetState::Loading;
    RegisterAssetLoadedHandle(std::move(onLoaded));
    const bool wasListed = WebAssetsCaching::IsVersionCached(url, version);
    WebAssetsCaching::LoadFromCache(
        url, [this, self = shared_from_this(), wasListed](const SharedBytes& bytes) {
            // Another URL with the same file name may have taken the file meanwhile.
            const bool isStale = wasListed && !WebAssetsCaching::IsVersionCached(url, version);
            // onLoaded is already registered, so the download's own notification reaches it. Until
            // that download starts, the state stays Loading and other requests keep waiting.
            if (!isStale && TakeCached(bytes))
                NotifyAssetLoaded();
            else
                WaitFor(DownloadAsset({}, &WebAsset::WriteToCaching)).Forget();
        });
}

bool WebAsset::TakeCached(const SharedBytes& bytes) {
    if (!bytes)
        return false;
    try {
        OnAssetLoadedFromCaching(*bytes);
    } catch (...) {
        D::Error("[WebAsset] Failed to load cached asset " + url + ": " + MessageOf());
        return false;
    }
    data = bytes;
    state = WebAssetState::Loaded;
    return true;
}

void WebAsset::WriteToCaching() {
    if (state == WebAssetState::Loaded)
        WebAssetsCaching::WriteCache(url, version, data);
    else
        D::Error("[WebAsset] Try to write a unloaded asset to caching.");
}

void WebAsset::RegisterAssetLoadedHandle(Callback onAssetLoaded) {
    m_AssetLoadedHandles.push_back(std::move(onAssetLoaded));
}

void WebAsset::NotifyAssetLoaded() {
    if (std::exchange(m_IsNotifying, true))
        return;
    // A callback may drop the last outside reference; self is released after done has reset the
    // flag.
    const auto self = shared_from_this();
    const ScopeExit done([this] { m_IsNotifying = false; });
    const std::vector<Callback> callbacks = m_AssetLoadedHandles;
    for (const Callback& callback : callbacks)
        if (callback)
            callback(*this);
    // Only the callbacks that were copied go: if one of two registers a third, two are erased and
    // the third waits for the next notification.
    m_AssetLoadedHandles.erase(m_AssetLoadedHandles.begin(),
                               m_AssetLoadedHandles.begin() + std::ssize(callbacks));
}

// A load lasts through its callbacks, which must all see the same outcome.
bool WebAsset::IsBusy() const {
    return m_IsNotifying || state == WebAssetState::Downloading || state == WebAssetState::Loading;
}

std::shared_ptr<MemoryReceiver> WebAsset::GetDownloadHandler() {
    return std::make_shared<MemoryReceiver>();
}

void WebAssetText::OnAssetDownloaded(const MemoryReceiver& downloadHandler) {
    OnAssetLoadedFromCaching(*downloadHandler.GetBytes());
}

void WebAssetText::OnAssetLoadedFromCaching(ByteView bytes) {
    text = DecodeText(bytes);
}

void WebAssetTexture::OnAssetDownloaded(const MemoryReceiver& downloadHandler) {
    OnAssetLoadedFromCaching(*downloadHandler.GetBytes());
}

void WebAssetTexture::OnAssetLoadedFromCaching(ByteView bytes) {
    const Handle<Texture> decoded = Texture::Decode(bytes);
    if (!decoded)
        throw InvalidDataError("The data is not a PNG or JPEG picture.");
    texture = decoded;
}

} // namespace Qor
