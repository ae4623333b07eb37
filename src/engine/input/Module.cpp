#include "engine/input/Module.h"

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Module.h"
#include "engine/graphics/Window.h"
#include "engine/input/Controls.h"
#include "engine/input/WindowInput.h"

namespace Engine {

void RegisterInputModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    RegisterGraphicsModule(); // First, so that the window is polled before the controls are read.

    Window::RawEvents().Add(
        [input = WindowInput()](const SDL_Event& event) mutable { input.OnEvent(event); });
    FrameLoop::On(FramePhase::Input).Add(Controls::BeginFrame);
}

} // namespace Engine
