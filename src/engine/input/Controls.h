#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

/// `Escape` is also a device's back key.
enum class Button : std::uint8_t { LeftMouse, RightMouse, MiddleMouse, Escape };

/// The keys that edit text. Letters, digits and the like arrive as typed text instead.
enum class EditKey : std::uint8_t { Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Tab };

enum class FingerPhase : std::int32_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, in one frame.
struct DeviceTouch {
    int fingerId = 0;
    Vec2 position;
    Vec2 movement; ///< Since the frame before.
    FingerPhase phase = FingerPhase::Began;
};

/// The mouse, the back key and the fingers, as they stand for the whole of a frame. Positions are pixels from
/// the bottom left of the screen. Main thread only.
///
/// A frame shows at most one edge of a button and one phase of a finger. What does not fit waits for the next
/// frame, so even the shortest click is seen as a press and then a release.
class Controls {
public:
    static bool WentDown(Button button);
    /// Also true in the frame in which it went down.
    static bool IsHeld(Button button);
    static bool WentUp(Button button);

    static Vec2 MousePosition();
    /// The notches turned in this frame; y is positive away from the user.
    static Vec2 Wheel();

    /// In the order in which they began. Valid until the next frame.
    static std::span<const DeviceTouch> Touches();

    /// What was typed in this frame, in UTF-8. Valid until the next frame.
    static const std::string& TypedText();
    /// The editing keys pressed in this frame, repeats included, in order. Valid until the next frame.
    static std::span<const EditKey> EditKeys();

    // The window reports through these, and so can a test or a replay. They show from the next frame on.
    static void ReportButton(Button button, bool isDown);
    static void ReportMousePosition(Vec2 position);
    static void ReportWheel(Vec2 notches);
    static void ReportFinger(int fingerId, FingerPhase phase, Vec2 position);
    static void ReportTyped(std::string_view text);
    static void ReportEditKey(EditKey key);

    /// Run by the frame loop.
    static void BeginFrame();
};

} // namespace Engine
