#include "qor/hotfix/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Application.h"
#include "qor/common/Module.h"
#include "qor/hotfix/HotFixDllLoadForEditor.h"
#include "qor/hotfix/HotFixMgr.h"
#include "qor/hotfix/HotUpdateConfig.h"

using namespace Base;

namespace HotFix {
namespace {

void RegisterConfig(Assembly& assembly) {
    using Config = Qor::HotUpdateConfig;
    assembly.Class<Config, Qor::Settings::QorProjectSettingBase>("Qor.HotUpdateConfig")
        .Constructor<>()
        .Property("Instance", &Config::Instance)
        .Field("bUseHotFix", &Config::bUseHotFix)
        .Field("CannotAutoLoadDllNames", &Config::CannotAutoLoadDllNames)
        .Field("HotupdateDllNames", &Config::HotupdateDllNames)
        .Field("HotupdateAsmdefNames", &Config::HotupdateAsmdefNames)
        .Field("AOTAssemblys", &Config::AOTAssemblys)
        .Field("HotUpdateDllPath", &Config::HotUpdateDllPath)
        .Field("MetadataAOTDllPath", &Config::MetadataAOTDllPath)
        .Field("BundlePath", &Config::BundlePath)
        .Field("MetaBundlePath", &Config::MetaBundlePath)
        .Field("PreserveSkipAssembly", &Config::PreserveSkipAssembly)
        .Field("PreserveSkipAssemblyPrefix", &Config::PreserveSkipAssemblyPrefix)
        .Field("MetaSkipList", &Config::MetaSkipList)
        .Field("ExtraAotMetaAssemblyFiles", &Config::ExtraAotMetaAssemblyFiles)
        .Field("BaseAotMetaAssemblyFiles", &Config::BaseAotMetaAssemblyFiles);
}

} // namespace

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Qor::Common::RegisterModule();

    Assembly& assembly = Assembly::Define("Qor.HotFix");
    RegisterConfig(assembly);
    assembly.StaticClass<HotFixMgr>("HotFix.HotFixMgr")
        .Property("HotupdateDllNames", &HotFixMgr::HotupdateDllNames)
        .Method("Load", static_cast<bool (*)(const std::string&, bool, bool)>(&HotFixMgr::Load),
                {"dllName", "callMain", "loadPdb"});

    Engine::Application::BeforeFirstScene().Add(&UI::HotFixDllLoadForEditor::Init);
}

} // namespace HotFix
