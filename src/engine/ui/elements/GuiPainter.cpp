#include "engine/ui/elements/GuiPainter.h"

#include "engine/gui/ImmediateGui.h"

#include <cmath>

namespace Engine::Ui {

Rect GuiPainter::Local(const Rect& area) const {
    const Vec2 origin = m_Origins.empty() ? Vec2{} : m_Origins.back();
    return {area.x - origin.x, area.y - origin.y, area.width, area.height};
}

void GuiPainter::FillRect(const Rect& area, Color color, float radius) {
    ControlStyle style;
    style.fill = color;
    style.rounding = radius;
    ImmediateGui::Box(Local(area), {}, style);
}

void GuiPainter::StrokeRect(const Rect& area, Color color, float width, float /*radius*/) {
    const Rect bars[] = {{area.x, area.y, area.width, width},
                         {area.x, area.y + area.height - width, area.width, width},
                         {area.x, area.y + width, width, area.height - 2 * width},
                         {area.x + area.width - width, area.y + width, width, area.height - 2 * width}};
    for (const Rect& bar : bars)
        FillRect(bar, color, 0);
}

void GuiPainter::DrawText(const Rect& area, std::string_view text, float size, Color color, Align align) {
    ControlStyle style;
    style.fontSize = static_cast<int>(std::lround(size));
    style.textColor = color;
    style.alignment = align == Align::Center ? TextAnchor::MiddleCenter
                      : align == Align::End  ? TextAnchor::MiddleRight
                                             : TextAnchor::MiddleLeft;
    ImmediateGui::Label(Local(area), text, style);
}

void GuiPainter::PushClip(const Rect& area) {
    ImmediateGui::BeginArea(Local(area));
    m_Origins.push_back(area.Min());
}

void GuiPainter::PopClip() {
    ImmediateGui::EndArea();
    m_Origins.pop_back();
}

bool GuiPainter::EditText(const Rect& area, std::string& text, float size, Color color) {
    ControlStyle style = ImmediateGui::CurrentSkin().textField;
    style.fontSize = static_cast<int>(std::lround(size));
    style.textColor = color;
    style.padding = {size * 0.5f, 0};
    return ImmediateGui::TextField(Local(area), text, style);
}

} // namespace Engine::Ui
