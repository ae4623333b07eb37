/*
 * Turns SDL's events into the application's screen size, focus, pause and quit signals. PollEvents
 * drains the queue into Deliver, which acts on an event itself before it hands it to the raw
 * listeners. The window belongs to the device, which is asked for it each time.
 */
#include "engine/graphics/Window.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/graphics/gl/Device.h"

#include <SDL.h>

namespace Engine {
namespace {

constinit bool isPaused = false;

// A window is also "restored" from being maximised.
void SetPaused(bool paused) {
    // Raises the event only on a change: restoring a maximised window sets false over false and
    // stays silent.
    if (std::exchange(isPaused, paused) != paused)
        RaiseGuarded(Application::PauseChanged(), paused);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Application::Facts().screenWidth = event.data1;
        Application::Facts().screenHeight = event.data2;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        RaiseGuarded(Application::FocusChanged(), event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: SetPaused(event.event == SDL_WINDOWEVENT_MINIMIZED); break;
    }
}

} // namespace

bool Window::Open(const std::string& title) {
    return Gl::OpenWindow(title) != nullptr;
}

bool Window::IsOpen() {
    return Gl::ShownWindow() != nullptr;
}

Base::Event<const SDL_Event&>& Window::RawEvents() {
    static Base::Immortal<Base::Event<const SDL_Event&>> event;
    return *event;
}

void Window::Deliver(const SDL_Event& event) {
    if (event.type == SDL_QUIT)
        Application::RequestQuit();
    else if (event.type == SDL_WINDOWEVENT)
        OnWindowEvent(event.window);
    // Comes last, so that a listener to a resize already finds the new screen size in the facts.
    RaiseGuarded(RawEvents(), event);
}

void Window::PollEvents() {
    // Testing IsOpen before each poll ends the loop when a handler closes the device.
    for (SDL_Event event; IsOpen() && SDL_PollEvent(&event);)
        Deliver(event);
}

} // namespace Engine
