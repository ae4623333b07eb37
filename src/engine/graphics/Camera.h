#pragma once

#include "base/Event.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class CameraType : std::int32_t { Game, SceneView, Preview, Reflection };

/// The space that a view and projection matrix sees.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    /// May also be true for a box just outside a corner.
    bool Intersects(const Bounds& bounds) const;

private:
    std::array<Vec4, 6> m_Planes;
};

/// Looks along its object's Z axis. Enabled cameras render in every frame, by `order`; a disabled one renders
/// when `Render` is called. Viewport coordinates run from (0, 0) at the bottom left to (1, 1).
class Camera final : public Component {
public:
    static constexpr std::string_view MainTag = "MainCamera";

    CameraType type = CameraType::Game;
    bool isOverlay = false; ///< Draws over what earlier cameras drew, without a sky.
    std::int32_t order = 0;
    std::int32_t cullingMask = -1; ///< Bit n shows layer n.
    float fieldOfView = 60;        ///< Vertical, in degrees.
    bool isOrthographic = false;
    float orthographicSize = 5; ///< Half the height.
    float nearPlane = 0.3f;     ///< May be negative when orthographic.
    float farPlane = 1000;

    /// Null for the screen. A depth target gets the depths of what is opaque: 0 at the near plane, 1 at the
    /// far.
    Handle<RenderTarget> target;

    /// The first enabled camera whose object has `MainTag`, or null.
    static Handle<Camera> Main();

    /// Raised around each camera's rendering, also in frames whose picture nobody looks at.
    static Base::Event<const Handle<Camera>&>& BeforeRender();
    static Base::Event<const Handle<Camera>&>& AfterRender();

    void Render();

    bool ShowsLayer(int layer) const { return static_cast<std::uint32_t>(cullingMask) >> (layer & 31) & 1; }
    glm::ivec2 PixelSize() const;

    /// Camera space looks along its negative Z axis.
    Mat4 CameraToWorld() const;
    Mat4 WorldToCamera() const { return glm::inverse(CameraToWorld()); }

    /// The same for the screen and for textures, since both have their first row at the bottom.
    Mat4 Projection() const;
    Frustum GetFrustum() const { return Frustum(Projection() * WorldToCamera()); }

    /// `point.z` is the distance along the view direction.
    Vec3 ViewportToWorld(Vec3 point) const;
    /// Starts on the near plane.
    Ray ViewportRay(Vec2 point) const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
