#pragma once

#include "engine/graphics/Mesh.h"

#include <optional>

class btCollisionShape;
class btTriangleMesh;

namespace Engine::Bullet {

/// A collider's geometry with the scale worked in, along its object's axes. It never changes, so the
/// simulation can hold on to one that its collider has replaced.
class Shape {
public:
    explicit Shape(const Bounds& box);
    /// The mesh must have a triangle.
    Shape(const MeshData& mesh, Vec3 scale, bool asConvex);
    ~Shape();

    btCollisionShape* Geometry() const { return m_Geometry.get(); }
    /// Where the geometry's origin is.
    Vec3 Offset() const { return m_Offset; }

    std::optional<float> CastRay(const Ray& ray, float maxDistance) const;

private:
    std::unique_ptr<btTriangleMesh> m_Triangles;
    std::unique_ptr<btCollisionShape> m_Geometry;
    Vec3 m_Offset;
    float m_Radius = 0;
};

} // namespace Engine::Bullet
