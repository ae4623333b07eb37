#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTarget.h"

namespace Engine {

/// Where draws go. The depth buffer is that of `first`; a null `first` is the screen.
struct DrawTargets {
    Handle<RenderTarget> first;
    Handle<RenderTarget> second; ///< Takes the fragment shader's output at location 1.
};

/// Drawing at once, outside any camera. Main thread only.
///
///     Draw::TargetScope scope({heights, normals});
///     Draw::Clear(Colors::Clear);
///     Draw::Triangles(*mesh, *material, 0);
class Draw {
public:
    /// Makes targets active until it goes; then those that were active before are again.
    class TargetScope {
    public:
        explicit TargetScope(DrawTargets targets);
        ~TargetScope();
        TargetScope(const TargetScope&) = delete;

    private:
        DrawTargets m_Previous;
    };

    /// The same for the view and projection matrices that shaders see.
    class ViewScope {
    public:
        explicit ViewScope(const Mat4& view = Mat4(), const Mat4& projection = Mat4());
        ~ViewScope();
        ViewScope(const ViewScope&) = delete;

    private:
        Mat4 m_PreviousView;
        Mat4 m_PreviousProjection;
    };

    static const DrawTargets& Targets();

    /// Clears the colours when one is given, and the depths when asked to.
    static void Clear(std::optional<Color> color, bool depth = false);

    static void Triangles(Mesh& mesh, const Material& material, int pass, const Mat4& localToWorld = Mat4(),
                          const PropertyBlock* overrides = nullptr);

    /// Covers the active targets with a pass that includes FullScreen.glsl. It samples `source` as
    /// `u_Source`.
    static void FullScreen(const Material& material, int pass, const Handle<Texture>& source = nullptr);

    /// `FullScreen` into `destination`. The active targets stay as they are.
    static void Blit(const Handle<Texture>& source, const Handle<RenderTarget>& destination,
                     const Material& material, int pass = 0);

    /// Copies colours, scaled to fit and converted; depths arrive in the red channel.
    static void Copy(const Handle<Texture>& source, const Handle<RenderTarget>& destination);
};

} // namespace Engine
