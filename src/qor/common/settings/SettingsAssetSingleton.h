#pragma once

#include "base/Immortal.h"
#include "qor/common/settings/SerializedUtils.h"

namespace Qor::Settings {

/// The base of a settings class `T` that has one asset, found by its `SerializedPathAttribute`. Main thread
/// only.
template <class T, std::derived_from<Engine::DataAsset> Root = Engine::DataAsset>
class SettingsAssetSingleton : public Root {
public:
    /// Loads on first use, and again once the asset has been destroyed. Null after a logged failure.
    static Engine::Handle<T> Instance() {
        if (!Cached())
            Cached() = SerializedUtils::LoadSerializedFile<T>();
        return Cached();
    }

    /// Destroys the present asset and asks the loader anew.
    static Engine::Handle<T> Reload() {
        SerializedUtils::Unload(std::exchange(Cached(), nullptr));
        return Instance();
    }

    static const std::string& GetSerializedPath() {
        static Base::Immortal<std::string> path(SerializedUtils::GetSerializedPath<T>());
        return *path;
    }

private:
    static Engine::Handle<T>& Cached() {
        static Base::Immortal<Engine::Handle<T>> instance;
        return *instance;
    }
};

} // namespace Qor::Settings
