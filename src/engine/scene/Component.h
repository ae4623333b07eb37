#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>

namespace Engine {

class SceneObject;
class Transform;

/// Behaviour attached to a scene object. Override the callbacks that you need:
///
///     class Spinner : public Component {
///         void OnUpdate() override { GetTransform().Rotate({0, 90 * Clock::DeltaTime(), 0}); }
///     };
///     object->AddComponent<Spinner>();
///
/// Main thread only; the object owns it. What a callback throws is logged and the frame goes on. A per-frame
/// callback that is not overridden is dropped after its first call, and costs nothing from then on. The
/// constructor runs before there is an object: do such work in `OnWake`.
class Component : public Object {
public:
    const Handle<SceneObject>& Owner() const { return m_Owner; }
    Transform& GetTransform() const;

    /// A component goes by its object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    /// Enabled, on an object that is active along with all its ancestors.
    bool IsRunning() const { return m_Running; }

    /// The routine ends with this component.
    std::shared_ptr<RunningRoutine> StartRoutine(Routine routine);

protected:
    /// Once, as soon as the object is active, enabled or not: inside `AddComponent`, or for a stored or
    /// cloned object after all its fields are set.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    /// Once, at the beginning of a frame, before this component's first per-frame callback.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// After `OnDisable`, and only if the component has woken.
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnPause(bool /*isPaused*/) {}
    virtual void OnQuit() {}

private:
    friend class ComponentScheduler;
    friend class SceneObject;

    enum PerFrame : std::uint8_t { Fixed, Update, Late, PerFrameCount };
    enum class Stage : std::uint8_t { Asleep, Waking, Awake, Started };
    static constexpr std::int32_t NotListed = -1;
    static constexpr std::int32_t NeverListed = -2;

    // Private, because reaching one of these is how the scheduler learns that it is not overridden.
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();

    void OnDying() final;
    void OnRelease() final;

    /// Wakes, enables or disables, to match the flags of the component and its object.
    void Refresh();
    void SetRunning(bool running);

    Handle<SceneObject> m_Owner;
    std::array<std::int32_t, PerFrameCount> m_Slots{NotListed, NotListed, NotListed};
    Stage m_Stage = Stage::Asleep;
    bool m_Enabled = true;
    bool m_Running = false;
};

} // namespace Engine
