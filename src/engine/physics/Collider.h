#pragma once

#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Engine {

namespace Bullet {
class Shape;
}

class Collider;

struct RayHit {
    Handle<Collider> collider;
    float distance = 0;
};

/// A solid shape that follows its object's pose and scale. It is part of the nearest `RigidBody` on its
/// object or above; without one it is scenery, which stops bodies and is not moved by them. Main thread only.
class Collider : public Component {
public:
    Bounds WorldBounds() const;

    /// How far along `ray` this collider is first met, enabled or not. A ray that starts inside a convex
    /// shape misses it; a mesh's triangles are hit from either side.
    std::optional<float> CastRay(const Ray& ray, float maxDistance);

    /// One hit for each running collider on the ray, in no particular order.
    static std::vector<RayHit> CastRayAtAll(const Ray& ray, float maxDistance);

    /// For this library: the shape at the object's scale, or null when there is nothing to hit.
    const std::shared_ptr<Bullet::Shape>& GetShape(bool mustBeConvex);

protected:
    void DropShape() { m_Shapes = {}; }

private:
    virtual Bounds LocalBounds() const = 0;
    virtual bool IsConvex() const = 0;
    virtual std::shared_ptr<Bullet::Shape> MakeShape(Vec3 scale, bool asConvex) const = 0;

    void OnEnable() final;
    void OnDisable() final;

    // Exact, then convex: a moving mesh needs the one for rays and the other for contacts.
    std::array<std::shared_ptr<Bullet::Shape>, 2> m_Shapes;
    Vec3 m_ShapeScale;
};

/// A box in its object's own space.
class BoxCollider final : public Collider {
public:
    Vec3 Center() const { return m_Box.center; }
    Vec3 Size() const { return m_Box.size; }
    void SetCenter(Vec3 center);
    void SetSize(Vec3 size);

private:
    Bounds LocalBounds() const override { return m_Box; }
    bool IsConvex() const override { return true; }
    std::shared_ptr<Bullet::Shape> MakeShape(Vec3 scale, bool asConvex) const override;

    Bounds m_Box{{}, Vec3(1)};
};

/// The triangles of a shared mesh. They are copied, so set the mesh again after changing it.
class MeshCollider final : public Collider {
public:
    /// Stands for the mesh's convex hull. On a rigid body, contacts use the hull either way.
    bool isConvex = false;

    Handle<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(Handle<Mesh> mesh);

private:
    Bounds LocalBounds() const override { return m_Mesh ? m_Mesh->GetBounds() : Bounds{}; }
    bool IsConvex() const override { return isConvex; }
    std::shared_ptr<Bullet::Shape> MakeShape(Vec3 scale, bool asConvex) const override;

    Handle<Mesh> m_Mesh;
};

} // namespace Engine
