#pragma once

#include "qor/resources/bundle/BundleSource.h"

namespace Qor::ResourceManagement {

/// The three source lists: the package's, the one saved on the device, which says what the next launch plays,
/// and the server's. Main thread only.
///
/// The framework never fetches the server's list; the game does, before it updates:
///
///     BundleSourceMgr::SetRemote(co_await BundleSourceMgr::ReadLocalBundleSourceManifest(url));
class BundleSourceMgr {
public:
    using Manifest = std::shared_ptr<BundleSourceManifest>;

    /// The two folders of the asset server.
    static constexpr std::string_view ManifestName = "manifest";
    static constexpr std::string_view DataName = "content";

    /// `Local` and `Cached` are null only before `Init`.
    static Manifest Remote();
    static Manifest Local();
    static Manifest Cached();
    static void SetRemote(Manifest manifest);
    static void SetLocal(Manifest manifest);
    static void SetCached(Manifest manifest);

    /// Throws when the game has not set it.
    static Manifest RequireRemote();

    static Engine::Task<> Init();
    static Engine::Task<> ReadLocalBundleSourceManifest();
    static Engine::Task<> ReadCachedBundleSourceManifest();

    /// Both give null after a logged failure. The first also takes a URL.
    static Engine::Task<Manifest> ReadLocalBundleSourceManifest(std::string manifestPath);
    static Engine::Task<Manifest> ReadCachedBundleSourceManifest(std::string manifestPath);

    static std::string GetCachedSourceManifestPath();

    /// A source that updates at the logo or in game may be played only once all of it is on the device. Gives
    /// `remote` if it may, else the saved source of that name if that may, else null.
    static std::shared_ptr<BundleSource> PlayableVersionOf(const std::shared_ptr<BundleSource>& remote);

    /// The server's sources, each as `PlayableVersionOf` gives it.
    static Engine::Task<Manifest> GetValidRemoteBundleSourceManifest();

    /// These three log their failures.
    static Engine::Task<> SaveRemoteSourceManifestToCache(bool refreshCached);

    /// Deletes the catalogues that `Cached` names and `Remote` does not, and the lists of other app versions.
    static Engine::Task<> ClearExpiredCacheFiles();

    /// Moves the device on to the server's version, provided that every catalogue of the logo sources has
    /// arrived. The list is saved before anything is deleted, so a kill at any point leaves one whole
    /// version.
    static Engine::Task<> CommitUpdate();
};

} // namespace Qor::ResourceManagement
