#pragma once

#include "engine/core/Routine.h"
#include "qor/resources/webassets/WebAssetsCachingManifest.h"

#include <optional>

namespace Engine {
class Texture;
}

namespace Qor {

/// Keeps downloaded web assets on disk, one file for each URL, with a manifest of their versions.
///
/// Call it on the main thread. Files are read and written on workers of `ThreadMgr`, so results arrive only
/// while the game drives `ThreadMgr::FixedUpdate`. A worker's failure is logged. The manifest reaches the
/// disk only through `SaveManifest`.
class WebAssetsCaching {
public:
    /// "WebAssets" in the persistent data folder.
    static std::string CachingPath();

    /// Different URLs can have the same name; then only the one written last is cached.
    static std::string URLToName(std::string url);
    static std::string GetAssetPath(const std::string& url);

    /// Reads the manifest. Until then nothing is cached, and writes fail.
    static Engine::Routine Initialize();

    static bool IsVersionCached(const std::string& url, const std::string& version);

    /// `onFinished` runs on the main thread once the write is over, whatever its outcome.
    static void WriteCache(const std::string& url, const std::string& version, Base::SharedBytes bytes,
                           std::function<void()> onFinished = {});
    static void WriteCache(const std::string& url, const std::string& version, std::string_view text,
                           std::function<void()> onFinished = {});

    /// Reads at once. Throws `IoError`.
    static Base::Bytes LoadFromCache(const std::string& url);

    // When the file cannot be read, these three drop its entry and call back with nothing.
    static void LoadFromCache(const std::string& url, std::function<void(Base::SharedBytes)> onLoad);
    static void LoadTexture(const std::string& url,
                            std::function<void(Engine::Handle<Engine::Texture>)> onLoad);
    /// Calls back on the worker.
    static void LoadText(const std::string& url, std::function<void(std::optional<std::string>)> onLoad);

    /// Empties the folder, the manifest file included. Throws for a subfolder that is not empty.
    static void ClearCache();
    /// Deletes the file of every entry, whatever the argument.
    static void ClearCache(std::int32_t expiration);
    /// Does nothing.
    static void ClearCache(const std::string& /*url*/) {}

    /// Waits for the writes in progress, so that the manifest lists them.
    static void SaveManifest();
    static void WriteManifest(const WebAssetsCachingManifest& manifest);
};

} // namespace Qor
