#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/RenderTarget.h"

namespace Engine {

/// The picture that cameras and the overlay make in a frame. It is drawn only when there is a window or a
/// capture is waiting: in other frames cameras still find what is visible and raise their events, at no cost
/// to the GPU. Main thread only.
class Screen {
public:
    /// In pixels, from the host's facts.
    static glm::ivec2 Size();

    static bool IsDrawn();
    static Handle<RenderTarget> Target();

    /// The next picture that is begun, as a texture that belongs to the caller.
    static Task<Handle<Texture>> Capture();

    /// Run by the frame loop: before the cameras, and after the last drawing.
    static void BeginFrame();
    static void Present();
};

} // namespace Engine
