#pragma once

#include "engine/ui/elements/UiPainter.h"

#include <optional>
#include <vector>

namespace Engine::Ui {

/// Draws documents with the engine's immediate GUI, from inside its pass; its text fields edit in place.
/// It clips by itself, shape by shape, so that what is drawn later always lies on top: boxes are cut, and
/// a line of text or a text field that does not fit within the limit is left out of sight.
class GuiPainter final : public UiPainter {
public:
    void FillRect(const Rect& area, Color color, float radius) override;
    void StrokeRect(const Rect& area, Color color, float width, float radius) override;
    void DrawText(const Rect& area, std::string_view text, float size, Color color, Align align) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    bool EditText(const Rect& area, std::string& text, float size, Color color) override;

    /// The room that a line of text takes as `DrawText` draws it: as wide as the GUI's font makes it, and
    /// 1.25 times the size high, which leaves the line its leading.
    static Vec2 MeasureText(std::string_view text, float size);

private:
    /// What of `area` lies within the present limit; nothing when it is all outside.
    std::optional<Rect> Clipped(const Rect& area) const;
    /// Whether `area` lies within the present limit from top to bottom.
    bool FitsVertically(const Rect& area) const;

    std::vector<Rect> m_Clips; // Innermost last, each within the one before.
};

} // namespace Engine::Ui
