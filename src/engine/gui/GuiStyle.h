#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Texture;

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// How one kind of control looks: a plain value, copied to vary it.
///
/// Fonts exist at 16, 20 (bold), 23 and 24 pixels; other sizes scale the nearest of them.
struct ControlStyle {
    int fontSize = 16;
    bool bold = false;
    Color textColor = Colors::White;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = false;

    /// Drawn stretched over the control when set; otherwise the fill colours are.
    Handle<Texture> background;
    Color fill = Colors::Clear;
    Color hoverFill = Colors::Clear;
    Color pressedFill = Colors::Clear;
    float rounding = 0;

    Vec2 padding{0, 0}; ///< Between the edges and the text, on each side.
    /// Above 0, a laid-out control takes exactly this size.
    float fixedWidth = 0;
    float fixedHeight = 0;
};

/// The styles that controls take when none is given. `ImmediateGui::CurrentSkin` is the one in use.
struct Skin {
    ControlStyle label;
    ControlStyle button;
    ControlStyle box;
    ControlStyle textField;
    ControlStyle scrollView;
    ControlStyle verticalScrollbar;
    ControlStyle verticalScrollbarThumb;

    /// Large, finger-sized controls that read over any scene.
    static Skin Default();
};

} // namespace Engine
