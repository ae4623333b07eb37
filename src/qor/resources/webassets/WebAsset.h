#pragma once

#include "base/Bytes.h"
#include "engine/core/Routine.h"

#include <string>

namespace Engine {
class MemoryReceiver;
class Texture;
} // namespace Engine

namespace Qor {

enum class WebAssetState : std::int32_t {
    None,
    Downloading,
    Loading, ///< From the cache.
    Loaded,
    DownloadFailed,
};

/// The bytes behind one URL, from the disk cache or the network. Get one from `WebAssetManager`.
///
/// Main thread only, and always held by a `shared_ptr`. It runs one load at a time. Callbacks also run when a
/// load fails, so look at `state`.
class WebAsset : public std::enable_shared_from_this<WebAsset> {
public:
    using Callback = std::function<void(WebAsset&)>;

    virtual ~WebAsset() = default;

    Engine::Routine Load(Callback onLoaded);

    /// Reuses or joins a load of this version. Any other is downloaded, once the running load has ended.
    Engine::Routine UpdateAsset(std::string newVersion, Callback onFinished);

    Engine::Routine DownloadAsset(std::function<void(float)> onDownloading, Callback onAssetDownloaded);

    /// Falls back on a download when the cache file is of no use.
    void LoadFromCaching(Callback onLoaded);
    void WriteToCaching();

    void RegisterAssetLoadedHandle(Callback onAssetLoaded);

    /// Calls the registered callbacks and forgets them; if one throws, all stay registered.
    void NotifyAssetLoaded();

    void Unload() {}

    std::string url;
    std::string version;
    WebAssetState state = WebAssetState::None;
    Base::SharedBytes data;

protected:
    virtual std::shared_ptr<Engine::MemoryReceiver> GetDownloadHandler();

    // Each throws for bytes that are not of its kind, which fails that load.
    virtual void OnAssetDownloaded(const Engine::MemoryReceiver& /*downloadHandler*/) {}
    virtual void OnAssetLoadedFromCaching(Base::ByteView /*bytes*/) {}

private:
    bool IsBusy() const;
    bool TakeCached(const Base::SharedBytes& bytes);

    std::vector<Callback> m_AssetLoadedHandles;
    bool m_IsNotifying = false;
};

class WebAssetText : public WebAsset {
public:
    std::string text;

protected:
    void OnAssetDownloaded(const Engine::MemoryReceiver& downloadHandler) override;
    void OnAssetLoadedFromCaching(Base::ByteView bytes) override;
};

/// A PNG or JPEG picture; `data` holds its file.
class WebAssetTexture : public WebAsset {
public:
    Engine::Handle<Engine::Texture> texture;

protected:
    void OnAssetDownloaded(const Engine::MemoryReceiver& downloadHandler) override;
    void OnAssetLoadedFromCaching(Base::ByteView bytes) override;
};

} // namespace Qor
