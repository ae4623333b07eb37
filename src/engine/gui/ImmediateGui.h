#pragma once

#include "engine/core/Geometry.h"
#include "engine/gui/GuiStyle.h"

#include <string>
#include <string_view>

namespace Engine {

/// How a laid-out control is sized. -1 leaves a side to the layout: the whole width that is left, and the
/// height that the text needs.
struct LayoutOptions {
    float width = -1;
    float height = -1;
    float minHeight = 0;
};

/// Controls drawn anew in every GUI pass, from inside `GuiLayer::Drawing`.
///
///     if (ImmediateGui::Button({20, 20, 160, 60}, "Pause", ImmediateGui::CurrentSkin().button))
///         Clock::SetTimeScale(0);
///     ImmediateGui::BeginArea({0, 100, 300, 400});
///     m_Scroll = ImmediateGui::BeginScrollView(m_Scroll, {300, 400});
///     for (const std::string& entry : m_Entries)
///         ImmediateGui::LayoutButton(entry, {.minHeight = 40});
///     ImmediateGui::EndScrollView();
///     ImmediateGui::EndArea();
///
/// Rectangles are in pixels, from the top left corner of the innermost area or scroll view, or of the screen.
/// Laid-out controls follow each other downwards in the innermost one. Areas and scroll views lie over the
/// controls of the container around them, and over earlier areas. A control is known by its place in the
/// sequence of its container, never by its text, so equal texts are fine and texts are never formatted.
/// Main thread only; each call throws `InvalidOperationError` outside a GUI pass.
class ImmediateGui {
public:
    /// True in the pass in which the pointer was let go over the control that it pressed.
    static bool Button(const Rect& rect, std::string_view text, const ControlStyle& style);
    static void Label(const Rect& rect, std::string_view text, const ControlStyle& style);
    static void Box(const Rect& rect, std::string_view text, const ControlStyle& style);
    /// A single line that takes typed text while it has the keyboard. True when `text` changed.
    static bool TextField(const Rect& rect, std::string& text, const ControlStyle& style);
    /// The same, but true in the pass in which Enter was pressed in it.
    static bool SubmitField(const Rect& rect, std::string& text, const ControlStyle& style);

    static bool LayoutButton(std::string_view text, const LayoutOptions& options = {});
    static bool LayoutButton(std::string_view text, const ControlStyle& style,
                             const LayoutOptions& options = {});
    static void LayoutLabel(std::string_view text, const ControlStyle& style,
                            const LayoutOptions& options = {});
    static void LayoutBox(std::string_view text, const ControlStyle& style,
                          const LayoutOptions& options = {});

    /// A container with no look of its own. Pair with `EndArea`.
    static void BeginArea(const Rect& rect);
    static void EndArea();

    /// A container of `size` at the current layout place, scrolled to `position`. Answers the position after
    /// this pass's wheel and scrollbar, which the caller keeps and passes back. Pair with `EndScrollView`.
    static Vec2 BeginScrollView(Vec2 position, Vec2 size);
    static Vec2 BeginScrollView(Vec2 position, Vec2 size, const ControlStyle& view);
    static void EndScrollView();

    /// The room that one unwrapped line of `text` takes in the style's font, as the controls draw it. Also
    /// outside a pass: the first call loads the GUI's fonts.
    static Vec2 MeasureText(std::string_view text, const ControlStyle& style);

    /// The skin in use; changes last until they are undone.
    static Skin& CurrentSkin();

    /// Tints everything drawn; white leaves it as it is.
    static Color GetColor();
    static void SetColor(Color color);
    /// Tints the backgrounds of controls, on top of the GUI colour.
    static Color GetBackgroundColor();
    static void SetBackgroundColor(Color color);
};

} // namespace Engine
