#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/ui/elements/Style.h"

#include <string>
#include <string_view>

namespace Engine::Ui {

/// What UI documents draw with. Coordinates are screen pixels from the top left.
class UiPainter {
public:
    virtual ~UiPainter() = default;

    virtual void FillRect(const Rect& area, Color color, float radius) = 0;
    virtual void StrokeRect(const Rect& area, Color color, float width, float radius) = 0;
    /// One line, centred across the height of `area` and placed along it by `align`.
    virtual void DrawText(const Rect& area, std::string_view text, float size, Color color, Align align) = 0;
    /// Limits drawing to `area` within the present limit, until the matching `PopClip`.
    virtual void PushClip(const Rect& area) = 0;
    virtual void PopClip() = 0;
    /// A box at `area` in which the user edits `text` with the keyboard once it is touched; answers whether
    /// the text changed in this pass.
    virtual bool EditText(const Rect& area, std::string& text, float size, Color color) = 0;
};

} // namespace Engine::Ui
