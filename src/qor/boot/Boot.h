#pragma once

#include "engine/core/Task.h"
#include "qor/common/SingletonComponent.h"
#include "qor/resources/ResourceMgr.h"

#include <stop_token>

namespace Base {
class Assembly;
}

namespace Boot {

/// Starts the game. Put it on an object of the first scene: it brings up the log and the resource system,
/// shows the loading view and hands over to the hot-update code.
///
/// Whatever goes wrong on the way may come from a bad download, so it clears the download caches and restarts
/// the app, which then plays the package's version. Main thread only; the object outlives scene loads.
class Boot final : public Qor::SingletonComponent<Boot> {
public:
    static constexpr std::string_view LoadingViewPerfabPath = "Assets/Q7/Res/Boot/BootLoadingView.prefab";

    static void Reflect(Base::Assembly& assembly);

    /// The game hides or destroys it when it has something of its own to show.
    const Engine::Handle<Engine::SceneObject>& BootLoadingViewOb() const { return m_BootLoadingViewOb; }

    /// Whether the launch has ended, well or not. Still false during the entry classes' `Main`.
    bool IsAwaked() const { return m_IsAwaked; }

    Engine::Task<> Launch();

    /// Clears the bundle and catalogue caches, when forced or when `GameBootInfos::ClearCacheKey` asks for
    /// it.
    static void TryCachingClear(bool isForece);

    void InitBasic();
    Engine::Task<> InitResources();
    void InitCroutine();
    Engine::Task<> InitLoadingView();
    static void InitFeatureTorsk() {}

    /// Ends the process and starts the app anew. The log is written out first; nothing else is saved.
    static void ReBoot();

private:
    static Engine::Task<> LaunchOrReBoot(Engine::Handle<Boot> self);

    void OnStart() override;

    Engine::Handle<Engine::SceneObject> m_BootLoadingViewOb;
    bool m_IsAwaked = false;
    Qor::ResourceManagement::AssetType m_LoadType{};
    std::stop_source m_CancelBoot;
};

} // namespace Boot
