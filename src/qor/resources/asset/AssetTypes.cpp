/*
 * Describes the resource types to the reflection registry, so that code holding only a name can
 * reach them. `RegisterAssetTypes` fills one assembly in three steps: the static entry points,
 * then handles and references, then display keys. Each entry ties a string to a member pointer or
 * a small lambda. The compiler checks the pointer but not the string, so renaming a C++ member
 * leaves its registered name as it was until someone edits it here.
 */
#include "qor/resources/asset/AssetTypes.h"

#include "base/reflection/Registration.h"
#include "qor/resources/asset/AssetBinding.h"
#include "qor/resources/asset/AssetMgrProxy.h"
#include "qor/resources/asset/AssetRef.h"
#include "qor/resources/asset/MultipleSprite.h"
#include "qor/resources/displaykey/DisplayKeyExtension.h"
#include "qor/resources/displaykey/DisplayKeySettings.h"

using namespace Displaykey;
using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

using Path = const std::string&;

void RegisterFacade(Base::Assembly& assembly) {
    // Each name is paired with its enumerator and not with a position, so reordering `AssetType`
    // cannot make a name mean another value.
    assembly.Enum<AssetType>("Qor.ResourceManagement.AssetType", {{"LocalAsset", AssetType::LocalAsset},
                                                                  {"LocalBundle", AssetType::LocalBundle},
                                                                  {"RemoteBundle", AssetType::RemoteBundle}});

    // A property with one accessor can only be read, such as "Initialized"; a second accessor
    // makes it writable, as for "LoadType". A default stands beside its parameter name, so
    // "Exists" called with a path alone runs as `Exists(path, false)`. The lambdas narrow a C++
    // function to the arguments offered here: "LoadSprite" takes just a path, although C++ callers
    // can also pass an owner. The one for "LoadSceneAsync" passes null as the third argument and
    // returns nothing, so a caller by name gets no result to wait on.
    assembly.StaticClass<ResourceMgr>("Qor.ResourceMgr")
        .Property("Initialized", &ResourceMgr::Initialized)
        .Property("LoadType", &ResourceMgr::LoadType, &ResourceMgr::SetLoadType)
        .Property("UsingVariant", &ResourceMgr::UsingVariant, &ResourceMgr::SetUsingVariant)
        .Property("CaseSensitive", &ResourceMgr::CaseSensitive)
        .Property("RootPath", &ResourceMgr::RootPath, &ResourceMgr::SetRootPath)
        .Property("AssetCount", &ResourceMgr::AssetCount)
        .Property("UnusedAssetCount", &ResourceMgr::UnusedAssetCount)
        .Property("DefaultSprite", &ResourceMgr::DefaultSprite)
        .Method("Exists", &ResourceMgr::Exists, {"assetPath", {"localExist", false}})
        .Method("Refresh", &ResourceMgr::Refresh)
        .Method("Collect", &ResourceMgr::Collect)
        .Method("LoadSceneObject", &ResourceMgr::LoadSceneObject, {"assetPath"})
        .Method("LoadMaterial", &ResourceMgr::LoadMaterial, {"assetPath"})
        .Method("LoadText", &ResourceMgr::LoadText, {"assetPath"})
        .Method("GetExtractPath", &ResourceMgr::GetExtractPath, {"assetPath"})
        .Method("UnloadScene", &ResourceMgr::UnloadScene, {"path"})
        .Method("DestroyOwner", &ResourceMgr::DestroyOwner, {"name"})
        .StaticMethod("LoadResource",
                      [](Path path, const Base::Type& type) { return ResourceMgr::LoadResource(path, type); },
                      {"path", "type"})
        .StaticMethod("LoadSprite", [](Path path) { return ResourceMgr::LoadSprite(path); }, {"assetPath"})
        .StaticMethod("LoadTexture", [](Path path) { return ResourceMgr::LoadTexture(path); }, {"assetPath"})
        .StaticMethod("LoadSceneAsync",
                      [](Path path, SceneLoadMode mode) { ResourceMgr::LoadSceneAsync(path, mode, nullptr); },
                      {"path", "mode"})
        .StaticMethod("Unload", [](Path path) { ResourceMgr::Unload(path); }, {"assetName"});

    // These are bound directly by address, which works only while each name has a single overload.
    // Adding an overload to one of them makes its address ambiguous, and the entry then needs a
    // lambda, as "LoadSprite" has above.
    assembly.StaticClass<AssetManager>("Qor.ResourceManagement.AssetManager")
        .Method("FindAsset", &AssetManager::FindAsset, {"assetName"})
        .Method("GetChangedSize", &AssetManager::GetChangedSize)
        .Method("RemoveBundleAssets", &AssetManager::RemoveBundleAssets, {"bundleName"})
        .Method("UnloadAll", &AssetManager::UnloadAll)
        .Method("FixShader", &AssetManager::FixShader, {"go"});
}

void RegisterHandles(Base::Assembly& assembly) {
    // Handles are exposed for reading only; no setter, method or constructor is registered.
    // Reading "isDone" is more than a look, because asking a handle can advance its load.
    assembly.Class<Asset>("Qor.ResourceManagement.Asset")
        .Property("assetPath", &Asset::assetPath)
        .Property("references", &Asset::references)
        .Property("disposed", &Asset::disposed)
        .Property("asset", &Asset::asset)
        .Property("isDone", &Asset::isDone)
        .Property("progress", &Asset::progress);

    // The second template argument names the reflected base. Sprites are reached one at a time
    // through "GetSprite"; the list itself is not registered.
    assembly.Class<MultipleSprite, DataAsset>("Qor.ResourceManagement.MultipleSprite")
        .Property("texture", &MultipleSprite::texture)
        .Method("GetSprite", &MultipleSprite::GetSprite, {"name"});

    // Registered with its base but without a constructor, unlike the component that follows.
    assembly.Class<AssetMgrProxy, Component>("Qor.ResourceManagement.AssetMgrProxy");
    // Owners that carry one can be cloned; the copy holds nothing.
    assembly.Class<AssetBinding, Component>("Qor.ResourceManagement.AssetBinding").Constructor<>();

    // The default constructor and the two public fields let a reference be made empty and then
    // filled in by name.
    assembly.Class<AssetRef>("Qor.AssetRef")
        .Constructor<>()
        .Field("assetPath", &AssetRef::assetPath)
        .Field("assetID", &AssetRef::assetID);
    // Adds no fields, since `TextureRef` has none of its own; the path and ID belong to the base
    // named here.
    assembly.Class<TextureRef, AssetRef>("Qor.TextureRef").Constructor<>();
}

void RegisterDisplayKeys(Base::Assembly& assembly) {
    // The strings repeat the members' spelling exactly, including the capital in "ScriptPath".
    assembly.Class<DisplayKeySettings, Settings::QorProjectSettingBase>("Displaykey.DisplayKeySettings")
        .Constructor<>()
        .Field("resPath", &DisplayKeySettings::resPath)
        .Field("manifestPath", &DisplayKeySettings::manifestPath)
        .Field("ScriptPath", &DisplayKeySettings::ScriptPath)
        .Field("typeNamePath", &DisplayKeySettings::typeNamePath)
        .Field("groups", &DisplayKeySettings::groups)
        .Field("mainGroup", &DisplayKeySettings::mainGroup);

    assembly.Struct<DisplayKeyPath>("Displaykey.DisplayKeyPath")
        .Field("key", &DisplayKeyPath::key)
        .Field("objPath", &DisplayKeyPath::objPath);
    // `PathDictionary` receives the class builder and binds its own fields, so a change to those
    // fields is made there and not in this function.
    PathDictionary::BindFields(assembly.Class<PathDictionary>("Displaykey.PathDictionary"));

    assembly.Class<DisplayKeyPathAsset, DataAsset>("Displaykey.DisplayKeyPathAsset")
        .Constructor<>()
        .Field("type", &DisplayKeyPathAsset::type)
        .Field("paths", &DisplayKeyPathAsset::paths);
    assembly.Class<DKPathAssetList, DataAsset>("Displaykey.DKPathAssetList")
        .Constructor<>()
        .Field("paths", &DKPathAssetList::paths);
    assembly.Class<DKTypeDef, DataAsset>("Displaykey.DKTypeDef")
        .Constructor<>()
        .Field("typeNames", &DKTypeDef::typeNames);

    using Keys = DisplayKeyExtension;
    // Both overloads share one registered name and differ only in their number of arguments: a key
    // alone, or a key and a type. The lambdas pick the overload, because the bare address of an
    // overloaded function would be ambiguous.
    assembly.StaticClass<Keys>("Displaykey.DisplayKeyExtension")
        .StaticMethod("ToDisplayKeyAssetPath", [](int key) { return Keys::ToDisplayKeyAssetPath(key); },
                      {"displayKey"})
        .StaticMethod("ToDisplayKeyAssetPath",
                      [](int key, int type) { return Keys::ToDisplayKeyAssetPath(key, type); },
                      {"displayKey", "type"});
}

} // namespace

void RegisterAssetTypes(Base::Assembly& assembly) {
    RegisterFacade(assembly);
    RegisterHandles(assembly);
    RegisterDisplayKeys(assembly);
}

} // namespace Qor::ResourceManagement
