#pragma once

#include "engine/graphics/Camera.h"

namespace Engine {

/// Makes a camera's picture: the sun's shadow map, opaque meshes, the sky, transparent meshes and tone
/// mapping. Games reach it through `Camera`.
class ForwardRenderer {
public:
    /// Finds what the camera sees, and draws it unless it is for a screen that is not drawn in this frame.
    static void Render(const Camera& camera);

    /// Run by the frame loop.
    static void RenderEnabledCameras();

    /// Counts the calls of `RenderEnabledCameras`.
    static std::int64_t Round();
};

} // namespace Engine
