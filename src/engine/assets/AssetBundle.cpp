#include "engine/assets/AssetBundle.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/json/Json.h"
#include "base/reflection/Type.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/scene/Scene.h"

using namespace Base;

namespace Engine {
namespace {

/// The open bundles under each of their asset paths, oldest first. The keys lie in the bundles.
std::multimap<std::string_view, AssetBundle*>& Holders() {
    static Immortal<std::multimap<std::string_view, AssetBundle*>> holders;
    return *holders;
}

} // namespace

AssetBundle::Contents AssetBundle::Contents::Open(const std::string& path) {
    try {
        Contents contents{ZipReader::FromFile(path)};
        const Json index = Json::Parse(AsText(contents.archive.Read(IndexName)));
        for (const Json& asset : index.At("assets").AsArray()) {
            const auto entry = contents.archive.Find(asset.AsString());
            if (!entry)
                throw InvalidDataError("Its index lists " + asset.AsString() + ", which is not in it.");
            contents.entries[asset.AsString()] = *entry;
        }
        return contents;
    } catch (const Base::Error& error) {
        throw InvalidDataError("Cannot open the bundle " + path + ": " + error.Message());
    }
}

Handle<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    try {
        return Create<AssetBundle>(Contents::Open(path));
    } catch (const Base::Error& error) {
        Log::Error(error.Message());
        return nullptr;
    }
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromFileAsync(std::string path) {
    return std::make_shared<AssetBundleRequest>(std::move(path));
}

Handle<AssetBundle> AssetBundle::Holding(std::string_view assetPath) {
    const auto [first, last] = Holders().equal_range(assetPath);
    return first == last ? nullptr : std::prev(last)->second;
}

Handle<Object> AssetBundle::ResolveLink(const Json& link, const Type& wanted) {
    const Json* path = link.Find("asset");
    if (!path)
        return BuiltInResources::ResolveLink(link, wanted);
    const Handle<AssetBundle> bundle = Holding(path->AsString());
    if (!bundle)
        throw InvalidDataError("No open bundle holds " + path->AsString() + ".");

    AssetFormats::Assets assets = bundle->LoadWithSubAssets(path->AsString());
    if (const Json* name = link.Find("name"))
        std::erase_if(assets, [&](const auto& asset) { return asset->Name() != name->AsString(); });
    if (const Handle<AssetObject> asset = FirstOfType(assets, wanted))
        return asset;
    throw InvalidDataError(link.ToString() + " names no " + wanted.FullName() + ".");
}

AssetBundle::AssetBundle(Contents contents) : m_Contents(std::move(contents)) {
    for (const auto& [path, entry] : m_Contents->entries) {
        Holders().emplace(path, this);
        m_IsSceneBundle |= path.ends_with(Scene::Extension);
    }
}

Handle<AssetObject> AssetBundle::LoadAsset(const std::string& path, const Type& type) {
    return FirstOfType(LoadWithSubAssets(path), type);
}

AssetFormats::Assets AssetBundle::LoadWithSubAssets(const std::string& path) {
    return Load(path, [&] { return ReadFile(path); });
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetAsync(std::string path, const Type& type) {
    return std::make_shared<AssetRequest>(this, std::move(path), type);
}

std::shared_ptr<AssetRequest> AssetBundle::LoadWithSubAssetsAsync(std::string path) {
    return LoadAssetAsync(std::move(path), TypeOf<AssetObject>());
}

Bytes AssetBundle::ReadFile(std::string_view path) const {
    const auto entry = Require(m_Contents, "The unloaded bundle").entries.find(path);
    if (entry == m_Contents->entries.end())
        throw KeyNotFoundError("The bundle does not hold " + std::string(path) + ".");
    return m_Contents->archive.Read(entry->second);
}

void AssetBundle::Unload(bool destroyLoadedObjects) {
    if (destroyLoadedObjects) {
        std::ranges::for_each(std::exchange(m_Superseded, {}), DestroyNow);
        for (const auto& [path, assets] : std::exchange(m_Loaded, {}))
            std::ranges::for_each(assets, DestroyNow);
    }
    DestroyNow(this);
}

AssetFormats::Assets AssetBundle::Load(const std::string& path, const std::function<Bytes()>& read) {
    if (!m_Contents || !m_Contents->entries.contains(path))
        return {};
    if (IsLoaded(path))
        return m_Loaded[path];
    try {
        if (std::ranges::count(m_BeingLoaded, path) > 0)
            throw InvalidDataError("It links to itself.");
        m_BeingLoaded.push_back(path);
        const ScopeExit done([this] { m_BeingLoaded.pop_back(); });

        auto assets = AssetFormats::Read({path, std::make_shared<Bytes>(read()), &ResolveLink});
        for (const Handle<AssetObject>& previous : std::exchange(m_Loaded[path], assets))
            if (previous)
                m_Superseded.push_back(previous);
        return assets;
    } catch (const Base::Error& error) {
        Log::Error("Cannot load " + path + " from its bundle: " + error.Message());
        return {};
    }
}

bool AssetBundle::IsLoaded(const std::string& path) const {
    const auto loaded = m_Loaded.find(path);
    return loaded != m_Loaded.end() &&
           std::ranges::all_of(loaded->second, [](const auto& asset) { return !!asset; });
}

void AssetBundle::OnRelease() {
    for (const auto& [path, entry] : m_Contents->entries) {
        const auto [first, last] = Holders().equal_range(path);
        Holders().erase(
            std::find_if(first, last, [this](const auto& holder) { return holder.second == this; }));
    }
    m_Contents.reset();
    m_Loaded.clear();
    m_Superseded.clear();
}

AssetBundleRequest::AssetBundleRequest(std::string path)
    : m_Opening(
          WorkerPool::InBackground([path = std::move(path)] { return AssetBundle::Contents::Open(path); })) {}

bool AssetBundleRequest::IsDone() const {
    if (m_Opening.valid() && WorkerPool::IsReady(m_Opening)) {
        try {
            m_Bundle = Create<AssetBundle>(m_Opening.get());
        } catch (...) {
            m_Error = MessageOf();
        }
    }
    return !m_Opening.valid();
}

void AssetBundleRequest::Wait() const {
    if (m_Opening.valid())
        m_Opening.wait();
    IsDone();
}

AssetRequest::AssetRequest(Handle<AssetBundle> bundle, std::string path, const Type& type)
    : m_Bundle(std::move(bundle)), m_Path(std::move(path)), m_Type(type) {
    const AssetBundle::Contents& contents = Require(m_Bundle->m_Contents, "The unloaded bundle");
    if (const auto entry = contents.entries.find(m_Path);
        entry != contents.entries.end() && !m_Bundle->IsLoaded(m_Path))
        m_Reading = WorkerPool::InBackground(
            [archive = contents.archive, index = entry->second] { return archive.Read(index); });
}

bool AssetRequest::IsDone() const {
    return !m_Reading.valid() || WorkerPool::IsReady(m_Reading);
}

const AssetFormats::Assets& AssetRequest::AllAssets() {
    if (!m_Assets) {
        const auto read = [this] { return m_Reading.valid() ? m_Reading.get() : m_Bundle->ReadFile(m_Path); };
        m_Assets = m_Bundle ? m_Bundle->Load(m_Path, read) : AssetFormats::Assets();
        m_Reading = {};
    }
    return *m_Assets;
}

} // namespace Engine
