#pragma once

#include "base/reflection/Type.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"

namespace Qor::Settings {

/// Finds and caches settings assets. Main thread only. A failure is logged and gives null; nothing is thrown.
class SerializedUtils {
public:
    using Asset = Engine::Handle<Engine::DataAsset>;
    using Loader = std::function<Asset(const std::string& path)>;

    /// Reads from the game's bundles. Empty until the resource system has started.
    static const Loader& SerializedLoader();
    static void SetSerializedLoader(Loader loader);

    /// From the class's `SerializedPathAttribute`; empty when it has none.
    static std::string GetSerializedPath(const Base::Type& t);
    template <class T>
    static std::string GetSerializedPath() {
        return GetSerializedPath(Base::TypeOf<T>());
    }

    static std::string GetRuntimeSerializedPath(std::string_view projectSettingPath);

    static bool IsSerializedAsProjectSetting(const Base::Type& t);
    template <class T>
    static bool IsSerializedAsProjectSetting() {
        return IsSerializedAsProjectSetting(Base::TypeOf<T>());
    }

    /// A project setting that the loader does not give comes from the built-in resources. Either way the
    /// asset is served from the cache until it is destroyed or unloaded.
    static Asset LoadSerializedFile(const std::string& serializedPath,
                                    bool serializedAsProjectSetting = false);

    template <class T>
    static Engine::Handle<T> LoadSerializedFile() {
        const std::string path = GetSerializedPath<T>();
        auto asset = LoadSerializedFile(path, IsSerializedAsProjectSetting<T>()).template As<T>();
        if (!asset)
            Engine::Log::Error("Load serialized file failed: " + path);
        return asset;
    }

    /// Forgets the asset at once, and destroys it as `Engine::Destroy` does.
    static void Unload(const Asset& asset);
};

} // namespace Qor::Settings
