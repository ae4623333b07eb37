#pragma once

#include "base/reflection/Attribute.h"
#include "base/text/Text.h"

namespace Qor::Settings {

/// Says where the asset of a settings class, and of the classes derived from it, lives.
///
///     assembly.Class<Tuning, Engine::DataAsset>("Game.Tuning")
///         .With<SerializedPathAttribute>("Assets/Config/Tuning.asset");
class SerializedPathAttribute : public Base::Attribute {
public:
    explicit SerializedPathAttribute(std::string_view path, bool serializedAsProjectSettings = false)
        : m_Path(Base::ReplaceAll(path, "\\", "/")), m_IsProjectSetting(serializedAsProjectSettings) {}

    /// The asset's path; for a project setting, its folder.
    const std::string& Path() const { return m_Path; }
    bool SerializedAsProjectSettings() const { return m_IsProjectSetting; }

private:
    std::string m_Path;
    bool m_IsProjectSetting;
};

} // namespace Qor::Settings
