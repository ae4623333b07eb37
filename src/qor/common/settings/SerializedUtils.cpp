/*
 * Turns a settings type into an asset path and loads the asset at that path through a loader that
 * is set from outside. Loaded assets are cached by path, and an entry whose asset has been
 * destroyed is loaded afresh. Project settings fall back to a built-in resource, so they can load
 * without a loader.
 */
#include "qor/common/settings/SerializedUtils.h"

#include "base/Immortal.h"
#include "base/io/Path.h"
#include "engine/assets/BuiltInResources.h"
#include "qor/common/settings/SerializedPathAttribute.h"

#include <map>

using namespace Base;
using namespace Engine;

namespace Qor::Settings {
namespace {

struct State {
    SerializedUtils::Loader loader;
    std::map<std::string, SerializedUtils::Asset> serializedObjects;
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

SerializedUtils::Asset LoadUncached(const std::string& path, bool isProjectSetting) {
    // A copy, so that a loader that replaces itself while running is not destroyed under its own
    // call.
    const SerializedUtils::Loader loader = GetState().loader;
    if (const auto asset = loader ? loader(path) : nullptr)
        return asset;
    if (isProjectSetting)
        return BuiltInResources::Load<DataAsset>(FileStem(path));
    // Only a missing loader is reported here; a loader that finds nothing gives null without a
    // message.
    if (!loader)
        Log::Error("Qor.Settings.SerializedUtils.SerializedLoader == NULL, load serialized file failed: " +
                   path);
    return nullptr;
}

} // namespace

const SerializedUtils::Loader& SerializedUtils::SerializedLoader() {
    return GetState().loader;
}

void SerializedUtils::SetSerializedLoader(Loader loader) {
    GetState().loader = std::move(loader);
}

std::string SerializedUtils::GetSerializedPath(const Type& t) {
    const auto* attribute = t.FindInheritedAttribute<SerializedPathAttribute>();
    if (!attribute) {
        Log::Error("请使用SerializedPathAttribute为类型'" + t.Name() + "'指定存档路径!");
        return {};
    }
    if (!attribute->SerializedAsProjectSettings())
        return attribute->Path();
    // The folder "ProjectSettings/Qor Settings/Resources" and the type `ShopSettings` give
    // "Assets/Qor Settings/Resources/ShopSettings.asset".
    return GetRuntimeSerializedPath(attribute->Path()) + "/" + t.Name() + std::string(DataAsset::Extension);
}

std::string SerializedUtils::GetRuntimeSerializedPath(std::string_view projectSettingPath) {
    return ReplaceAll(projectSettingPath, "ProjectSettings", "Assets");
}

bool SerializedUtils::IsSerializedAsProjectSetting(const Type& t) {
    const auto* attribute = t.FindInheritedAttribute<SerializedPathAttribute>();
    return attribute && attribute->SerializedAsProjectSettings();
}

SerializedUtils::Asset SerializedUtils::LoadSerializedFile(const std::string& serializedPath,
                                                           bool serializedAsProjectSetting) {
    auto& cache = GetState().serializedObjects;
    if (const auto found = cache.find(serializedPath); found != cache.end() && found->second)
        return found->second;
    // By now the entry is either absent or holds a dead handle, which must not stay if the load
    // fails.
    cache.erase(serializedPath);

    Asset asset = LoadUncached(serializedPath, serializedAsProjectSetting);
    if (asset)
        cache[serializedPath] = asset;
    return asset;
}

void SerializedUtils::Unload(const Asset& asset) {
    if (!asset)
        return;
    // In play the asset lives to the end of the frame, and no cache may hand it out meanwhile.
    const Asset doomed = asset;
    // Matched by asset and not by path, since one asset may be cached under more than one path.
    std::erase_if(GetState().serializedObjects, [&](const auto& entry) { return entry.second == doomed; });
    BuiltInResources::Forget(doomed);
    Destroy(doomed);
}

} // namespace Qor::Settings
