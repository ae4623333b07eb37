#pragma once

#include "engine/gui/GuiStyle.h"
#include "qor/devtools/console/ConsoleComponent.h"

#include <memory>

namespace DebugConosle {

class ConsoleMainMenu;

/// A frame-rate meter near the top of the screen: green from 45 frames a second, red below 26, yellow
/// between. Pressing it shows or hides `MainMenu` and runs the game's console command "openDebugMask" or
/// "closeDebugMask". Paused frames are not counted.
class FpsDetector final : public ConsoleComponent {
public:
    /// Seconds between readings.
    static constexpr float FPSFrequency = 0.5f;

    FpsDetector();

    std::shared_ptr<ConsoleMainMenu> MainMenu;
    bool ShowMenu = false;

    /// The last reading.
    std::int32_t Fps() const { return _fps; }
    const Engine::ControlStyle& GetFpsStyle() const;

    void OnUpdate() override;
    void OnGUIDrawing() override;

private:
    float _accum = 0;
    std::int32_t _frames = 0;
    std::int32_t _fps = 0;
    float _t = 0;
    Engine::ControlStyle m_Green;
    Engine::ControlStyle m_Yellow;
    Engine::ControlStyle m_Red;
};

} // namespace DebugConosle
