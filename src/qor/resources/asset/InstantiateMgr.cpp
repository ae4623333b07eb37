/*
 * Queues clone requests and works through them in a per-frame update. `Add` either clones at once
 * or pushes a pooled task and suspends until `Update` has finished it. Queue and coroutine share
 * the task, which goes back to the pool only after the coroutine has read its result.
 */
#include "qor/resources/asset/InstantiateMgr.h"

#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "engine/scene/ObjectTemplate.h"
#include "qor/common/pools/StaticPools.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/resources/settings/ResourceSettings.h"

using namespace Engine;
using Qor::ResourceManagement::ResourceSettings;

namespace Qor {

InstantiateMgr::InstantiateMgr() {
    // `this` is also the key with which the destructor unregisters.
    FrameUpdateRegistry::RegisterUpdate(this, [this](float) { Update(); });
}

InstantiateMgr::~InstantiateMgr() {
    FrameUpdateRegistry::UnregisterUpdate(this);
}

Task<Handle<SceneObject>> InstantiateMgr::Add(Handle<SceneObject> obj, InstantiateTask::Handler onOver,
                                              bool framing, int priority) {
    if (!obj)
        co_return nullptr;
    if (!framing || !ResourceSettings::Instance()->frameInstantiate) {
        const Handle<SceneObject> instance = Clone(obj);
        if (onOver)
            onOver(instance);
        co_return instance;
    }

    const std::shared_ptr<InstantiateTask> task = Utility::Pool<InstantiateTask>::Get();
    task->Set(priority, std::move(obj), std::move(onOver));
    m_TaskQueue.Push(task);
    co_await WaitFor(task);
    // The result is copied out first, because `Clear` resets it and the pool may then hand the
    // task to another request.
    const Handle<SceneObject> instance = task->Result();
    task->Clear();
    Utility::Pool<InstantiateTask>::Release(task);
    co_return instance;
}

void InstantiateMgr::Update() {
    if (m_TaskQueue.Empty())
        return;
    const float budget = ResourceSettings::Instance()->instantiateTime;
    const double start = Clock::RealTime();
    // Elapsed time is rounded down: with a budget of 5, 5.9 ms allows another clone and 6.0 ms
    // does not.
    do
        m_TaskQueue.Pop()->Finish();
    while (!m_TaskQueue.Empty() && std::floor((Clock::RealTime() - start) * 1000) <= budget);
}

} // namespace Qor
