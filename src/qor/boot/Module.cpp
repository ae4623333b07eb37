/*
 * Describes the boot types to the reflection system, after the log, resource and hot-fix modules
 * have registered theirs. `RegisterModule` runs the whole set once and passes the "Qor.Boot"
 * assembly to each step in turn. The strings given here are the names that lookups use, whatever
 * the C++ members are called.
 */
#include "qor/boot/Module.h"

#include "base/reflection/Registration.h"
#include "qor/boot/Boot.h"
#include "qor/boot/GameBootConfig.h"
#include "qor/boot/GameBootInfos.h"
#include "qor/boot/GameStateMgr.h"
#include "qor/hotfix/Module.h"
#include "qor/log/Module.h"
#include "qor/resources/Module.h"

using Base::Assembly;

namespace Boot {
namespace {

void RegisterConfig(Assembly& assembly) {
    // Registered ahead of `GameBootConfig`, whose `additionalBundleSources` field is a list of
    // this struct.
    assembly.Struct<AddtionalBundleSource>("AddtionalBundleSource")
        .Field("sourceName", &AddtionalBundleSource::sourceName)
        .Field("updateType", &AddtionalBundleSource::updateType);
    assembly.Class<GameBootConfig, Qor::Settings::QorProjectSettingBase>("GameBootConfig")
        .Constructor<>()
        .Property("Instance", &GameBootConfig::Instance)
        .Field("additionalBundleSources", &GameBootConfig::additionalBundleSources)
        .Field("InstalledAssemblyGroups", &GameBootConfig::InstalledAssemblyGroups);
}

void RegisterState(Assembly& assembly) {
    using Env = GameBootInfos::EnvType;
    assembly.Enum<Env>("Boot.GameBootInfos.EnvType",
                       {{"None", Env::None}, {"Beta", Env::Beta}, {"Dev", Env::Dev}, {"Gold", Env::Gold}});
    assembly.StaticClass<GameBootInfos>("Boot.GameBootInfos")
        .Property("GameCD", &GameBootInfos::GameCD)
        .Property("Env", &GameBootInfos::Env)
        .Property("EnvString", &GameBootInfos::EnvString)
        .Property("ProjectLogOutputPath", &GameBootInfos::ProjectLogOutputPath);
    // No constructor is registered; the instance is reached through `I`.
    assembly.Class<GameStateMgr>("Boot.GameStateMgr")
        .Property("I", &GameStateMgr::I)
        .Property("CurrentGameState", &GameStateMgr::CurrentGameState)
        .Method("SwitchState", &GameStateMgr::SwitchState, {"newState"});
}

} // namespace

void RegisterModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a nested call returns at once. It is a plain
    // `bool` without a lock, so calls must not overlap on different threads.
    if (std::exchange(isRegistered, true))
        return;
    Qor::Log::RegisterModule();
    Qor::ResourceManagement::RegisterModule();
    HotFix::RegisterModule();

    Assembly& assembly = Assembly::Define("Qor.Boot");
    Boot::Reflect(assembly);
    RegisterConfig(assembly);
    RegisterState(assembly);
}

} // namespace Boot
