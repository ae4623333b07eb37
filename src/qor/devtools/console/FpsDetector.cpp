/*
 * Measures the frame rate over short windows and draws it as a coloured button that also switches
 * the menu. OnUpdate sums per-frame rates and, when a window ends, stores their rounded mean in
 * `_fps`; OnGUIDrawing takes both number and colour from that value, so they change together.
 */
#include "qor/devtools/console/FpsDetector.h"

#include "engine/core/Clock.h"
#include "engine/gui/ImmediateGui.h"
#include "qor/devtools/console/ConsoleMainMenu.h"
#include "qor/devtools/console/DebugConsoleMain.h"
#include "qor/devtools/console/GUIHelper.h"

#include <cmath>

namespace DebugConosle {
namespace {

// Copies the current skin's button style, so the skin must be ready when an FpsDetector is
// constructed.
Engine::ControlStyle ReadingStyle(Engine::Color color) {
    Engine::ControlStyle style = Engine::ImmediateGui::CurrentSkin().button;
    style.fontSize = 20;
    style.bold = true;
    style.textColor = color;
    return style;
}

} // namespace

FpsDetector::FpsDetector()
    : MainMenu(std::make_shared<ConsoleMainMenu>()),
      m_Green(ReadingStyle({0, 1, 0, 1})),
      m_Yellow(ReadingStyle({1, 0.92156863f, 0.015686275f, 1})),
      m_Red(ReadingStyle({1, 0, 0, 1})) {}

const Engine::ControlStyle& FpsDetector::GetFpsStyle() const {
    if (_fps >= 45)
        return m_Green;
    return _fps < 26 ? m_Red : m_Yellow;
}

void FpsDetector::OnUpdate() {
    const float delta = Engine::Clock::DeltaTime();
    // A paused frame covers no time; its rate would be infinite.
    if (!(delta > 0))
        return;
    // Dividing the time scale by the scaled delta gives the real rate: at half speed, 0.5 / 0.01 =
    // 50.
    _accum += Engine::Clock::TimeScale() / delta;
    ++_frames;
    if (_t > FPSFrequency) {
        _t = 0;
        _fps = static_cast<std::int32_t>(std::nearbyint(_accum / static_cast<float>(_frames)));
        _accum = 0;
        _frames = 0;
    } else {
        _t += delta;
    }
}

void FpsDetector::OnGUIDrawing() {
    if (Engine::ImmediateGui::Button(GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f), std::to_string(_fps),
                                     GetFpsStyle())) {
        // The command follows the old state: a press while the menu is shown hides it and closes
        // the mask.
        const bool wasShown = std::exchange(ShowMenu, !ShowMenu);
        DebugConsoleMain::ExecuteCommand(wasShown ? "closeDebugMask" : "openDebugMask");
    }
    if (ShowMenu)
        MainMenu->OnGUIDrawing();
}

} // namespace DebugConosle
