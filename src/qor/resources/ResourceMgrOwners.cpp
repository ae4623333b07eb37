// The facade's owners: who holds which references, and when they are given back.
#include "base/Immortal.h"
#include "engine/core/Clock.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/asset/AssetBinding.h"
#include "qor/resources/asset/ImageLoadSessionManager.h"

#include <map>

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace Qor {
namespace {

using Bindings = std::map<AssetOwner, HeldAssets>;

// Carries no data. It exists to be something that stays alive for as long as byName holds it, so
// that assets can be bound to a name.
struct NamedOwner {};

// The state behind the static methods: what each owner holds outside of binding components, the
// named owners, and the time added up since the last sweep.
struct Owners {
    Bindings bindings;
    std::map<std::string, std::shared_ptr<const void>> byName;
    float intervalTimer = 0;
};

Owners& GetOwners() {
    static Base::Immortal<Owners> owners;
    return *owners;
}

AssetBinding& BindingComponentOf(const Handle<SceneObject>& owner) {
    // Looking through the direct children first lets one component collect all bindings of an
    // object, instead of adding a child for each asset.
    for (const Handle<SceneObject>& child : owner->Children())
        if (const auto binding = child->GetComponent<AssetBinding>())
            return *binding;

    // Added before the child goes under an owner that may be inactive: only a woken component hears of its
    // end.
    const auto child = SceneObject::Create("AssetBinding");
    const auto binding = child->AddComponent<AssetBinding>();
    child->SetParent(owner);
    return *binding;
}

} // namespace

void ResourceMgr::BindAsset(const AssetOwner& owner, const std::string& assetName, bool useComponent) {
    if (owner.IsAlive())
        BindAsset(owner, AssetManager::FindAsset(assetName), useComponent);
}

void ResourceMgr::BindAsset(const AssetOwner& owner, const std::shared_ptr<Asset>& asset, bool useComponent) {
    if (!asset || !owner.IsAlive())
        return;
    // A scene object bound through its component gives its references back in OnDestroy. Other
    // owners, and calls without useComponent, go into the map, where they wait for UnloadAssets or
    // for the sweep to find the owner dead.
    if (const auto object = useComponent ? owner.EngineObject().As<SceneObject>() : nullptr)
        BindingComponentOf(object).BindAsset(asset);
    else
        GetOwners().bindings[owner].Add(asset);
}

void ResourceMgr::UnloadAssets(const AssetOwner& owner) {
    // The entry leaves the map before its assets are released, so a bind made during the release
    // starts a new entry. An owner without an entry is ignored. Only the map is consulted, not the
    // AssetBinding components.
    if (auto entry = GetOwners().bindings.extract(owner))
        entry.mapped().ReleaseAll();
}

std::shared_ptr<const void> ResourceMgr::GetOwner(const std::string& name, bool createIfNotExist) {
    auto& byName = GetOwners().byName;
    if (const auto found = byName.find(name); found != byName.end())
        return found->second;
    // An empty name never gets an owner, even with createIfNotExist.
    if (name.empty() || !createIfNotExist)
        return nullptr;
    return byName[name] = std::make_shared<NamedOwner>();
}

void ResourceMgr::DestroyOwner(const std::string& name) {
    // The extracted node keeps the owner alive until its assets are released. A later GetOwner
    // with the same name can then create a fresh owner with nothing bound.
    if (const auto entry = GetOwners().byName.extract(name))
        UnloadAssets(entry.mapped());
}

void ResourceMgr::Update() {
    Owners& owners = GetOwners();
    if (owners.bindings.empty())
        return;
    // Time adds up until it reaches the interval, and the call after that sweeps. With an interval
    // of 1 and steps of 0.4, three calls bring the timer to 1.2 and the fourth sweeps. The timer
    // stands still while the map is empty.
    if (owners.intervalTimer < UpdateInterval) {
        owners.intervalTimer += Clock::DeltaTime();
        return;
    }
    owners.intervalTimer = 0;
    UpdateImmediate();
}

void ResourceMgr::UpdateImmediate() {
    // Set aside first, because a release can log, and a log handler can bind. Moving nodes allocates nothing.
    Bindings& bindings = GetOwners().bindings;
    Bindings dead;
    for (auto next = bindings.begin(); next != bindings.end();) {
        // The iterator moves on before its node is taken out, which keeps the loop's position
        // valid.
        if (const auto entry = next++; !entry->first.IsAlive())
            dead.insert(dead.end(), bindings.extract(entry));
    }
    for (auto& [owner, held] : dead)
        held.ReleaseAll();
    ImageLoadSessionManager::CleanInvalidSessions();
}

} // namespace Qor
