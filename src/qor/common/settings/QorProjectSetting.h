#pragma once

#include "qor/common/settings/SettingsAssetSingleton.h"

namespace Qor::Settings {

/// What reflection knows as the base of every project setting. It carries their folder.
class QorProjectSettingBase : public Engine::DataAsset {
public:
    static constexpr std::string_view Folder = "ProjectSettings/Qor Settings/Resources";
};

/// The base of a project setting: the asset "Assets/Qor Settings/Resources/<class name>.asset" of the game's
/// bundles or, failing that, the built-in resource named like the class.
///
///     struct ShopSettings : QorProjectSetting<ShopSettings> { int slots = 6; };
///
///     assembly.Class<ShopSettings, QorProjectSettingBase>("Game.ShopSettings")
///         .Constructor<>()
///         .Field("slots", &ShopSettings::slots);
///
///     int slots = ProjectSettings::Get<ShopSettings>()->slots;
template <class T = void>
class QorProjectSetting : public SettingsAssetSingleton<T, QorProjectSettingBase> {};

/// `QorProjectSetting<>` has no instance of its own, and is read with `ProjectSettings::Config`.
template <>
class [[deprecated("Use QorProjectSetting<T> instead")]] QorProjectSetting<void>
    : public QorProjectSettingBase {};

} // namespace Qor::Settings
