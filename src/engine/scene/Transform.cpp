/*
 * Computes world poses by walking the chain of parents, and sets them by converting back into the
 * parent's space. Nothing is cached, so a moved parent shows in its descendants at the next call,
 * at a cost that grows with depth. The parent comes from the owning object, so a transform needs
 * an owner for these calls.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

Vec3 DivideOrZero(Vec3 value, Vec3 scale) {
    // Chosen per axis, so the quotient of a zero scale is discarded: (6, 4, 2) by (2, 0, 1) gives
    // (3, 0, 2).
    return glm::mix(value / scale, Vec3(0), glm::equal(scale, Vec3(0)));
}

} // namespace

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->PointToWorld(m_Position) : m_Position;
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * m_Rotation : m_Rotation;
}

Vec3 Transform::Scale() const {
    const Transform* parent = Parent();
    return parent ? parent->Scale() * m_Scale : m_Scale;
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    m_Position = parent ? parent->PointToLocal(position) : position;
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = Parent();
    m_Rotation = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
}

void Transform::SetScale(Vec3 scale) {
    const Transform* parent = Parent();
    m_Scale = parent ? DivideOrZero(scale, parent->Scale()) : scale;
}

Mat4 Transform::LocalToWorld() const {
    const Mat4 local = ComposeMatrix(m_Position, m_Rotation, m_Scale);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

Vec3 Transform::PointToWorld(Vec3 local) const {
    // Scale, then rotation, then offset, from this object up to the root; `PointToLocal` undoes
    // them in reverse.
    for (const Transform* step = this; step; step = step->Parent())
        local = step->m_Position + step->m_Rotation * (step->m_Scale * local);
    return local;
}

Vec3 Transform::PointToLocal(Vec3 world) const {
    const Transform* parent = Parent();
    const Vec3 inParent = parent ? parent->PointToLocal(world) : world;
    return DivideOrZero(glm::inverse(m_Rotation) * (inParent - m_Position), m_Scale);
}

const Transform* Transform::Parent() const {
    const SceneObject* parent = Owner()->Parent().Get();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::CollectParts(std::vector<Object*>& parts) {
    // Naming the owner as a part makes the object go when its transform is destroyed.
    parts.push_back(Owner().Get());
}

} // namespace Engine
