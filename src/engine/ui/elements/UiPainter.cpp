/*
 * Holds one painter pointer for the UI, null until it is set and never freed here, and estimates
 * the size of a line of text without a font. The estimate decodes UTF-8 and charges every code
 * point a fixed share of the font size.
 */
#include "engine/ui/elements/UiPainter.h"

namespace Engine::Ui {
namespace {

UiPainter* s_Painter = nullptr;

} // namespace

UiPainter* CurrentUiPainter() {
    return s_Painter;
}

void SetUiPainter(UiPainter* painter) {
    s_Painter = painter;
}

Vec2 MeasureUiText(std::string_view text, float size) {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. For U+4E2D at size 10, 0xe4 means 3 bytes, the mask 0x0f
        // keeps 4, and the width grows by 10; an ASCII letter adds 5.6.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        const bool isWide = (point >= 0x1100 && point <= 0x115f) || (point >= 0x2e80 && point <= 0xa4cf) ||
                            (point >= 0xac00 && point <= 0xd7a3) || (point >= 0xf900 && point <= 0xfaff) ||
                            (point >= 0xfe30 && point <= 0xfe4f) || (point >= 0xff00 && point <= 0xff60) ||
                            (point >= 0xffe0 && point <= 0xffe6) || point >= 0x1f300;
        width += isWide ? size : size * 0.56f;
        i += length;
    }
    return {width, size * 1.25f};
}

} // namespace Engine::Ui
