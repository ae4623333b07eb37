/*
 * Turns the flags of a component and its object into callbacks. Refresh wakes the component once
 * its object is active, then SetRunning keeps the scheduler's lists and OnEnable or OnDisable in
 * step. The base per-frame callbacks drop themselves from the scheduler, so only overridden ones
 * go on being called.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return m_Owner->GetTransform();
}

const std::string& Component::Name() const {
    return m_Owner ? m_Owner->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    m_Owner->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    Refresh();
}

std::shared_ptr<RunningRoutine> Component::StartRoutine(Routine routine) {
    return Engine::StartRoutine(this, std::move(routine));
}

void Component::OnFixedUpdate() {
    ComponentScheduler::Get().Drop(*this, Fixed);
}

void Component::OnUpdate() {
    ComponentScheduler::Get().Drop(*this, Update);
}

void Component::OnLateUpdate() {
    ComponentScheduler::Get().Drop(*this, Late);
}

void Component::OnDying() {
    SetRunning(false);
    if (m_Stage != Stage::Asleep)
        RunGuarded([this] { OnDestroy(); });
}

// An owner that is being destroyed clears its own list, so only a component that goes alone is
// erased here.
void Component::OnRelease() {
    if (m_Owner && !m_Owner->IsBeingDestroyed())
        std::erase(m_Owner->m_Components, Handle<Component>(this));
}

void Component::Refresh() {
    const auto isOnActiveObject = [this] { return !IsBeingDestroyed() && m_Owner && m_Owner->IsActive(); };

    // The Waking stage keeps a Refresh made inside OnWake from waking or enabling it again. The
    // condition is tested afresh below, as OnWake may have deactivated the object.
    if (m_Stage == Stage::Asleep && isOnActiveObject()) {
        m_Stage = Stage::Waking;
        RunGuarded([this] { OnWake(); });
        m_Stage = Stage::Awake;
    }
    if (m_Stage >= Stage::Awake)
        SetRunning(m_Enabled && isOnActiveObject());
}

void Component::SetRunning(bool running) {
    if (std::exchange(m_Running, running) == running)
        return;
    if (running)
        ComponentScheduler::Get().Add(*this);
    else
        ComponentScheduler::Get().Remove(*this);
    RunGuarded([&] { running ? OnEnable() : OnDisable(); });
}

} // namespace Engine
