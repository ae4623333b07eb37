#pragma once

#include "engine/ui/elements/UiPainter.h"

#include <vector>

namespace Engine::Ui {

/// Draws documents with the engine's immediate GUI, from inside its pass; its text fields edit in place.
class GuiPainter final : public UiPainter {
public:
    void FillRect(const Rect& area, Color color, float radius) override;
    void StrokeRect(const Rect& area, Color color, float width, float radius) override;
    void DrawText(const Rect& area, std::string_view text, float size, Color color, Align align) override;
    void PushClip(const Rect& area) override;
    void PopClip() override;
    bool EditText(const Rect& area, std::string& text, float size, Color color) override;

private:
    Rect Local(const Rect& area) const;

    std::vector<Vec2> m_Origins; // Of the areas that clip, innermost last.
};

} // namespace Engine::Ui
