/*
 * Supplies the matrices, rays and culling planes of a camera and passes its rendering on to
 * `ForwardRenderer` between two events. Enabled cameras list themselves in `Enabled<Camera>`,
 * where `Main` searches by tag. The conversions build on `CameraToWorld` and `Projection`, which
 * are computed afresh at each call.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Log.h"
#include "engine/graphics/Enabled.h"
#include "engine/graphics/ForwardRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Frustum::Frustum(const Mat4& viewProjection) {
    // Clip space keeps -w <= x <= w, so row 3 plus or minus row 0 gives the left and right planes;
    // rows 1 and 2 give the other pairs.
    const Mat4 rows = glm::transpose(viewProjection);
    for (int i = 0; i < 6; ++i)
        m_Planes[i] = i % 2 ? rows[3] - rows[i / 2] : rows[3] + rows[i / 2];
}

bool Frustum::Intersects(const Bounds& bounds) const {
    // Tests the box corner farthest along each plane's normal. The planes need no normalising, as
    // both terms scale alike and just the sign counts.
    return std::ranges::all_of(m_Planes, [&](const Vec4& plane) {
        return glm::dot(plane, Vec4(bounds.center, 1)) + glm::dot(glm::abs(Vec3(plane)), bounds.HalfSize()) >=
               0;
    });
}

Handle<Camera> Camera::Main() {
    for (Camera* camera : Enabled<Camera>())
        if (camera->Owner()->Tag() == MainTag)
            return camera;
    return nullptr;
}

Base::Event<const Handle<Camera>&>& Camera::BeforeRender() {
    static Base::Immortal<Base::Event<const Handle<Camera>&>> event;
    return *event;
}

Base::Event<const Handle<Camera>&>& Camera::AfterRender() {
    static Base::Immortal<Base::Event<const Handle<Camera>&>> event;
    return *event;
}

void Camera::Render() {
    // A handler may destroy the camera; the handle then turns null, and no member is touched.
    const Handle<Camera> self = this;
    RaiseGuarded(BeforeRender(), self);
    if (!self)
        return;
    ForwardRenderer::Render(*this);
    RaiseGuarded(AfterRender(), self);
}

glm::ivec2 Camera::PixelSize() const {
    return target ? glm::ivec2(target->Width(), target->Height()) : Screen::Size();
}

Mat4 Camera::CameraToWorld() const {
    // Flipping Z makes the object's forward axis the camera's negative Z axis.
    return ComposeMatrix(GetTransform().Position(), GetTransform().Rotation(), {1, 1, -1});
}

Mat4 Camera::Projection() const {
    const Vec2 size = PixelSize();
    const float aspect = size.x / size.y;
    if (!isOrthographic)
        return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
    const Vec2 half(orthographicSize * aspect, orthographicSize);
    return glm::ortho(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    const Mat4 projection = Projection();
    // Undoes the projection's scale. At 90 degrees and aspect 1, x = 0.75 becomes 0.5, which at
    // distance 10 lies 5 units to the right.
    const Vec2 across = (Vec2(point) * 2.0f - 1.0f) / Vec2(projection[0][0], projection[1][1]);
    return TransformPoint(CameraToWorld(), {isOrthographic ? across : across * point.z, -point.z});
}

Ray Camera::ViewportRay(Vec2 point) const {
    const Vec3 origin = ViewportToWorld({point, nearPlane});
    return {origin, DirectionOf(ViewportToWorld({point, farPlane}) - origin)};
}

void Camera::OnEnable() {
    Enabled<Camera>().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled<Camera>(), this);
}

} // namespace Engine
