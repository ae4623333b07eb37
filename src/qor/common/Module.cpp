/*
 * Publishes the library's logging, scheduling, preference and settings types to the reflection
 * system under names that begin with `Qor.`. `RegisterModule` drives it: the first call registers
 * the engine's asset types, then hands one assembly, `Qor.Common`, to a helper for each area. The
 * helpers share no state beyond that assembly.
 */
#include "qor/common/Module.h"

#include "base/reflection/Registration.h"
#include "engine/assets/Module.h"
#include "qor/common/D.h"
#include "qor/common/prefs/FilePrefs.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/common/sdk/SDKBehaviour.h"
#include "qor/common/settings/QorProjectSetting.h"
#include "qor/common/settings/SerializedPathAttribute.h"

using namespace Base;

namespace Qor {
namespace {

// `Log`, `Warning` and `Error` are overloaded, so a bare function pointer would be ambiguous. The
// lambdas pick the text forms; `Log` and `Warning` leave the call site empty, so their lines name
// no file or function.
void RegisterLogFacade(Assembly& assembly) {
    assembly.Class<D>("Qor.D")
        .Method("G", &D::G, {"groupName"})
        .Property("I", &D::I)
        .Method("SetEnableGroup", &D::SetEnableGroup, {"groupNames"})
        .Property("CurrentGroup", &D::CurrentGroup, &D::SetCurrentGroup)
        .Property("IsLogAll", &D::IsLogAll, &D::SetIsLogAll)
        .Property("Log2DebugAlways", &D::Log2DebugAlways, &D::SetLog2DebugAlways)
        .Method("Log", [](const D& logger, const std::string& msg) { logger.Log(msg); }, {"msg"})
        .Method("Warning", [](const D& logger, const std::string& msg) { logger.Warning(msg); }, {"msg"})
        .StaticMethod("Error", [](const std::string& msg) { D::Error(msg); }, {"msg"});
}

void RegisterScheduling(Assembly& assembly) {
    // `IsBusy` is given a getter alone, so it is read-only here, while `MaxTimeSlice` can also be
    // set.
    assembly.StaticClass<ThreadMgr>("Qor.ThreadMgr")
        .Method("IsMainThread", &ThreadMgr::IsMainThread)
        .Property("IsBusy", &ThreadMgr::IsBusy)
        .Property("MaxTimeSlice", &ThreadMgr::MaxTimeSlice, &ThreadMgr::SetMaxTimeSlice);
    assembly.StaticClass<TimerManager>("Qor.TimerManager").Method("Clear", &TimerManager::Clear);
    assembly.Class<CoroutineMgr, Engine::Component>("Qor.CoroutineMgr")
        .Constructor<>()
        .Method("HasCoroutine", &CoroutineMgr::HasCoroutine, {"name"})
        .Method("StopCoroutine", &CoroutineMgr::StopCoroutine, {"name"})
        .Method("SuspendCoroutine", &CoroutineMgr::SuspendCoroutine, {"name"})
        .Method("ResumeCoroutine", &CoroutineMgr::ResumeCoroutine, {"name"})
        .Method("StopAllCoroutines", &CoroutineMgr::StopAllCoroutines);
}

void RegisterPreferences(Assembly& assembly) {
    using Prefs::FilePrefs;
    // A function template has no address until its argument is fixed, so one form of each is
    // registered: `Set` for a `Value`, `Get` for a string.
    assembly.Class<FilePrefs>("Qor.Prefs.FilePrefs")
        .Method("I", &FilePrefs::I, {{"fileName", std::string(FilePrefs::DEFAULT_FILE_NAME)}})
        .Method("Set", &FilePrefs::Set<Value>, {"key", "value"})
        .Method("Get", &FilePrefs::Get<std::string>, {"key", "defaultValue"})
        .Method("Add", &FilePrefs::Add, {"key", "value", "defaultValue"})
        .Method("HasKey", &FilePrefs::HasKey, {"key"})
        .Method("GetKeys", &FilePrefs::GetKeys)
        .Method("DeleteKey", &FilePrefs::DeleteKey, {"key"})
        .Method("DeleteAll", &FilePrefs::DeleteAll)
        .Method("Save", &FilePrefs::Save);
}

void RegisterSettings(Assembly& assembly) {
    using namespace Settings;
    assembly.Class<QorProjectSettingBase, Engine::DataAsset>("Qor.Settings.QorProjectSetting")
        .With<SerializedPathAttribute>(QorProjectSettingBase::Folder, true);
}

} // namespace

void Common::RegisterModule() {
    static bool isRegistered = false;
    // The flag is set before any work is done, so a call made while registration is still running
    // returns at once instead of registering everything twice.
    if (std::exchange(isRegistered, true))
        return;
    // Comes first because classes below name engine types as their bases.
    Engine::RegisterAssetsModule();

    Assembly& assembly = Assembly::Define("Qor.Common");
    RegisterLogFacade(assembly);
    RegisterScheduling(assembly);
    RegisterPreferences(assembly);
    RegisterSettings(assembly);
    assembly.Class<SDKBehaviour, Engine::Component>("Qor.SDKBehaviour").Constructor<>();
}

} // namespace Qor
