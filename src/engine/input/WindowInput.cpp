/*
 * Translates SDL events into reports to Controls, with positions turned over to count from the
 * bottom. Mouse and key events pass through helpers that keep no state. Fingers need the member
 * table, which maps SDL's pair of device and finger to a small id that is used again after the
 * finger lifts.
 */
#include "engine/input/WindowInput.h"

#include "engine/core/Application.h"
#include "engine/input/Controls.h"

#include <SDL_events.h>

#include <algorithm>

namespace Engine {
namespace {

/// The window counts its rows from the top.
void ReportMouseAt(int x, int y) {
    // On a screen 1080 high, row 0 becomes 1079 and row 1079 becomes 0.
    Controls::ReportMousePosition(Vec2(x, Application::Facts().screenHeight - 1 - y));
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
    // Must come before ReportButton, which stamps the edge with the last reported position.
    ReportMouseAt(event.x, event.y);
    switch (event.button) {
    case SDL_BUTTON_LEFT: Controls::ReportButton(Button::LeftMouse, isDown); break;
    case SDL_BUTTON_RIGHT: Controls::ReportButton(Button::RightMouse, isDown); break;
    case SDL_BUTTON_MIDDLE: Controls::ReportButton(Button::MiddleMouse, isDown); break;
    }
}

std::optional<EditKey> EditKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_UP: return EditKey::Up;
    case SDLK_DOWN: return EditKey::Down;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Enter;
    case SDLK_TAB: return EditKey::Tab;
    default: return std::nullopt;
    }
}

void OnKey(const SDL_KeyboardEvent& event) {
    // Repeats are left out here but let through below, so a held Backspace goes on deleting.
    if (!event.repeat && (event.keysym.sym == SDLK_ESCAPE || event.keysym.sym == SDLK_AC_BACK))
        Controls::ReportButton(Button::Escape, event.type == SDL_KEYDOWN);
    if (event.type == SDL_KEYDOWN)
        if (const auto key = EditKeyOf(event.keysym.sym))
            Controls::ReportEditKey(*key);
}

} // namespace

void WindowInput::OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: ReportMouseAt(event.motion.x, event.motion.y); break;
    case SDL_MOUSEWHEEL: Controls::ReportWheel(Vec2(event.wheel.x, event.wheel.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(event.button); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(event.key); break;
    case SDL_TEXTINPUT: Controls::ReportTyped(event.text.text); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: OnFinger(event); break;
    }
}

void WindowInput::OnFinger(const SDL_Event& event) {
    // Wrapped in an optional to compare with the table's places; an empty place never equals it.
    const std::optional<Finger> finger = Finger(event.tfinger.touchId, event.tfinger.fingerId);
    FingerPhase phase = event.type == SDL_FINGERUP ? FingerPhase::Ended : FingerPhase::Moved;

    auto place = std::ranges::find(m_Fingers, finger);
    if (place == m_Fingers.end()) {
        // A finger that is not in the table can only come down; its other events are dropped.
        if (event.type != SDL_FINGERDOWN)
            return;
        phase = FingerPhase::Began;
        // With fingers 0 and 1 down and 0 lifted, the next finger gets 0 and the one after it 2.
        place = std::ranges::find(m_Fingers, std::optional<Finger>());
        if (place == m_Fingers.end())
            place = m_Fingers.emplace(place);
    }
    *place = phase == FingerPhase::Ended ? std::nullopt : finger;

    // SDL gives fractions of the window from the top left: 0.5 and 0.25 on 800 by 600 become 400
    // and 450.
    const Vec2 screen(Application::Facts().screenWidth, Application::Facts().screenHeight);
    Controls::ReportFinger(static_cast<int>(place - m_Fingers.begin()), phase,
                           Vec2(event.tfinger.x, 1 - event.tfinger.y) * screen);
}

} // namespace Engine
