/*
 * Turns screen fractions into pixel rectangles and wraps immediate-mode widgets in short-lived
 * changes of style. The screen size is read on each call, so rectangles follow a resize. Styles
 * are copied from the current skin and changed locally where the widget accepts a style; otherwise
 * shared GUI state is changed and put back by a ScopeExit, which also runs when drawing throws.
 */
#include "qor/devtools/console/GUIHelper.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/ImmediateGui.h"

namespace DebugConosle {
namespace {

using Engine::ImmediateGui;

Engine::Vec2 ScreenSize() {
    return Engine::Vec2(Engine::Screen::Size());
}

} // namespace

Engine::Rect GUIHelper::RatioRect(float x, float y, float widget, float heiht) {
    const Engine::Vec2 screen = ScreenSize();
    return {screen.x * x, screen.y * y, screen.x * widget, screen.y * heiht};
}

Engine::Rect GUIHelper::LayoutIndexRect(std::int32_t index, std::int32_t countPerRow, float itemRWidget,
                                        float itemRHeight, float startRX, float startRY) {
    if (countPerRow <= 0)
        throw Base::ArgumentError("A grid needs at least one cell a row.", "countPerRow");
    const Engine::Vec2 screen = ScreenSize();
    const std::int32_t row = index / countPerRow;
    const std::int32_t column = index - row * countPerRow;
    // Sizes are cut to whole pixels before they are multiplied, so cells stay equal and gaps stay
    // at 5. On a 1000 x 800 screen with item fractions 0.25 and 0.125, three cells a row and a
    // start of 0, index 5 is row 1, column 2: x = 2 * 255 = 510, y = 105.
    const auto width = static_cast<std::int32_t>(screen.x * itemRWidget);
    const auto height = static_cast<std::int32_t>(screen.y * itemRHeight);
    const auto x = static_cast<std::int32_t>(screen.x * startRX) + column * (width + 5);
    const auto y = static_cast<std::int32_t>(screen.y * startRY) + row * (height + 5);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
            static_cast<float>(height)};
}

void GUIHelper::PrintShadowedText(const std::string& text, const Engine::Rect& rect, std::int32_t fontSize) {
    Engine::ControlStyle style = ImmediateGui::CurrentSkin().label;
    style.fontSize = fontSize;
    const Base::ScopeExit white([] { ImmediateGui::SetColor(Engine::Colors::White); });
    // The shadow goes first, because later drawing covers earlier; the text then lies 1.5 pixels
    // up and to the left of it.
    ImmediateGui::SetColor(Engine::Colors::Black);
    ImmediateGui::Label({rect.x + 1.5f, rect.y + 1.5f, rect.width, rect.height}, text, style);
    ImmediateGui::SetColor(Engine::Colors::White);
    ImmediateGui::Label(rect, text, style);
}

Engine::Handle<Engine::Texture> GUIHelper::MakeTex(std::int32_t width, std::int32_t height,
                                                   Engine::Color color) {
    const auto texture = Engine::Create<Engine::Texture>(width, height);
    // The cast widens the product to std::size_t, so large sizes do not overflow 32-bit
    // arithmetic.
    texture->SetPixels(std::vector<Engine::Color>(static_cast<std::size_t>(width) * height, color));
    return texture;
}

Engine::Handle<Engine::Texture> GUIHelper::FullScreenBlackTex() {
    static Base::Immortal<Engine::Handle<Engine::Texture>> black;
    // The texture is built on the first call and reused; it is built again only if the handle
    // tests false.
    if (!*black) {
        const glm::ivec2 screen = Engine::Screen::Size();
        *black = MakeTex(screen.x, screen.y, Engine::Colors::Black);
    }
    return *black;
}

void GUIHelper::PrintScrollText(const std::string& text, const Engine::Rect& rect, Engine::Vec2& scroll) {
    Engine::Skin& skin = ImmediateGui::CurrentSkin();
    Engine::ControlStyle view = skin.scrollView;
    view.alignment = Engine::TextAnchor::UpperLeft;
    Engine::ControlStyle box = skin.box;
    box.wordWrap = true;
    box.alignment = Engine::TextAnchor::MiddleLeft;
    box.fontSize = 23;
    box.background = FullScreenBlackTex();

    // BeginScrollView is given no scrollbar style, so the bar is widened in the shared skin
    // itself. These copies are declared before the ScopeExit and therefore still exist when it
    // puts them back.
    const Engine::ControlStyle bar = skin.verticalScrollbar;
    const Engine::ControlStyle thumb = skin.verticalScrollbarThumb;
    const Base::ScopeExit restore([&] {
        skin.verticalScrollbar = bar;
        skin.verticalScrollbarThumb = thumb;
    });
    skin.verticalScrollbar.fixedWidth = skin.verticalScrollbarThumb.fixedWidth = ScreenSize().x * 0.05f;

    ImmediateGui::BeginArea(rect);
    scroll = ImmediateGui::BeginScrollView(scroll, rect.Size(), view);
    ImmediateGui::LayoutBox(text, box);
    ImmediateGui::EndScrollView();
    ImmediateGui::EndArea();
}

void GUIHelper::DrawButton(const std::string& label, const std::function<void()>& onClick,
                           Engine::Color color, float width, float height) {
    const Engine::Color before = ImmediateGui::GetBackgroundColor();
    const Base::ScopeExit restore([before] { ImmediateGui::SetBackgroundColor(before); });
    ImmediateGui::SetBackgroundColor(color);
    // The button is drawn even without a handler. The handler runs while `color` is still the
    // background; the old colour returns after it, even if it throws.
    if (ImmediateGui::LayoutButton(label, {.width = width, .height = height}) && onClick)
        onClick();
}

} // namespace DebugConosle
