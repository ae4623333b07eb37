/*
 * Stores and reads asset files on worker threads and keeps the list of cached versions in memory.
 * A write passes from WriteCache through StartWrite to Store, which saves the file and then
 * records the version; a read passes through ReadOrForget, which drops the entry of a file it
 * cannot read. Two counters make writes run one after another and let ClearCache, Initialize and
 * SaveManifest wait for them. The mutex must not be held by a caller that starts to wait, since
 * the workers need it to finish.
 */
#include "qor/resources/webassets/WebAssetsCaching.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/File.h"
#include "base/text/Unicode.h"
#include "engine/core/Application.h"
#include "engine/graphics/Texture.h"
#include "qor/common/D.h"
#include "qor/common/scheduling/ThreadMgr.h"

#include <condition_variable>
#include <filesystem>

using namespace Base;
using namespace Engine;

namespace Qor {

namespace {

constexpr const char* ManifestName = "WebAssetsManifest";

struct Cache {
    // Guards the manifest and writesEnded. writesBegun is changed without it, which relies on
    // StartWrite being called on one thread.
    std::mutex mutex;
    std::optional<WebAssetsCachingManifest> manifest;

    // Writes take turns in the order of their calls, so that the newest bytes are the ones that stay.
    std::uint64_t writesBegun = 0;
    std::uint64_t writesEnded = 0;
    std::condition_variable writeEnded;
};

Cache& TheCache() {
    static Immortal<Cache> cache;
    return *cache;
}

// The mutex is not recursive, so use must not call anything that locks it again, such as
// IsVersionCached. Before Initialize, use is skipped.
template <class Use>
void UseManifest(Use use) {
    const std::lock_guard lock(TheCache().mutex);
    if (auto& manifest = TheCache().manifest)
        use(*manifest);
}

void AwaitWrites(std::uint64_t count) {
    Cache& cache = TheCache();
    std::unique_lock lock(cache.mutex);
    cache.writeEnded.wait(lock, [&] { return cache.writesEnded >= count; });
}

void AwaitAllWrites() {
    AwaitWrites(TheCache().writesBegun);
}

// Has to run once for each counted write, failed ones included, or the next AwaitAllWrites would
// block for good.
void EndWrite() {
    const std::lock_guard lock(TheCache().mutex);
    ++TheCache().writesEnded;
    TheCache().writeEnded.notify_all();
}

bool RunLogged(const std::string& url, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        D::Error("[WebAssetsCaching] Failed to access the cache of " + url + ": " + MessageOf());
        return false;
    }
}

bool StartWorker(const std::string& url, std::function<void()> work) {
    return ThreadMgr::OpenThread([url, work = std::move(work)] { RunLogged(url, work); }, true) != 0;
}

/// Returns the entries that there were.
std::vector<WebAssetCache> EmptyManifest() {
    AwaitAllWrites();
    std::vector<WebAssetCache> entries;
    UseManifest([&](auto& manifest) { entries.swap(manifest.assetCaches); });
    return entries;
}

void Store(const std::string& url, const std::string& version, ByteView bytes) {
    const std::string name = WebAssetsCaching::URLToName(url);
    {
        const std::lock_guard lock(TheCache().mutex);
        // Entries that share the file name go before the file changes, so that none vouches for
        // another URL's bytes: "a/b" and "a:b" both become "a.b". Names keep their length, which
        // makes the size test a cheap first filter.
        std::erase_if(Require(TheCache().manifest, "The manifest").assetCaches,
                      [&](const WebAssetCache& entry) {
                          return entry.url.size() == url.size() && entry.url != url &&
                                 WebAssetsCaching::URLToName(entry.url) == name;
                      });
    }
    WriteAtomically(WebAssetsCaching::GetAssetPath(url), bytes);
    UseManifest([&](auto& manifest) { manifest.WriteCache(url, version); });
}

void StartWrite(const std::string& url, const std::string& version, SharedBytes bytes,
                std::function<void()> onFinished) {
    // Made on the first write only; closing the application then waits for the writes in progress.
    [[maybe_unused]] static const EventToken closing = Application::Closing().Add(&AwaitAllWrites);
    // The count is captured before this write is added: with two begun, the third waits until two
    // have ended.
    const auto write = [=, earlierWrites = TheCache().writesBegun] {
        AwaitWrites(earlierWrites);
        // RunLogged swallows exceptions, so EndWrite and onFinished follow a failed store as well.
        RunLogged(url, [&] { Store(url, version, *bytes); });
        EndWrite();
        if (onFinished)
            ThreadMgr::RunInMainThread(onFinished);
    };
    // A worker that did not start would never call EndWrite, so it is not counted.
    if (StartWorker(url, write))
        ++TheCache().writesBegun;
}

SharedBytes ReadOrForget(const std::string& url) {
    SharedBytes bytes;
    // Without the entry, the next IsVersionCached answers no and the asset is downloaded again.
    if (!RunLogged(url, [&] { bytes = std::make_shared<Bytes>(WebAssetsCaching::LoadFromCache(url)); }))
        UseManifest([&](auto& manifest) {
            std::erase_if(manifest.assetCaches, [&](const WebAssetCache& entry) { return entry.url == url; });
        });
    return bytes;
}

} // namespace

std::string WebAssetsCaching::CachingPath() {
    return Application::Facts().persistentDataPath + "/WebAssets";
}

std::string WebAssetsCaching::URLToName(std::string url) {
    std::ranges::replace_if(url, [](char c) { return c == ':' || c == '/'; }, '.');
    return url;
}

std::string WebAssetsCaching::GetAssetPath(const std::string& url) {
    return CachingPath() + "/" + URLToName(url);
}

Routine WebAssetsCaching::Initialize() {
    AwaitAllWrites();
    // A missing file or one that cannot be read leaves an empty manifest, which is enough for
    // writes to work.
    WebAssetsCachingManifest manifest;
    if (const std::string path = GetAssetPath(ManifestName); FileExists(path))
        RunLogged(ManifestName, [&] { manifest.Read(ReadAllBytes(path)); });
    {
        const std::lock_guard lock(TheCache().mutex);
        TheCache().manifest = std::move(manifest);
    }
    co_yield WaitNextFrame();
}

bool WebAssetsCaching::IsVersionCached(const std::string& url, const std::string& version) {
    bool isCached = false;
    UseManifest([&](auto& manifest) { isCached = manifest.IsVersionCached(url, version); });
    return isCached;
}

void WebAssetsCaching::WriteCache(const std::string& url, const std::string& version, SharedBytes bytes,
                                  std::function<void()> onFinished) {
    if (url.empty() || version.empty() || !bytes)
        return D::Error("[WebAssetsCaching] Illegal arguments.");
    StartWrite(url, version, std::move(bytes), std::move(onFinished));
}

void WebAssetsCaching::WriteCache(const std::string& url, const std::string& version, std::string_view text,
                                  std::function<void()> onFinished) {
    // ToBytes makes a copy the worker can own, as the viewed text may be gone by then.
    StartWrite(url, version, std::make_shared<Bytes>(ToBytes(text)), std::move(onFinished));
}

Bytes WebAssetsCaching::LoadFromCache(const std::string& url) {
    return ReadAllBytes(GetAssetPath(url));
}

void WebAssetsCaching::LoadFromCache(const std::string& url, std::function<void(SharedBytes)> onLoad) {
    StartWorker(url, [url, onLoad = std::move(onLoad)]() mutable {
        // The file is read here on the worker, while the capture is built; only onLoad runs on the
        // main thread.
        ThreadMgr::RunInMainThread([bytes = ReadOrForget(url), onLoad = std::exchange(onLoad, nullptr)] {
            if (onLoad)
                onLoad(bytes);
        });
    });
}

void WebAssetsCaching::LoadTexture(const std::string& url, std::function<void(Handle<Texture>)> onLoad) {
    LoadFromCache(url, [onLoad = std::move(onLoad)](const SharedBytes& bytes) {
        if (onLoad)
            onLoad(bytes ? Texture::Decode(*bytes) : nullptr);
    });
}

void WebAssetsCaching::LoadText(const std::string& url,
                                std::function<void(std::optional<std::string>)> onLoad) {
    StartWorker(url, [url, onLoad = std::move(onLoad)] {
        const SharedBytes bytes = ReadOrForget(url);
        if (onLoad)
            onLoad(bytes ? std::optional(DecodeText(*bytes)) : std::nullopt);
    });
}

void WebAssetsCaching::ClearCache() {
    EmptyManifest();
    if (!FolderExists(CachingPath()))
        return;
    for (const FileEntry& file : ListFiles(CachingPath(), Listing::TopOnly))
        DeleteFile(file.path);
    for (const std::string& folder : ListFolders(CachingPath()))
        if (std::error_code error; !std::filesystem::remove(folder, error))
            throw IoError::FromErrno("Cannot delete " + folder, error.value());
}

void WebAssetsCaching::ClearCache(std::int32_t) {
    // Files without an entry stay, and so does the manifest file.
    for (const WebAssetCache& entry : EmptyManifest())
        DeleteFile(GetAssetPath(entry.url));
}

void WebAssetsCaching::SaveManifest() {
    // Waiting comes before the lock: workers need the mutex to end their writes.
    AwaitAllWrites();
    UseManifest(&WriteManifest);
}

void WebAssetsCaching::WriteManifest(const WebAssetsCachingManifest& manifest) {
    WriteAtomically(GetAssetPath(ManifestName), manifest.Write());
}

} // namespace Qor
