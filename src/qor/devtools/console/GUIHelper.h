#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace Engine {
class Texture;
}

namespace DebugConosle {

/// Drawing helpers of the console's GUI components. Sizes given as fractions are of the screen, whose
/// origin is the top left corner. The drawing calls are for inside a GUI pass; main thread only.
class GUIHelper {
public:
    static Engine::Rect RatioRect(float x, float y, float widget, float heiht);

    /// Cell `index` of a grid filled row by row, with cells 5 pixels apart. Throws `ArgumentError` unless
    /// `countPerRow` is above 0.
    static Engine::Rect LayoutIndexRect(std::int32_t index, std::int32_t countPerRow, float itemRWidget,
                                        float itemRHeight, float startRX, float startRY);

    /// White text over a black shadow; the GUI colour is white afterwards.
    static void PrintShadowedText(const std::string& text, const Engine::Rect& rect, std::int32_t fontSize);

    static Engine::Handle<Engine::Texture> MakeTex(std::int32_t width, std::int32_t height,
                                                   Engine::Color color);
    /// The size of the screen when it was first asked for.
    static Engine::Handle<Engine::Texture> FullScreenBlackTex();

    /// Long text in a scroll view, at `scroll`, which takes the view's new position.
    static void PrintScrollText(const std::string& text, const Engine::Rect& rect, Engine::Vec2& scroll);

    /// A laid-out button over a background of `color`. -1 leaves a side to the layout.
    static void DrawButton(const std::string& label, const std::function<void()>& onClick,
                           Engine::Color color, float width = -1, float height = -1);
};

} // namespace DebugConosle
