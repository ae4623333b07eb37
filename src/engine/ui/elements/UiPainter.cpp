#include "engine/ui/elements/UiPainter.h"


namespace Engine::Ui {
namespace {

UiPainter* s_Painter = nullptr;

} // namespace

bool UiPainter::EditText(const Rect& area, std::string& text, float size, Color color, bool) {
    DrawText({area.x + size * 0.4f, area.y + (area.height - MeasureText(text, size).y) / 2}, text, size, color);
    return false;
}

UiPainter* CurrentUiPainter() { return s_Painter; }

void SetUiPainter(UiPainter* painter) { s_Painter = painter; }

Vec2 MeasureUiText(std::string_view text, float size) {
    if (s_Painter)
        return s_Painter->MeasureText(text, size);
    float points = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80)
            ++points;
    return {points * size * 0.5f, size * 1.25f};
}

} // namespace Engine::Ui
