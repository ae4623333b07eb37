/*
 * Collects pushes between steps and turns them, with gravity and drag, into new velocities. PushAt
 * adds to the stored force and torque, and Accelerate spends and clears them.
 */
#include "engine/physics/RigidBody.h"

#include "engine/graphics/Enabled.h"
#include "engine/physics/Finite.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr float MinMass = 1e-6f;
constexpr float MaxMass = 1e9f;

Vec3 Restrain(Vec3 velocity, float drag, FrozenAxes frozen, float seconds) {
    // Negative drag counts as none. A drag of 2 over half a second divides by 2, so a speed of 10
    // becomes 5.
    const Vec3 result = velocity * frozen.Freedom() / (1 + std::max(0.0f, drag) * seconds);
    return IsFinite(result) ? result : Vec3(0);
}

} // namespace

Vec3 RigidBody::WorldCenterOfMass() const {
    return GetTransform().PointToWorld(centerOfMass);
}

Vec3 RigidBody::VelocityAt(Vec3 point) const {
    return velocity + glm::cross(angularVelocity, point - WorldCenterOfMass());
}

void RigidBody::PushAt(Vec3 force, Vec3 point) {
    const Vec3 torque = glm::cross(point - WorldCenterOfMass(), force);
    if (!IsRunning() || !IsFinite(force) || !IsFinite(torque))
        return;
    m_Force += force;
    m_Torque += torque;
}

float RigidBody::UsableMass() const {
    // Written so that a NaN mass, which fails the comparison, also gives MinMass.
    return mass > MinMass ? std::min(mass, MaxMass) : MinMass;
}

void RigidBody::Accelerate(Vec3 inertia, float seconds) {
    const Vec3 acceleration = std::exchange(m_Force, {}) / UsableMass() + (hasGravity ? Gravity : Vec3(0));
    velocity = Restrain(velocity + acceleration * seconds, drag, frozenPosition, seconds);

    const Quat rotation = GetTransform().Rotation();
    // Restrain masks the frozen axes again below, as uneven inertia can turn torque about one
    // world axis into spin about another.
    const Vec3 torque = std::exchange(m_Torque, {}) * frozenRotation.Freedom();
    const Vec3 spinUp = rotation * (glm::inverse(rotation) * torque / inertia);
    angularVelocity = Restrain(angularVelocity + spinUp * seconds, angularDrag, frozenRotation, seconds);
}

void RigidBody::OnEnable() {
    Enabled<RigidBody>().push_back(this);
}

void RigidBody::OnDisable() {
    std::erase(Enabled<RigidBody>(), this);
    // Unspent pushes must not act when the body is enabled again.
    m_Force = m_Torque = {};
}

} // namespace Engine
