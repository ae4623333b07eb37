#pragma once

#include "qor/common/settings/QorProjectSetting.h"

namespace Qor::Settings {

/// The way to the project's settings; see `QorProjectSetting`. Main thread only.
class ProjectSettings {
public:
    /// Null after a logged failure.
    template <class T>
    static Engine::Handle<T> Get() {
        return T::Instance();
    }

    template <class T>
    [[deprecated("Use Get<T> instead where T : QorProjectSetting<T>")]] static Engine::Handle<T> Config() {
        const auto load = []() -> SerializedUtils::Asset { return SerializedUtils::LoadSerializedFile<T>(); };
        return Find(Base::TypeOf<T>(), load).template As<T>();
    }

private:
    static SerializedUtils::Asset Find(const Base::Type& type, SerializedUtils::Asset (*load)());
};

} // namespace Qor::Settings
