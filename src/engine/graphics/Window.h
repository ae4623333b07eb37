#pragma once

#include "base/Event.h"

#include <string>

union SDL_Event;

namespace Engine {

/// The host's one window. Resizing it changes the screen's size, closing it asks the app to quit, and its
/// focus and being minimised raise the app's focus and pause events. Main thread only.
class Window {
public:
    /// Call it before anything is drawn. Answers false when there is no display; the app then runs without.
    static bool Open(const std::string& title);
    static bool IsOpen();

    /// Everything that the window system reports, raised in the `Input` phase.
    static Base::Event<const SDL_Event&>& RawEvents();

    /// Acts on one event as if the window system had reported it.
    static void Deliver(const SDL_Event& event);

    /// Run by the frame loop.
    static void PollEvents();
};

} // namespace Engine
