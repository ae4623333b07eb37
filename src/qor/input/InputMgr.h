#pragma once

#include "base/Event.h"
#include "engine/input/Controls.h"

#include <string>

namespace QorInput {

/// What a mouse handler is told of its button.
namespace ButtonState {
inline constexpr int Idle = 0;
inline constexpr int Pressed = 1;
inline constexpr int Held = 2;
inline constexpr int Released = 3;
} // namespace ButtonState

/// Hands each frame's input to handlers that are registered under ids: the mouse on a PC, the fingers on a
/// phone. The game calls `Init` once and `Update` every frame. Main thread only.
///
/// Handlers run in the order of registration, and registering an id again replaces its handler in place. A
/// mouse or multi-touch handler that answers true hides the input from those after it. What a handler throws
/// ends `Update` and reaches its caller.
class InputMgr {
public:
    /// Runs three times a frame, with the same `scroll`: for button 0 (left), 1 (right) and 2 (middle).
    using MouseHandler =
        std::function<bool(Engine::Vec3 position, Engine::Vec2 scroll, int button, int state)>;
    /// Runs every frame, also without touches.
    using MultiPointHandler = std::function<bool(const std::vector<Engine::DeviceTouch>& touches)>;
    /// Runs when a lone finger or the left button goes down. Its answer is ignored.
    using SinglePointHandler = std::function<bool(const Engine::DeviceTouch& touch)>;

    /// Drops all handlers and starts the `TouchManager`.
    static void Init();
    static void Update();

    static void RegisterMultiPointTouch(const std::string& id, MultiPointHandler handler);
    static void RegisterSinglePointTouch(const std::string& id, SinglePointHandler handler);
    static void ResisterMouseWheel(const std::string& id, MouseHandler handler);
    static void UnRegisterMultiPointTouch(const std::string& id);
    static void UnRegisterSinglePointTouch(const std::string& id);
    static void UnResisterMouseWheel(const std::string& id);

    /// The back key went down.
    static Base::Event<>& OnReturnClick();

    /// The real time at which a button or a finger was last seen.
    static float LastIdleTime();

    /// The device touches of the last `Update`; 0 where the mouse drives the handlers.
    static int TouchCount();
};

} // namespace QorInput
