#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <string>
#include <string_view>

namespace Engine::Ui {

/// What UI documents draw with. The GUI layer gives the one that reaches the screen; without one, text is
/// measured by a fixed rule and nothing is drawn. Coordinates are screen pixels from the top left.
class UiPainter {
public:
    virtual ~UiPainter() = default;

    virtual Vec2 MeasureText(std::string_view text, float size) const = 0;
    virtual void FillRect(const Rect& area, Color color, float radius) = 0;
    virtual void StrokeRect(const Rect& area, Color color, float width, float radius) = 0;
    virtual void DrawText(Vec2 topLeft, std::string_view text, float size, Color color) = 0;
    /// Limits drawing to `area` within the present limit, until the matching `PopClip`.
    virtual void PushClip(const Rect& area) = 0;
    virtual void PopClip() = 0;

    /// Lets the user edit `text` in a box at `area` with the keyboard; answers whether it changed. `takeFocus`
    /// is true in the frame in which the box is given the keyboard. The default draws the text only.
    virtual bool EditText(const Rect& area, std::string& text, float size, Color color, bool takeFocus);
};

/// The painter that documents draw with, or null. Main thread only.
UiPainter* CurrentUiPainter();
void SetUiPainter(UiPainter* painter);

/// The painter's measure, or the fixed rule without one: half the size a code point, 1.25 times it high.
Vec2 MeasureUiText(std::string_view text, float size);

} // namespace Engine::Ui
