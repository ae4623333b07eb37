/*
 * Holds three lists of bundle sources, the server's, the package's and the saved one, and works
 * out which sources the next launch can start from. Init fills the package's and the saved list;
 * the server's comes through SetRemote and must be there before anything is saved or committed. A
 * commit reduces the server's list to sources that are playable now, writes that to disk, reads it
 * back as the saved list and then deletes the catalogues that are no longer in use. The lists have
 * no lock, so work on the pool gets copies.
 */
#include "qor/resources/bundle/BundleSourceMgr.h"

#include "base/Immortal.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/catalogue/CatalogueFile.h"
#include "qor/resources/settings/ResourceSettings.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Base;
using Engine::RunOnPool;
using Engine::Task;

namespace Qor::ResourceManagement {
namespace {

using Manifest = BundleSourceMgr::Manifest;

// Saved lists are both named and found again by this prefix, so a change would leave older ones
// undeleted.
constexpr std::string_view SavedListPrefix = "sourceManifest_";

// A setter replaces the pointer and not the list behind it, so whoever still holds the former list
// can go on using it.
struct State {
    Manifest remote, local, cached;
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

// Lets a failed or absent read end as an empty list, so that later code finds a list to work with.
Manifest OrEmpty(Manifest manifest) {
    return manifest ? std::move(manifest) : std::make_shared<BundleSourceManifest>();
}

/// Only what is stored, for a worker thread to read while the game may change the original.
BundleSourceManifest Snapshot(const Manifest& manifest) {
    BundleSourceManifest copy;
    // Copying the vector alone would share the source objects with the game, so a new object is
    // made for each.
    for (const auto& source : Require(manifest, "The source manifest").sources)
        copy.sources.emplace_back(std::make_shared<BundleSource>(*source))->manifests.reset();
    return copy;
}

/// Throws unless the next launch can start from this source. A version that is no number would fail every
/// start-up, and a catalogue that is only in memory would have to be fetched again.
void RequireFitToSave(const BundleSource& source) {
    const UpdateType type = source.update_type;
    if (type == UpdateType::UpdateOnDemand)
        return;
    // For example, an UpdateInGame source with "3;4" and only the file of 3 in the cache is
    // refused because of 4. Types other than UpdateInLogo and UpdateInGame only need versions that
    // are numbers.
    for (const std::string& version : source.SplitVersions()) {
        BundleSource::ParseVersion(version);
        if ((type == UpdateType::UpdateInLogo || type == UpdateType::UpdateInGame) &&
            !FileExists(BundleUtility::GetBundleManifestCachePath(source.name, version)))
            throw IoError("The catalogue " + source.name + "/" + version + " is not in the cache.");
    }
}

/// The list that was saved, or null.
Task<Manifest> Save(bool refreshCached) {
    try {
        const std::string path = BundleSourceMgr::GetCachedSourceManifestPath();
        const Manifest valid = co_await BundleSourceMgr::GetValidRemoteBundleSourceManifest();
        // The snapshot is taken while the lambda is built, before the pool starts on it. Each
        // source is checked before Serialize runs, so one unfit source keeps the previous file in
        // place.
        co_await RunOnPool([&path, list = Snapshot(valid)] {
            for (const auto& source : list.sources)
                RequireFitToSave(*source);
            BundleSourceManifest::Serialize(path, list);
        });
        if (refreshCached) {
            // Replaces Cached() with what was just written, and then pulls its manifests, because
            // the sources read from the file have none.
            co_await BundleSourceMgr::ReadCachedBundleSourceManifest();
            co_await BundleSourceMgr::Cached()->PullManifest();
        }
        co_return valid;
    } catch (...) {
        D::Error("Save remote source manifest to cache failed: " + CatalogueFile::FailureText());
        co_return nullptr;
    }
}

// Joins the versions of all enabled sources of that name, since a list may hold the same name
// twice. An empty set means that the name is not in use at all.
std::set<std::string> VersionsInUse(const BundleSourceManifest& list, std::string_view sourceName) {
    std::set<std::string> versions;
    for (const auto& source : list.sources)
        if (source->name == sourceName && source->update_type != UpdateType::UpdateDisabled)
            std::ranges::move(source->SplitVersions(), std::inserter(versions, versions.end()));
    return versions;
}

void DeleteExpired(const BundleSourceManifest& previous, const BundleSourceManifest& current,
                   const std::string& savedList) {
    // If the previous list has "1;2" and the current one "2;3", version 1 is deleted and 2 is
    // kept. A name that has no version in use loses its whole folder.
    for (const auto& source : previous.sources) {
        const std::set<std::string> kept = VersionsInUse(current, source->name);
        if (kept.empty()) {
            BundleManifestDownloader::Delete(source->name);
            continue;
        }
        for (const std::string& version : source->SplitVersions())
            if (!kept.contains(version))
                BundleManifestDownloader::Delete(source->name, version);
    }

    // Only files directly in the folder are looked at, so the catalogues in the folders below are
    // not touched. Lists saved under another app version are deleted here.
    if (FolderExists(BundleUtility::ManifestCache()))
        for (const FileEntry& file : ListFiles(BundleUtility::ManifestCache(), Listing::TopOnly))
            if (const std::string name = FileName(file.path);
                name.starts_with(SavedListPrefix) && name != savedList)
                DeleteFile(file.path);
}

// A failure is only logged, and whatever was not deleted by then stays on the disk.
Task<> ClearExpired(Manifest previous, Manifest current) {
    try {
        // The copies and the file name are made here, before the pool starts, so the worker reads
        // neither the live lists nor the settings.
        co_await RunOnPool([previous = Snapshot(previous), current = Snapshot(current),
                            savedList = FileName(BundleSourceMgr::GetCachedSourceManifestPath())] {
            DeleteExpired(previous, current, savedList);
        });
    } catch (...) {
        D::Error("Clear expired cache files failed: " + CatalogueFile::FailureText());
    }
}

} // namespace

Manifest BundleSourceMgr::Remote() {
    return GetState().remote;
}

Manifest BundleSourceMgr::Local() {
    return GetState().local;
}

Manifest BundleSourceMgr::Cached() {
    return GetState().cached;
}

void BundleSourceMgr::SetRemote(Manifest manifest) {
    GetState().remote = std::move(manifest);
}

void BundleSourceMgr::SetLocal(Manifest manifest) {
    GetState().local = std::move(manifest);
}

void BundleSourceMgr::SetCached(Manifest manifest) {
    GetState().cached = std::move(manifest);
}

Manifest BundleSourceMgr::RequireRemote() {
    Require(GetState().remote, "The remote source manifest");
    return Remote();
}

Task<> BundleSourceMgr::Init() {
    co_await ReadLocalBundleSourceManifest();
    co_await ReadCachedBundleSourceManifest();
}

Task<> BundleSourceMgr::ReadLocalBundleSourceManifest() {
    SetLocal(OrEmpty(co_await ReadLocalBundleSourceManifest(
        BundleUtility::GetInternalPath(BundleUtility::SourceManifest))));
}

Task<> BundleSourceMgr::ReadCachedBundleSourceManifest() {
    const std::string path = GetCachedSourceManifestPath();
    Manifest manifest;
    // Having no saved list is normal, for instance before the first save, so it gives an empty
    // list without an error.
    if (FileExists(path)) {
        QOR_LOG(D::cGlobal, "Cached bundleSource manifest path: " + path);
        manifest = co_await ReadCachedBundleSourceManifest(path);
    }
    SetCached(OrEmpty(manifest));
}

Task<Manifest> BundleSourceMgr::ReadLocalBundleSourceManifest(std::string manifestPath) {
    const Fetched file = co_await Fetch(manifestPath);
    if (file.bytes)
        co_return BundleSourceManifest::Deserialize(*file.bytes);
    D::Error("Failed to load bundleSource manifest: " + manifestPath + ", " + file.error);
    co_return nullptr;
}

Task<Manifest> BundleSourceMgr::ReadCachedBundleSourceManifest(std::string manifestPath) {
    return RunOnPool([path = std::move(manifestPath)] {
        return FileExists(path) ? BundleSourceManifest::Deserialize(path) : nullptr;
    });
}

// Each app version has its own list: "1.4.2" leads to "sourceManifest_1_4_2". After a change of
// version there is thus no saved list until the next save.
std::string BundleSourceMgr::GetCachedSourceManifestPath() {
    const std::string& configured = ResourceSettings::Instance()->appVersion;
    const std::string& version = configured.empty() ? Engine::Application::Facts().version : configured;
    // The settings may have been downloaded, so the version is checked like any name from outside.
    return CombineBelow(BundleUtility::ManifestCache(),
                        std::string(SavedListPrefix) + ReplaceAll(version, ".", "_"));
}

// Picks the source to play from: the server's if its bundles are all there, else the saved one of
// the same name and type if that is complete, else null. With version 5 half downloaded and a
// complete 4 saved, the source with 4 is returned. Sources of other types are passed through
// unchecked.
std::shared_ptr<BundleSource>
BundleSourceMgr::PlayableVersionOf(const std::shared_ptr<BundleSource>& remote) {
    const UpdateType type = remote->update_type;
    if (type != UpdateType::UpdateInLogo && type != UpdateType::UpdateInGame)
        return remote;
    // The order matters: the bundles can only be judged once the catalogues that list them have
    // been pulled.
    if (remote->IsDone() && BundleManager::IsAllBundlesInPackOrCached(remote.get()))
        return remote;
    const auto twin = Require(GetState().cached, "The cached source manifest").Get(remote->name);
    return twin && twin->update_type == type && BundleManager::IsAllBundlesInPackOrCached(twin.get())
               ? twin
               : nullptr;
}

Task<Manifest> BundleSourceMgr::GetValidRemoteBundleSourceManifest() {
    const Manifest remote = RequireRemote();
    const Manifest cached = Cached();
    // The server's UpdateInLogo sources are not pulled here. One that has not been pulled yet is
    // not done, so its saved twin is considered instead.
    co_await remote->PullManifest(UpdateType::UpdateInGame);
    co_await Require(cached, "The cached source manifest").PullManifest(UpdateType::UpdateInGame);
    co_await cached->PullManifest(UpdateType::UpdateInLogo);

    const auto valid = std::make_shared<BundleSourceManifest>(remote->sources.size());
    // Disabled sources pass PlayableVersionOf unchanged, so they are filtered out here. The result
    // shares its source objects with the two lists instead of copying them.
    for (const auto& source : remote->sources)
        if (auto playable = PlayableVersionOf(source);
            playable && source->update_type != UpdateType::UpdateDisabled)
            valid->sources.push_back(std::move(playable));
    co_return valid;
}

Task<> BundleSourceMgr::SaveRemoteSourceManifestToCache(bool refreshCached) {
    co_await Save(refreshCached);
}

Task<> BundleSourceMgr::ClearExpiredCacheFiles() {
    return ClearExpired(Cached(), Remote());
}

Task<> BundleSourceMgr::CommitUpdate() {
    const auto isMissing = [](const auto& source) {
        return source->update_type == UpdateType::UpdateInLogo && !source->IsDone();
    };
    const Manifest remote = RequireRemote();
    // One UpdateInLogo source without all its catalogues stops the commit, and then nothing is
    // saved or deleted.
    if (std::ranges::any_of(remote->sources, isMissing))
        co_return;
    // Must be taken before Save, which replaces the saved list; afterwards the versions that have
    // expired could no longer be found.
    const Manifest previous = Cached();
    // When saving fails this is null and nothing is deleted, so the files that the former list
    // needs are still there.
    if (const Manifest inUse = co_await Save(true)) {
        // A source that is still streaming is saved later, with the catalogues that it has pulled by now.
        std::ranges::copy(remote->sources, std::back_inserter(inUse->sources));
        // `inUse` now names both the playable and the server's sources. If 4 is played while 5 is
        // streaming, both versions count as in use and keep their catalogues.
        co_await ClearExpired(previous, inUse);
    }
}

} // namespace Qor::ResourceManagement
