/*
 * Brings the game up in a fixed order: cache clearing if asked for, game state, log, resources,
 * loading view, hot-update code. `OnStart` begins this as a detached task, and `LaunchOrReBoot`
 * answers an exception from `Launch` with a forced cache clear and a restart. The steps share
 * little state: the component's object is the parent of what they create. `ReBoot` works through
 * Android's Java classes.
 */
#include "qor/boot/Boot.h"

#include "base/reflection/Registration.h"
#include "engine/assets/BundleCache.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/JavaBridge.h"
#include "engine/core/Preferences.h"
#include "engine/core/Waits.h"
#include "qor/boot/BootAssembly.h"
#include "qor/boot/GameBootInfos.h"
#include "qor/boot/GameStateMgr.h"
#include "qor/common/D.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/log/LogManager.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"

using namespace Engine;
using Qor::D;
using Qor::ResourceMgr;
using Qor::Log::LogManager;

namespace Boot {
namespace {

constexpr std::int32_t LogSinkPort = 32979;
constexpr std::chrono::seconds LogDrainLimit{2};

} // namespace

void Boot::Reflect(Base::Assembly& assembly) {
    // The strings are the names that reflection lookups use, so renaming a C++ member must not
    // change them.
    assembly.Class<Boot, Component>("Boot.Boot")
        .Constructor<>()
        .Field("m_LoadType", &Boot::m_LoadType)
        .Private()
        .Property("I", &Boot::I)
        .Property("IsAwaked", &Boot::IsAwaked)
        .Property("BootLoadingViewOb", &Boot::BootLoadingViewOb)
        .Method("TryCachingClear", &Boot::TryCachingClear, {"isForece"})
        .Method("ReBoot", &Boot::ReBoot);
}

void Boot::OnStart() {
    LaunchOrReBoot(this).Forget();
}

// Static, with the handle copied into the coroutine's frame, because the task can outlast the
// component.
Task<> Boot::LaunchOrReBoot(Handle<Boot> self) {
    try {
        co_await self->Launch();
    } catch (...) {
        D::Exception(std::current_exception(), "Boot Awake failed, try caching clear and reboot.");
        TryCachingClear(true);
        ReBoot();
    }
    if (self)
        self->m_IsAwaked = true;
}

Task<> Boot::Launch() {
    // The component may be destroyed during any wait, so nothing after the first goes through `this`.
    const Handle<Boot> self = this;
    // Copied before the first wait. A token shares ownership of its stop state, so it stays usable
    // even when `m_CancelBoot` is gone.
    const std::stop_token token = m_CancelBoot.get_token();

    // Comes before `InitResources`, so that the resource system does not start from caches that
    // are about to go.
    TryCachingClear(false);
    GameStateMgr::I().SwitchState(GameState::GS_Boot);
    InitBasic();
    co_await InitResources();
    ThrowIfCancelled(token);
    co_await self->InitLoadingView();
    co_await BootAssembly::Launch(token);
    ThrowIfCancelled(token);
}

void Boot::TryCachingClear(bool isForece) {
    if (!isForece && Preferences::GetInt(GameBootInfos::ClearCacheKey) != 1)
        return;
    QOR_LOG("Boot", "Boot do CachingClear.");
    try {
        BundleCache::Clear();
        Qor::ResourceManagement::BundleManifestDownloader::Clear();
    } catch (...) {
        D::Error("Boot CachingClear failed: {0}", Base::Describe().FullText());
    }
    // Reached after a failed clear too, so one request leads to one attempt and not to a new one
    // at each launch.
    Preferences::Delete(GameBootInfos::ClearCacheKey);
    Preferences::Save();
}

void Boot::InitBasic() {
    QOR_LOG("Boot", "Boot Awake: t = {0}", static_cast<float>(Clock::RealTime()));
    // The coroutine host and the loading view become children of this object, so they outlive
    // scene loads with it.
    Owner()->KeepAcrossScenes();
    Application::Facts().screenMaySleep = false;
    LogManager::Init({{"GameID", GameBootInfos::GameCD()},
                      {"ENV", Base::ToUpper(GameBootInfos::EnvString())},
                      {"LogPath", GameBootInfos::ProjectLogOutputPath()},
                      {"udp.IP", Application::Setting("LogSinkIP").value_or("127.0.0.1")},
                      {"udp.Port", LogSinkPort}},
                     "file");
}

Task<> Boot::InitResources() {
    ResourceMgr::SetLoadType(m_LoadType);
    // `Init` is called first but awaited last, so the `CoroutineMgr` exists by the time this waits
    // for the resources.
    const Task<> resources = ResourceMgr::Init();
    InitCroutine();
    co_await resources;
}

void Boot::InitCroutine() {
    const Handle<SceneObject> host = SceneObject::Create("CoroutineMgr");
    host->AddComponent<Qor::CoroutineMgr>();
    host->SetParent(Owner());
}

Task<> Boot::InitLoadingView() {
    const std::string path(LoadingViewPerfabPath);
    const Handle<SceneObject> view = ResourceMgr::LoadSceneObject(path);
    if (!view)
        throw Base::Error("BootLoadingView load failed, path = " + path);
    // Stored before the wait below, after which `this` may no longer be valid.
    m_BootLoadingViewOb = view;
    view->SetParent(Owner(), Keep::LocalPose);
    // Gives the view a frame to appear before `BootAssembly` begins its work.
    co_await NextFrame();
}

void Boot::ReBoot() {
    // Must come before the exit below, which would cut off log lines still waiting to be written.
    LogManager::Drain(LogDrainLimit);

    const std::string intentClass = "android.content.Intent";
    JavaBridge& java = JavaBridge::Current();
    const JavaObject activity = java.CurrentActivity();
    // An intent for the activity's own class is built just to learn its component name, from which
    // `makeRestartActivityTask` makes an intent that starts the activity in a cleared task.
    const JavaObject intent = java.Construct(intentClass, {activity, java.Call(activity, "getClass", {})});
    const JavaValue component = java.Call(intent, "getComponent", {});
    java.Call(activity, "startActivity",
              {java.CallStatic(intentClass, "makeRestartActivityTask", {component})});
    // Ending the process also resets static state, such as `BootAssembly::m_FirstEnter`, so the
    // next start loads everything again.
    java.CallStatic("java.lang.System", "exit", {0});
}

} // namespace Boot
