/*
 * Passes the engine's frame events on to the framework's threads, timers, registered updates and
 * streaming. A single component does this, on an object that outlives scene changes. StartDriver
 * has to run before anything relies on those services.
 */
#include "Sample.h"
#include "engine/core/Clock.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/resources/streaming/StreamingManager.h"

using namespace Engine;
using namespace Qor;
using ResourceManagement::StreamingManager;

namespace Sample {
namespace {

class Driver final : public Component {
    void OnWake() override {
        ThreadMgr::Init();
        TimerManager::Init();
    }

    void OnFixedUpdate() override {
        // Thread work runs before the registered fixed updates of the same step.
        ThreadMgr::FixedUpdate();
        FrameUpdateRegistry::FixedUpdate(Clock::DeltaTime());
    }

    void OnUpdate() override { FrameUpdateRegistry::Update(Clock::DeltaTime()); }
    void OnLateUpdate() override { FrameUpdateRegistry::LateUpdate(Clock::DeltaTime()); }

    void OnPause(bool isPaused) override {
        // Resuming needs no call here.
        if (isPaused)
            StreamingManager::OnApplicationPause();
    }

    void OnQuit() override {
        // Streaming stops first, while timers and threads still run; those two then close in the
        // reverse of their starting order.
        StreamingManager::OnApplicationQuit();
        TimerManager::DeInit();
        ThreadMgr::DeInit();
    }
};

} // namespace

void StartDriver() {
    const Handle<SceneObject> object = SceneObject::Create("Driver");
    object->KeepAcrossScenes();
    object->AddComponent<Driver>();
}

} // namespace Sample
