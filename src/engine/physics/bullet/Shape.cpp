/*
 * Builds Bullet geometry from a box or a mesh, with the scale already applied, and casts rays at
 * it. The constructors also find a radius about the geometry's origin, which CastRay uses to turn
 * away rays that pass too far off and to shorten the others.
 */
#include "engine/physics/bullet/Shape.h"

#include "engine/physics/Finite.h"
#include "engine/physics/bullet/Convert.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace Engine::Bullet {
namespace {

// A hull's margin lies outside it, and the default of 4 cm shows as a gap.
constexpr float HullMargin = 0.005f;

std::unique_ptr<btCollisionShape> MakeHull(const MeshData& mesh, Vec3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounding box, which recalcLocalAabb then works out once, after the
    // margin that it includes is set.
    for (const Vec3& position : mesh.positions)
        hull->addPoint(ToBullet(position * scale), false);
    hull->setMargin(HullMargin);
    hull->recalcLocalAabb();
    return hull;
}

std::unique_ptr<btTriangleMesh> CopyTriangles(const MeshData& mesh, Vec3 scale) {
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto corner = [&](std::size_t i) { return ToBullet(mesh.positions[mesh.indices[i]] * scale); };
    // Indices left over at the end are ignored: 7 of them make two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        triangles->addTriangle(corner(i), corner(i + 1), corner(i + 2));
    return triangles;
}

} // namespace

Shape::Shape(const Bounds& box)
    : m_Geometry(std::make_unique<btBoxShape>(ToBullet(box.HalfSize()))),
      m_Offset(box.center),
      m_Radius(glm::length(box.HalfSize())) {}

Shape::Shape(const MeshData& mesh, Vec3 scale, bool asConvex) {
    if (asConvex) {
        m_Geometry = MakeHull(mesh, scale);
    } else {
        // The Bullet shape only points to these triangles, so they must outlive it; m_Triangles is
        // declared before m_Geometry and so is destroyed after it.
        m_Triangles = CopyTriangles(mesh, scale);
        m_Geometry = std::make_unique<btBvhTriangleMeshShape>(m_Triangles.get(), false);
    }
    for (const Vec3& position : mesh.positions)
        m_Radius = std::max(m_Radius, glm::length(position * scale));
}

// Defined here because the header only declares the Bullet types, and deleting them needs the full
// ones.
Shape::~Shape() = default;

std::optional<float> Shape::CastRay(const Ray& ray, float maxDistance) const {
    // Only the stretch near the shape is cast: a long ray loses precision, and an endless one has no end
    // point.
    const Ray local{ray.origin - m_Offset, ray.direction};
    const float nearest = -glm::dot(local.origin, local.direction);
    // The extra 1 also covers a hull's margin, which lies beyond the radius.
    const float reach = m_Radius + 1;
    const float start = std::max(nearest - reach, 0.0f);
    // With a radius of 2 and the shape's origin 10 ahead, reach is 3 and the cast runs from 7 to
    // 13.
    const float end = std::min(maxDistance, nearest + reach);
    // A shape wholly behind the ray has an end below zero. The negated comparison also refuses a
    // NaN maxDistance.
    if (!IsFinite(local.PointAt(nearest)) || glm::length(local.PointAt(nearest)) > reach || !(start < end))
        return std::nullopt;

    const btTransform from = ToBullet(local.PointAt(start), {});
    const btTransform to = ToBullet(local.PointAt(end), {});
    btCollisionWorld::ClosestRayResultCallback hit(from.getOrigin(), to.getOrigin());
    btCollisionObject object;
    btCollisionWorld::rayTestSingle(from, to, &object, m_Geometry.get(), btTransform::getIdentity(), hit);
    // The fraction is of the shortened stretch, so half way between 7 and 13 gives 10.
    return hit.hasHit() ? std::optional(std::lerp(start, end, hit.m_closestHitFraction)) : std::nullopt;
}

} // namespace Engine::Bullet
