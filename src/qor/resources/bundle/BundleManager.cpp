#include "qor/resources/bundle/BundleManager.h"

#include "base/Immortal.h"
#include "engine/assets/BundleCache.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/AssetManager.h"
#include "qor/resources/bundle/BundleKinds.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/settings/ResourceSettings.h"

#include <unordered_set>

using namespace Base;
using Engine::Task;
using Engine::WhenAll;

namespace Qor::ResourceManagement {
namespace {

using Manifests = std::vector<std::shared_ptr<BundleManifest>>;
using Sources = std::vector<std::shared_ptr<BundleSource>>;

struct State {
    std::shared_ptr<BundleManifest> manifest = std::make_shared<BundleManifest>();
    std::unordered_set<std::string> dependenciesLoadingChain;
    OrderedMap<std::string, std::shared_ptr<Bundle>> bundles;
    DependencyWalk* loading = nullptr; // The innermost request under way.

    std::mutex localMutex;
    PathTable localBundles; // The package's hashes, by bundle name.
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

BundleManifest& Live() {
    return *GetState().manifest;
}

void MergeInVersionOrder(BundleManifest& target, const Manifests& manifests) {
    std::multimap<std::int64_t, const BundleManifest*> byVersion;
    for (const auto& manifest : manifests)
        if (manifest)
            byVersion.emplace(manifest->Version, manifest.get());
    for (const auto& [version, manifest] : byVersion)
        target.Merge(manifest);
}

void MergeBundleManifest(BundleManifest& target, const Sources& sources) {
    Manifests manifests;
    for (const auto& source : sources)
        if (source && source->manifests)
            manifests.insert(manifests.end(), source->manifests->begin(), source->manifests->end());
    MergeInVersionOrder(target, manifests);
}

BundleManager::ManifestTask ReadLocalBundleManifests() {
    std::vector<BundleManager::ManifestTask> reads;
    const auto local = BundleSourceMgr::Local();
    for (const auto& source : Require(local, "The package's source manifest").sources)
        if (source->autoLoad)
            reads.push_back(BundleManager::PullBundleManifest(source->name, ""));

    const auto merged = std::make_shared<BundleManifest>();
    for (const auto& manifest : co_await WhenAll(std::move(reads)))
        merged->Merge(manifest.get());

    std::lock_guard lock(GetState().localMutex);
    GetState().localBundles.Clear();
    for (const auto& [name, record] : merged->Datas()) {
        // Merging clears the mark when two package sources differ on a bundle, though the winner ships.
        record->bundleInPack = true;
        GetState().localBundles.Add(name, record->bundleHash);
    }
    co_return merged;
}

BundleManager::ManifestTask ReadCachedBundleManifests() {
    const auto cached = BundleSourceMgr::Cached();
    BundleSourceManifest wanted = Require(cached, "The cached source manifest");
    std::erase_if(wanted.sources,
                  [](const auto& source) { return source->update_type == UpdateType::UpdateOnDemand; });
    co_await wanted.PullManifest();

    const auto merged = std::make_shared<BundleManifest>();
    MergeBundleManifest(*merged, wanted.sources);
    co_return merged;
}

void SetCacheExpirationDelay() {
    try {
        constexpr std::int64_t SecondsPerDay = 86400;
        Engine::BundleCache::SetExpirationDelay(
            std::chrono::seconds(ResourceSettings::Instance()->cacheExpirationDelay * SecondsPerDay));
    } catch (...) {
        D::Error("SetCacheExpirationDelay failed: " + MessageOf());
    }
}

std::shared_ptr<Bundle> MakeHandle(const std::string& name, bool async) {
    if (BundleManager::IsInternalBundle(name))
        return async ? std::shared_ptr<Bundle>(std::make_shared<BundleInternalAsync>(name))
                     : std::make_shared<BundleInternal>(name);
    return async ? std::make_shared<BundleAsync>(name) : std::make_shared<Bundle>(name);
}

} // namespace

/// One request for a bundle, with the dependency trees of the handles that it makes, loaded depth first. A
/// catalogue's chain of dependencies can be longer than the stack is deep, so the walk keeps its own stack of
/// the handles whose dependency step is under way. Everything happens in the order of a plain recursion: a
/// handle enters the table and is initialised when first reached, each dependency's tree is complete before
/// the next name is looked at, and a handle takes its reference once its own tree is complete. An exception
/// leaves the handles still on the stack without that reference, the one that threw among them.
///
/// Main thread only. A request made meanwhile, from a callback during a blocking load, is a walk of its own.
class DependencyWalk {
public:
    static std::shared_ptr<Bundle> Load(const std::string& name, bool async) {
        DependencyWalk walk;
        const std::shared_ptr<Bundle> bundle = walk.Reach(name, async);
        return bundle ? bundle : walk.Run();
    }

    static void LoadDependencies(Bundle& bundle, bool async) {
        if (DependencyWalk* walk = GetState().loading; walk && !walk->m_Frames.empty()) {
            if (Frame& frame = walk->m_Frames.back(); frame.bundle == &bundle && !frame.async) {
                frame.async = async;
                return;
            }
        }
        // Asked outside the manager's loading: the step runs at once, and takes no reference for `bundle`.
        DependencyWalk walk;
        walk.m_Frames.push_back({&bundle, nullptr, async});
        walk.Run();
    }

    DependencyWalk(const DependencyWalk&) = delete;
    DependencyWalk& operator=(const DependencyWalk&) = delete;

private:
    struct Frame {
        Bundle* bundle;
        std::shared_ptr<Bundle> made; ///< Held while its tree loads; null for a step asked from outside.
        std::optional<bool> async;    ///< Set once `Initialize` has asked for the step.
        std::size_t next = 0;         ///< In `dependencyNames`.
    };

    DependencyWalk() : m_Outer(std::exchange(GetState().loading, this)) {}
    ~DependencyWalk() { GetState().loading = m_Outer; }

    /// The handle, when the request for it is already answered; otherwise it is on the stack.
    std::shared_ptr<Bundle> Reach(const std::string& name, bool async) {
        State& state = GetState();
        state.dependenciesLoadingChain.insert(name);
        std::shared_ptr<Bundle> bundle = BundleManager::FindBundle(name);
        if (!bundle) {
            bundle = MakeHandle(name, async);
            state.bundles.Add(name, bundle); // First, so that a dependency that leads back here finds it.
            m_Frames.push_back({bundle.get(), bundle});
            bundle->Initialize();
            return nullptr;
        }
        if (!async && !bundle->isDone())
            bundle->WaitForComplete();
        bundle->Load();
        return bundle;
    }

    /// Until the stack is empty; answers the handle of the step that was at its bottom.
    std::shared_ptr<Bundle> Run() {
        std::shared_ptr<Bundle> reached; // Answered to the step on top, which lists it.
        while (!m_Frames.empty()) {
            Frame& frame = m_Frames.back();
            if (reached)
                frame.bundle->dependencies.push_back(std::move(reached));
            const std::vector<std::string>& names = frame.bundle->dependencyNames;
            if (frame.async) {
                while (frame.next < names.size() &&
                       BundleManager::IsInDependenciesLoadingChain(names[frame.next]))
                    ++frame.next;
                if (frame.next < names.size()) {
                    reached = Reach(names[frame.next++], *frame.async); // May push, which moves `frame`.
                    continue;
                }
            }
            reached = std::move(frame.made);
            m_Frames.pop_back();
            if (reached)
                reached->Load();
        }
        return reached;
    }

    std::vector<Frame> m_Frames;
    DependencyWalk* const m_Outer;
};

namespace {

template <class T>
T FieldOf(std::string_view bundleName, T BundleData::* field) {
    const auto record = Live().GetBundleData(bundleName);
    return record ? (*record).*field : T();
}

std::shared_ptr<Bundle> Load(const std::string& name, bool async, bool isRoot) {
    if (isRoot)
        GetState().dependenciesLoadingChain.clear();
    return DependencyWalk::Load(name, async);
}

} // namespace

Task<> BundleManager::Initialize() {
    // Before the scan starts, or the index could list entries that have just expired.
    SetCacheExpirationDelay();
    CacheWatcher::Start(false).Forget();
    GetState().dependenciesLoadingChain.clear();
    co_await BundleSourceMgr::Init();
    co_await UseCachedManifest();
}

const BundleTable& BundleManager::Datas() {
    return Live().Datas();
}

Task<> BundleManager::UsePackageManifest() {
    auto package = co_await ReadLocalBundleManifests();
    GetState().manifest = std::move(package);
}

Task<> BundleManager::UseCachedManifest() {
    const Manifests read =
        co_await WhenAll(std::vector{ReadLocalBundleManifests(), ReadCachedBundleManifests()});
    read[0]->Merge(read[1].get());
    GetState().manifest = read[0];
}

Task<> BundleManager::PullAndMergeBundleManifest(std::vector<UpdateType> updateTypes) {
    const auto remote = BundleSourceMgr::RequireRemote();
    std::vector<Task<>> pulls;
    for (const UpdateType type : updateTypes)
        pulls.push_back(remote->PullManifest(type));
    co_await WhenAll(std::move(pulls));

    Sources taken;
    for (const auto& source : remote->sources)
        if (std::ranges::count(updateTypes, source->update_type) > 0)
            taken.push_back(BundleSourceMgr::PlayableVersionOf(source));
    MergeBundleManifest(Live(), taken);
}

BundleManager::ManifestTask BundleManager::PullBundleManifest(std::string manifestName, std::string version) {
    const auto request = BundleManifestRequest::Get(std::move(manifestName), std::move(version));
    co_await Engine::WaitFor(request->Send());
    co_return request->data();
}

BundleManager::ManifestTask BundleManager::PullBundleManifest(PathTable sourceToVersion) {
    std::vector<ManifestTask> pulls;
    for (const auto& [source, version] : sourceToVersion)
        pulls.push_back(PullBundleManifest(source, version));
    const auto merged = std::make_shared<BundleManifest>();
    MergeInVersionOrder(*merged, co_await WhenAll(std::move(pulls)));
    co_return merged;
}

std::shared_ptr<Bundle> BundleManager::LoadBundle(const std::string& bundleName, bool isRoot) {
    return Load(bundleName, false, isRoot);
}

std::shared_ptr<Bundle> BundleManager::LoadBundleAsync(const std::string& bundleName, bool isRoot) {
    return Load(bundleName, true, isRoot);
}

void BundleManager::LoadDependencies(Bundle& bundle, bool async) {
    DependencyWalk::LoadDependencies(bundle, async);
}

bool BundleManager::IsInDependenciesLoadingChain(const std::string& bundleName) {
    return GetState().dependenciesLoadingChain.contains(bundleName);
}

std::shared_ptr<Bundle> BundleManager::FindBundle(std::string_view bundleName) {
    const auto* bundle = GetState().bundles.Find(bundleName);
    return bundle ? *bundle : nullptr;
}

void BundleManager::UnloadAssetBundle(const std::string& bundleName) {
    if (const auto bundle = GetState().bundles.Take(bundleName))
        (*bundle)->Dispose(false);
}

void BundleManager::UnloadAllBundles(bool unloadAllLoadedObjects) {
    for (const auto& bundle : GetState().bundles.Values())
        bundle->Dispose(unloadAllLoadedObjects);
    GetState().bundles.Clear();
}

void BundleManager::UnloadUnusedBundles() {
    AssetManager::Collect();
}

void BundleManager::Sweep() {
    std::vector<std::shared_ptr<Bundle>> unused;
    {
        // Only polling runs in the scan, so a handle found done stays done: each handle of a long chain is
        // polled once, not once for every handle before it.
        const Detail::PollingPass pass;
        for (const auto& [name, bundle] : GetState().bundles)
            if (bundle->isDone() && !std::exchange(bundle->markAlive, false))
                unused.push_back(bundle);
    }
    for (const auto& bundle : unused) {
        bundle->Dispose(true);
        GetState().bundles.Remove(bundle->name());
    }
}

std::string BundleManager::GetBundleHash(std::string_view bundleName) {
    return FieldOf(bundleName, &BundleData::bundleHash);
}

Engine::Hash128 BundleManager::GetHash128(std::string_view bundleName) {
    return Engine::Hash128::Parse(GetBundleHash(bundleName));
}

std::uint32_t BundleManager::GetCrc32(std::string_view bundleName) {
    return FieldOf(bundleName, &BundleData::bundleCrc);
}

std::vector<std::string> BundleManager::GetBundleDependencies(std::string_view bundleName) {
    return FieldOf(bundleName, &BundleData::bundleDependencies);
}

bool BundleManager::IsInternalBundle(std::string_view bundleName) {
    return FieldOf(bundleName, &BundleData::bundleInPack);
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::vector<std::string>& assets,
                                    const std::function<bool(const std::string&)>& filter) {
    for (const auto& [path, holder] : Live().Names())
        if (EqualsIgnoreCase(holder->bundleName, bundleName) && (!filter || filter(path)))
            assets.push_back(path);
}

void BundleManager::GetBundleAssets(std::string_view bundleName, std::set<std::string>& assets) {
    std::vector<std::string> list;
    GetBundleAssets(bundleName, list);
    assets.insert(list.begin(), list.end());
}

std::string BundleManager::GetAssetPath(const std::string& addressableName) {
    return Live().GetAssetPath(addressableName);
}

std::shared_ptr<const BundleName> BundleManager::GetBundleName(const std::string& addressableName) {
    return Live().GetBundleName(GetAssetPath(addressableName));
}

std::shared_ptr<const SpriteInfo> BundleManager::GetSpriteInfo(const std::string& addressableName) {
    return Live().GetSpriteInfo(GetAssetPath(addressableName));
}

bool BundleManager::IsAtlasSprite(const std::string& addressableName,
                                  std::shared_ptr<const SpriteInfo>& spriteInfo) {
    spriteInfo = GetSpriteInfo(addressableName);
    return spriteInfo && !spriteInfo->atlasPath.empty();
}

std::shared_ptr<BundleData> BundleManager::GetBundleData(const std::string& addressableName) {
    const auto holder = GetBundleName(addressableName);
    return holder ? Live().GetBundleData(holder->bundleName) : nullptr;
}

const std::vector<std::string>& BundleManager::GetBundleGroups(const std::string& addressableName) {
    const auto record = GetBundleData(addressableName);
    return BundleData::GetGroups(record ? record->groups : "");
}

std::string BundleManager::GetAtlasPath(std::string_view atlasName) {
    return Live().GetAtlasPath(atlasName);
}

void BundleManager::SetUsingVariant(const std::string& variant) {
    if (variant == UsingVariant())
        return;
    BundleManifest::SetAddressGroup(variant);
    ConstructVariantAddressableNames(variant);
}

std::string BundleManager::ConvertEditorPathToBundleName(std::string_view editorPath) {
    return (StartsWithIgnoreCase(editorPath, "assets") ? "" : "assets.") + ReplaceAll(editorPath, "/", ".") +
           ".ab";
}

bool BundleManager::IsBundleInPack(std::string_view bundleName, std::string_view bundleHash) {
    std::lock_guard lock(GetState().localMutex);
    const std::string* hash = GetState().localBundles.Find(bundleName);
    return hash && *hash == bundleHash;
}

} // namespace Qor::ResourceManagement
