/*
 * Drawing goes through the immediate GUI call by call, and the stack of clips is applied here
 * rather than by the GUI. Boxes are cut to the innermost clip before they are issued, while text
 * and text fields are either issued whole or kept out of sight. PushClip intersects with the clip
 * before it, so looking at the last entry is enough, and each push needs its own PopClip.
 */
#include "engine/ui/elements/GuiPainter.h"

#include "engine/gui/ImmediateGui.h"

#include <algorithm>
#include <cmath>

namespace Engine::Ui {
namespace {

/// Text at `size` as `DrawText` draws it, whose fonts come in whole pixels.
ControlStyle TextStyle(float size) {
    ControlStyle style;
    style.fontSize = static_cast<int>(std::lround(size));
    return style;
}

} // namespace

std::optional<Rect> GuiPainter::Clipped(const Rect& area) const {
    if (m_Clips.empty())
        return area;
    const Rect& clip = m_Clips.back();
    const float x0 = std::max(area.x, clip.x), y0 = std::max(area.y, clip.y);
    const float x1 = std::min(area.x + area.width, clip.x + clip.width);
    const float y1 = std::min(area.y + area.height, clip.y + clip.height);
    // Areas that merely touch the clip's edge, or have no size, count as outside, so no empty box
    // is issued.
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool GuiPainter::FitsVertically(const Rect& area) const {
    if (m_Clips.empty())
        return true;
    const Rect& clip = m_Clips.back();
    // Half a pixel of slack keeps rounding in the layout from hiding a line that fits exactly.
    return area.y >= clip.y - 0.5f && area.y + area.height <= clip.y + clip.height + 0.5f;
}

void GuiPainter::FillRect(const Rect& area, Color color, float radius) {
    const auto visible = Clipped(area);
    if (!visible)
        return;
    ControlStyle style;
    style.fill = color;
    // Compares sizes with the same half pixel of slack, so a box keeps its rounding unless it was
    // really cut.
    const bool isWhole =
        std::abs(visible->width - area.width) < 0.5f && std::abs(visible->height - area.height) < 0.5f;
    style.rounding = isWhole ? radius : 0; // A cut edge is straight.
    ImmediateGui::Box(*visible, {}, style);
}

void GuiPainter::StrokeRect(const Rect& area, Color color, float width, float /*radius*/) {
    // The side bars start below the top bar and end above the bottom one, so no corner is painted
    // twice, which would show with a translucent colour. For a 10 by 10 area and width 2 they are
    // 6 high.
    const Rect bars[] = {{area.x, area.y, area.width, width},
                         {area.x, area.y + area.height - width, area.width, width},
                         {area.x, area.y + width, width, area.height - 2 * width},
                         {area.x + area.width - width, area.y + width, width, area.height - 2 * width}};
    for (const Rect& bar : bars)
        FillRect(bar, color, 0);
}

void GuiPainter::DrawText(const Rect& area, std::string_view text, float size, Color color, Align align) {
    ControlStyle style = TextStyle(size);
    style.textColor = color;
    style.alignment = align == Align::Center ? TextAnchor::MiddleCenter
                      : align == Align::End  ? TextAnchor::MiddleRight
                                             : TextAnchor::MiddleLeft;
    if (FitsVertically(area))
        ImmediateGui::Label(area, text, style);
}

Vec2 GuiPainter::MeasureText(std::string_view text, float size) {
    return {ImmediateGui::MeasureText(text, TextStyle(size)).x, size * 1.25f};
}

void GuiPainter::PushClip(const Rect& area) {
    // An area wholly outside still pushes an entry, of zero size, so that PopClip stays paired and
    // boxes drawn under it vanish.
    m_Clips.push_back(Clipped(area).value_or(Rect{area.x, area.y, 0, 0}));
}

void GuiPainter::PopClip() {
    m_Clips.pop_back();
}

bool GuiPainter::EditText(const Rect& area, std::string& text, float size, Color color) {
    ControlStyle style = ImmediateGui::CurrentSkin().textField;
    style.fontSize = static_cast<int>(std::lround(size));
    style.textColor = color;
    style.padding = {size * 0.5f, 0};
    if (FitsVertically(area))
        return ImmediateGui::TextField(area, text, style);
    // Still called, out of sight: the GUI knows a field by its place in the sequence of fields, and a field
    // that is skipped would hand its edit to the next one.
    std::string hidden = text;
    // The field works on a copy, so whatever the GUI does with it leaves the caller's text alone.
    ImmediateGui::TextField({-10000, -10000, 1, 1}, hidden, style);
    return false;
}

} // namespace Engine::Ui
