#pragma once

#include "engine/core/Task.h"
#include "qor/common/Singleton.h"
#include "qor/common/collections/PriorityQueue.h"
#include "qor/resources/asset/InstantiateTask.h"

namespace Qor {

/// Spreads the making of instances over frames, when `ResourceSettings::frameInstantiate` is on. Each frame
/// makes at least one, and goes on until more than `instantiateTime` whole milliseconds have passed.
///
/// Main thread only. The queue moves only while the game drives `FrameUpdateRegistry`.
class InstantiateMgr : public Singleton<InstantiateMgr> {
public:
    InstantiateMgr();
    ~InstantiateMgr();

    /// Clones `obj`: at once unless `framing` queues it, and then the higher priority first. A missing `obj`
    /// gives null without a call of `onOver`.
    Engine::Task<Engine::Handle<Engine::SceneObject>> Add(Engine::Handle<Engine::SceneObject> obj,
                                                          InstantiateTask::Handler onOver,
                                                          bool framing = true, int priority = 0);

private:
    void Update();

    PriorityQueue<std::shared_ptr<InstantiateTask>> m_TaskQueue{100};
};

} // namespace Qor
