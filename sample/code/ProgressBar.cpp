/*
 * Draws a bar 12 pixels high, as wide as the share done, in every GUI phase between construction
 * and destruction.
 */
#include "ProgressBar.h"

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Overlay.h"
#include "engine/graphics/Screen.h"

using namespace Engine;

namespace Sample {

ProgressBar::ProgressBar() : m_Hook(FrameLoop::On(FramePhase::Gui).Add([this] { Draw(); })) {}

ProgressBar::~ProgressBar() {
    // The callback holds this object's address, so it must go before the object does.
    FrameLoop::On(FramePhase::Gui).Remove(m_Hook);
}

void ProgressBar::Draw() const {
    const Vec2 screen = Screen::Size();
    const float right = screen.x * m_Share, top = screen.y - 12;
    const OverlayVertex corners[] = {{{0, top}}, {{right, top}}, {{right, screen.y}}, {{0, screen.y}}};
    const std::uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
    DrawOverlay({corners, triangles});
}

} // namespace Sample
