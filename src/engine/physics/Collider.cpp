/*
 * Casts rays at colliders and builds their physics shapes when first needed. GetShape caches an
 * exact and a convex form for the present scale; a setter or a new scale drops both, and the next
 * call has the subclass make one again. OnEnable and OnDisable keep the list that CastRayAtAll
 * goes through.
 */
#include "engine/physics/Collider.h"

#include "engine/graphics/Enabled.h"
#include "engine/physics/Finite.h"
#include "engine/physics/bullet/Shape.h"
#include "engine/scene/Transform.h"

namespace Engine {

Bounds Collider::WorldBounds() const {
    return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

std::optional<float> Collider::CastRay(const Ray& ray, float maxDistance) {
    const std::shared_ptr<Bullet::Shape>& shape = GetShape(false);
    if (!shape)
        return std::nullopt;
    // The shape already has the scale in it, so the ray is only shifted and turned, and distances
    // stay in world units.
    const Quat toLocal = glm::inverse(GetTransform().Rotation());
    return shape->CastRay({toLocal * (ray.origin - GetTransform().Position()), toLocal * ray.direction},
                          maxDistance);
}

std::vector<RayHit> Collider::CastRayAtAll(const Ray& ray, float maxDistance) {
    std::vector<RayHit> hits;
    for (Collider* collider : Enabled<Collider>())
        if (const std::optional<float> distance = collider->CastRay(ray, maxDistance))
            hits.push_back({collider, *distance});
    return hits;
}

const std::shared_ptr<Bullet::Shape>& Collider::GetShape(bool mustBeConvex) {
    const Vec3 scale = GetTransform().Scale();
    if (std::exchange(m_ShapeScale, scale) != scale)
        DropShape();
    // Worked out on each call, so a change of MeshCollider::isConvex takes effect without
    // DropShape. A box uses the convex place for both kinds of request.
    const bool asConvex = mustBeConvex || IsConvex();
    std::shared_ptr<Bullet::Shape>& shape = m_Shapes[asConvex ? 1 : 0];
    if (!shape && IsFinite(LocalBounds().center * scale) && IsFinite(LocalBounds().size * scale))
        shape = MakeShape(scale, asConvex);
    return shape;
}

void Collider::OnEnable() {
    Enabled<Collider>().push_back(this);
}

void Collider::OnDisable() {
    std::erase(Enabled<Collider>(), this);
}

void BoxCollider::SetCenter(Vec3 center) {
    m_Box.center = center;
    DropShape();
}

void BoxCollider::SetSize(Vec3 size) {
    m_Box.size = size;
    DropShape();
}

std::shared_ptr<Bullet::Shape> BoxCollider::MakeShape(Vec3 scale, bool /*asConvex*/) const {
    // A mirroring scale would make the size negative: 2 at a scale of -3 becomes 6, while the
    // centre keeps its sign.
    return std::make_shared<Bullet::Shape>(Bounds{m_Box.center * scale, glm::abs(m_Box.size * scale)});
}

void MeshCollider::SetMesh(Handle<Mesh> mesh) {
    m_Mesh = std::move(mesh);
    DropShape();
}

std::shared_ptr<Bullet::Shape> MeshCollider::MakeShape(Vec3 scale, bool asConvex) const {
    if (!m_Mesh || m_Mesh->Data().indices.empty() || !std::ranges::all_of(m_Mesh->Data().positions, IsFinite))
        return nullptr;
    return std::make_shared<Bullet::Shape>(m_Mesh->Data(), scale, asConvex);
}

} // namespace Engine
