#pragma once

#include "engine/scene/SceneObject.h"

namespace Qor {

/// One instance that waits for its turn in `InstantiateMgr`. Main thread only.
class InstantiateTask final : public Engine::WaitObject {
public:
    using Handler = std::function<void(Engine::Handle<Engine::SceneObject>)>;

    InstantiateTask() = default;
    InstantiateTask(int priority, Engine::Handle<Engine::SceneObject> target, Handler handler)
        : m_Priority(priority), m_Target(std::move(target)), m_Handler(std::move(handler)) {}

    void Set(int priority, Engine::Handle<Engine::SceneObject> target, Handler handler) {
        *this = InstantiateTask(priority, std::move(target), std::move(handler));
    }
    void Clear() { *this = InstantiateTask(); }

    /// Makes the instance and hands it to the handler: null if the template is gone. The task is done
    /// afterwards, whatever is thrown.
    void Finish();

    bool IsDone() const override { return m_IsDone; }
    const Engine::Handle<Engine::SceneObject>& Result() const { return m_Result; }

    /// Positive when this task has the higher priority.
    int CompareTo(const InstantiateTask& other) const {
        return (m_Priority > other.m_Priority) - (m_Priority < other.m_Priority);
    }

private:
    int m_Priority = 0;
    Engine::Handle<Engine::SceneObject> m_Target;
    Handler m_Handler;
    Engine::Handle<Engine::SceneObject> m_Result;
    bool m_IsDone = false;
};

} // namespace Qor
