#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Where a scene object is. Local values are relative to the parent; the others are in world space, and are
/// computed from the chain of parents at each call.
///
/// Every object has exactly one, so destroying a transform destroys its object.
class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return m_Position; }
    Quat LocalRotation() const { return m_Rotation; }
    Vec3 LocalEulerAngles() const { return ToEuler(m_Rotation); }
    Vec3 LocalScale() const { return m_Scale; }
    void SetLocalPosition(Vec3 position) { m_Position = position; }
    void SetLocalRotation(Quat rotation) { m_Rotation = rotation; }
    void SetLocalEulerAngles(Vec3 degrees) { m_Rotation = FromEuler(degrees); }
    void SetLocalScale(Vec3 scale) { m_Scale = scale; }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    /// The product of the scales along the chain; exact unless a rotated child sits under an uneven scale.
    Vec3 Scale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    void SetScale(Vec3 scale);

    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }

    /// Turns about the object's own axes, in degrees.
    void Rotate(Vec3 degrees) { m_Rotation = glm::normalize(m_Rotation * FromEuler(degrees)); }
    void LookAt(Vec3 target) { SetRotation(LookAlong(target - Position())); }

    Mat4 LocalToWorld() const;
    Vec3 PointToWorld(Vec3 local) const;
    /// An axis that is scaled to nothing gives 0.
    Vec3 PointToLocal(Vec3 world) const;

private:
    const Transform* Parent() const;
    void CollectParts(std::vector<Object*>& parts) override;

    Vec3 m_Position;
    Quat m_Rotation;
    Vec3 m_Scale{1};
};

} // namespace Engine
