/*
 * Owns the picture of the frame, and decides whether it is drawn at all. `BeginFrame` counts
 * pictures and clears the target, `Present` copies it to the window, and captures wait on the
 * count. All of them share one state.
 */
#include "engine/graphics/Screen.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Waits.h"
#include "engine/graphics/gl/Pipeline.h"

#include <SDL.h>

namespace Engine {
namespace {

struct State {
    Handle<RenderTarget> target;
    std::int64_t begun = 0;        // How many pictures have been begun.
    std::int64_t lastCaptured = 0; // The last of them that a capture waits for.
    bool isDrawn = false;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

} // namespace

// At least 1 in each direction, so a host that reports a size of zero still gets a valid target.
glm::ivec2 Screen::Size() {
    const glm::ivec2 size(Application::Facts().screenWidth, Application::Facts().screenHeight);
    return glm::clamp(size, 1, TextureDescription::MaxSide);
}

bool Screen::IsDrawn() {
    return GetState().isDrawn;
}

// A change of size destroys the old target, so handles kept from earlier calls go dead.
Handle<RenderTarget> Screen::Target() {
    Handle<RenderTarget>& target = GetState().target;
    if (!target || glm::ivec2(target->Width(), target->Height()) != Size()) {
        DestroyNow(target);
        target = Create<RenderTarget>(Size().x, Size().y);
    }
    return target;
}

Task<Handle<Texture>> Screen::Capture() {
    State& state = GetState();
    // With 10 pictures begun, this waits for the 11th, even if the 10th is still being drawn.
    // Captures asked for before then share that picture.
    const std::int64_t wanted = state.lastCaptured = state.begun + 1;
    while (state.begun < wanted)
        co_await EndOfFrame();

    const Handle<RenderTarget> target = Target();
    std::vector<Color> pixels = target->ReadPixels();
    // Blending may have left any opacity in the target, and the picture should be opaque.
    for (Color& pixel : pixels)
        pixel.a = 1;
    const Handle<Texture> picture = Create<Texture>(target->Width(), target->Height());
    picture->SetPixels(pixels);
    co_return picture;
}

void Screen::BeginFrame() {
    State& state = GetState();
    // The increment stands in the first operand so that every frame is counted, window or not.
    state.isDrawn = ++state.begun <= state.lastCaptured || Gl::ShownWindow();
    if (state.isDrawn) {
        const Draw::TargetScope scope({});
        Draw::Clear(Colors::Black);
    }
}

void Screen::Present() {
    if (SDL_Window* window = Gl::ShownWindow()) {
        const glm::ivec2 size = Size();
        Gl::BindForReading(*Target());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
    } else if (Gpu::IsOpen()) {
        // Without a swap nothing else here would push the queued commands to the GPU.
        glFlush();
    }
    // Overlays drawn between here and the next `BeginFrame` are skipped.
    GetState().isDrawn = false;
    Gl::LogErrors();
}

} // namespace Engine
