#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

inline constexpr Vec3 Gravity{0, -9.81f, 0};

/// The world axes along or about which a body does not move.
struct FrozenAxes {
    bool x = false;
    bool y = false;
    bool z = false;

    static constexpr FrozenAxes All() { return {true, true, true}; }

    /// 1 on the free axes, 0 on the frozen ones.
    Vec3 Freedom() const { return {x ? 0 : 1, y ? 0 : 1, z ? 0 : 1}; }

    bool operator==(const FrozenAxes&) const = default;
};

/// Moves its object by gravity, pushes and contacts in each fixed step, after the fixed updates. Its shape is
/// that of the colliders on its object and below. Setting the transform puts the body there and keeps its
/// velocities. Main thread only.
class RigidBody final : public Component {
public:
    float mass = 1; ///< In kilograms.

    /// Each step divides the velocity by 1 + drag * seconds, so any amount is stable.
    float drag = 0;
    float angularDrag = 0.05f;

    bool hasGravity = true;
    Vec3 centerOfMass; ///< In the object's own space.
    FrozenAxes frozenPosition;
    FrozenAxes frozenRotation;

    Vec3 velocity;        ///< Of the centre of mass.
    Vec3 angularVelocity; ///< In radians a second, about the world's axes.

    Vec3 WorldCenterOfMass() const;
    Vec3 VelocityAt(Vec3 point) const;

    /// A force in newtons that acts throughout the next step, in world space. One that is not finite is
    /// ignored, as is any while the body is not running.
    void Push(Vec3 force) { PushAt(force, WorldCenterOfMass()); }
    void PushAt(Vec3 force, Vec3 point);

    /// For this library: `mass`, held within what the solver can divide by.
    float UsableMass() const;

    /// For this library: turns gravity, the pushes, drag and the frozen axes into new velocities. `inertia`
    /// is about the object's own axes.
    void Accelerate(Vec3 inertia, float seconds);

private:
    void OnEnable() override;
    void OnDisable() override;

    Vec3 m_Force;
    Vec3 m_Torque;
};

} // namespace Engine
