/*
 * Draws buttons, labels, boxes, text fields, areas and scroll views through Dear ImGui, with each
 * look taken from a ControlStyle. A control is either placed by a rectangle, which leaves the
 * layout untouched, or by LayOut, which moves the layout cursor down. One shared State holds the
 * skin, the two tints, the remembered scroll positions and a stack of open containers whose
 * counters number the controls for their ids. BeginHandler must run before a handler's first
 * control, because it puts the screen's container on that stack. EndHandler closes what is still
 * open, innermost first.
 */
#include "engine/gui/ImmediateGui.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GuiBridge.h"
#include "engine/gui/GuiLayer.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <unordered_map>

namespace Engine {
namespace {

/// Where the layout of the enclosing container stood before a control was put at a rectangle.
struct LayoutPlace {
    ImVec2 cursor;
    // The furthest point reached, from which ImGui derives the content size. Restoring it keeps a
    // control placed by rectangle from lengthening the scroll range of the view around it.
    ImVec2 cursorMax;
    ImVec2 previousLine;
    ImVec2 previousLineSize;
    ImVec2 currentLineSize;
    float previousLineBaseline = 0;
    float currentLineBaseline = 0;

    static LayoutPlace Of(const ImGuiWindow& window) {
        const ImGuiWindowTempData& layout = window.DC;
        return {layout.CursorPos,
                layout.CursorMaxPos,
                layout.CursorPosPrevLine,
                layout.PrevLineSize,
                layout.CurrLineSize,
                layout.PrevLineTextBaseOffset,
                layout.CurrLineTextBaseOffset};
    }

    void RestoreTo(ImGuiWindow& window) const {
        ImGuiWindowTempData& layout = window.DC;
        layout.CursorPos = cursor;
        layout.CursorMaxPos = cursorMax;
        layout.CursorPosPrevLine = previousLine;
        layout.PrevLineSize = previousLineSize;
        layout.CurrLineSize = currentLineSize;
        layout.PrevLineTextBaseOffset = previousLineBaseline;
        layout.CurrLineTextBaseOffset = currentLineBaseline;
    }
};

// One entry per open area or scroll view, above the entry for the screen. Entries are made anew in
// each pass, so numbering restarts at 0 and the same sequence of calls yields the same ids.
struct Container {
    bool isScrollView = false;
    // Taken by buttons, text fields, areas and scroll views, but not by labels and boxes. Leaving
    // out a numbered control shifts the ids of those after it in the same container, and their
    // pressed, focus and scroll state with them.
    int nextControl = 0;
    std::optional<LayoutPlace> parentPlace; // For an area, which leaves the parent's layout alone.
};

struct State {
    Skin skin = Skin::Default();
    Color color = Colors::White;
    Color backgroundColor = Colors::White;

    // No frame has this number, so the first handler always starts a new count.
    int handlerFrame = -1;
    int handlerIndex = 0;
    std::vector<Container> containers; // The screen's first.
    // The scroll last answered for each view, by id. BeginScrollView compares the caller's
    // position with it to tell a deliberate move from a value merely handed back.
    std::unordered_map<ImGuiID, ImVec2> scrollPositions;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

// Called before a control touches ImGui's current window. The skin and tint accessors and
// MeasureText do without it, so they also work between passes.
void RequirePass() {
    if (!GuiLayer::IsDrawing())
        throw Base::InvalidOperationError("The GUI draws only inside its pass.");
}

// Multiplies channel by channel, alpha included: a fill of alpha 0.92 under a tint of alpha 0.5 is
// drawn at 0.46.
Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// For draw list calls, which take 32-bit colours. The conversion clamps each channel to 0..1, so a
// tint above 1 cannot brighten beyond full.
ImU32 Packed(Color color) {
    return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
}

ImVec4 Unpacked(Color color) {
    return {color.r, color.g, color.b, color.a};
}

// The window hashes the number together with the top of its id stack, so control 0 of one
// container differs from control 0 of another. The container stack must not be empty here.
ImGuiID NextId() {
    return ImGui::GetCurrentWindow()->GetID(GetState().containers.back().nextControl++);
}

/// From the rectangle's own coordinates to the screen's.
ImRect ToScreen(const Rect& rect) {
    // The start position already has the scroll taken off, so rectangles move with the content. In
    // an unpadded view at y 100 that is scrolled by 30, a rectangle at y 50 lands at 120.
    const ImVec2 origin = ImGui::GetCurrentWindow()->DC.CursorStartPos;
    return {{origin.x + rect.x, origin.y + rect.y},
            {origin.x + rect.x + rect.width, origin.y + rect.y + rect.height}};
}

float FontPixels(const ControlStyle& style) {
    return static_cast<float>(style.fontSize > 0 ? style.fontSize : 16);
}

ImVec2 TextSize(std::string_view text, const ControlStyle& style, float innerWidth) {
    // ImGui takes a wrap width of 0 as no wrapping. The minimum of 1 keeps wrapping on when the
    // padding uses up the whole width.
    const float wrap = style.wordWrap ? std::max(innerWidth, 1.0f) : 0.0f;
    // Both ends of the text are passed, so the view needs no terminating zero.
    return GuiBridge::FontFor(style.fontSize, style.bold)
        ->CalcTextSizeA(FontPixels(style), FLT_MAX, wrap, text.data(), text.data() + text.size());
}

void DrawBackground(const ImRect& box, const ControlStyle& style, bool isHovered, bool isHeld) {
    const Color tint = GetState().color * GetState().backgroundColor;
    ImDrawList& drawing = *ImGui::GetWindowDrawList();
    // A texture replaces the fills and the rounding, so such a control looks the same when hovered
    // or held.
    if (style.background) {
        // The v coordinate runs from 1 at the top edge to 0 at the bottom, which flips the image
        // vertically.
        drawing.AddImage(GuiBridge::TextureIdOf(style.background), box.Min, box.Max, {0, 1}, {1, 0},
                         Packed(tint));
        return;
    }
    // Held wins over hovered, since a pressed button usually has the pointer over it as well.
    const Color fill = isHeld ? style.pressedFill : isHovered ? style.hoverFill : style.fill;
    if (fill.a > 0)
        drawing.AddRectFilled(box.Min, box.Max, Packed(fill * tint), style.rounding);
}

// Aligns the text within the padded box but clips it, if asked, at the box's outer edges. Without
// clipping, text that is too long runs on past the box.
void DrawText(const ImRect& box, std::string_view text, const ControlStyle& style, bool clips) {
    if (text.empty())
        return;
    const ImRect inner(box.Min + ImVec2(style.padding.x, style.padding.y),
                       box.Max - ImVec2(style.padding.x, style.padding.y));
    const ImVec2 size = TextSize(text, style, inner.GetWidth());
    const auto anchor = static_cast<int>(style.alignment);
    // Relies on TextAnchor listing its values row by row, three to a row. LowerCenter is 7, so
    // column 1 and row 2 give 0.5 across and 1 down.
    const int column = anchor % 3, row = anchor / 3;
    const float across = static_cast<float>(column) / 2; // 0 left, 0.5 centre, 1 right
    const float down = static_cast<float>(row) / 2;
    // Whole pixels keep the glyphs sharp. Text wider than the room gives a negative offset: 140
    // pixels centred in 100 start 20 to the left and overhang both sides equally.
    const ImVec2 place(std::floor(inner.Min.x + (inner.GetWidth() - size.x) * across),
                       std::floor(inner.Min.y + (inner.GetHeight() - size.y) * down));
    const ImVec4 clip(box.Min.x, box.Min.y, box.Max.x, box.Max.y);
    ImGui::GetWindowDrawList()->AddText(GuiBridge::FontFor(style.fontSize, style.bold), FontPixels(style),
                                        place, Packed(style.textColor * GetState().color), text.data(),
                                        text.data() + text.size(), style.wordWrap ? inner.GetWidth() : 0,
                                        clips ? &clip : nullptr);
}

bool DrawButton(const ImRect& box, std::string_view text, const ControlStyle& style) {
    // The number is taken before the visibility test, so a button scrolled out of sight still
    // counts and the ids after it stay the same.
    const ImGuiID id = NextId();
    if (!ImGui::ItemAdd(box, id))
        return false;
    bool isHovered = false, isHeld = false;
    const bool isPressed = ImGui::ButtonBehavior(box, id, &isHovered, &isHeld);
    DrawBackground(box, style, isHovered, isHeld);
    DrawText(box, text, style, true);
    return isPressed;
}

/// Takes the next place of the layout.
ImRect LayOut(std::string_view text, const ControlStyle& style, const LayoutOptions& options) {
    // An option of 0 or more overrides the style's fixed size, and a result of 0 then means
    // automatic. A width option of 0 therefore fills the line even when the style has a fixed
    // width.
    float width = options.width >= 0 ? options.width : style.fixedWidth;
    if (width <= 0)
        width = ImGui::GetContentRegionAvail().x;
    float height = options.height >= 0 ? options.height : style.fixedHeight;
    if (height <= 0)
        height = TextSize(text, style, width - 2 * style.padding.x).y + 2 * style.padding.y;
    // The minimum also raises fixed heights. Text 16 high with a vertical padding of 10 needs 36,
    // and a minimum of 40 makes it 40.
    height = std::max(height, options.minHeight);
    const ImVec2 corner = ImGui::GetCurrentWindow()->DC.CursorPos;
    const ImRect box(corner, corner + ImVec2(width, height));
    // Moves the cursor below the box, plus ImGui's item spacing, so the corner has to be read
    // first.
    ImGui::ItemSize(box);
    return box;
}

/// Runs `place` with the layout of the current container left as it was.
template <class Place>
auto AtRectangle(Place place) {
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const LayoutPlace before = LayoutPlace::Of(window);
    // The destructor restores the layout after the result is computed, and also when `place`
    // throws.
    struct Restore {
        ImGuiWindow& window;
        const LayoutPlace& before;
        ~Restore() { before.RestoreTo(window); }
    } restore{window, before};
    return place();
}

// Lets ImGui's own input widget do the editing and drawing, and dresses it with pushed styles. The
// flags decide what a true answer means: a change of the text, or Enter.
bool DrawTextField(const Rect& rect, std::string& text, const ControlStyle& style,
                   ImGuiInputTextFlags flags) {
    RequirePass();
    return AtRectangle([&] {
        const ImRect box = ToScreen(rect);
        ImFont* const font = GuiBridge::FontFor(style.fontSize, style.bold);
        const Color tint = GetState().color * GetState().backgroundColor;
        // Every field uses the same "##text" label, so the pushed number is what tells them apart.
        ImGui::PushID(GetState().containers.back().nextControl++);
        ImGui::PushFont(font);
        // The widget's height is the font size plus twice this padding, so the padding is chosen
        // to fill the rectangle: 40 high with a 16 pixel font gives 12. The style's vertical
        // padding plays no part.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            {style.padding.x, std::max(0.0f, (box.GetHeight() - font->FontSize) / 2)});
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, style.rounding);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, Unpacked(style.fill * tint));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Unpacked(style.hoverFill * tint));
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Unpacked(style.pressedFill * tint));
        ImGui::PushStyleColor(ImGuiCol_Text, Unpacked(style.textColor * GetState().color));
        ImGui::SetCursorScreenPos(box.Min);
        ImGui::SetNextItemWidth(box.GetWidth());
        const bool answer = ImGui::InputText("##text", &text, flags);
        // The counts must match the four colours and two variables pushed above, or the styles
        // leak into later controls.
        ImGui::PopStyleColor(4);
        ImGui::PopStyleVar(2);
        ImGui::PopFont();
        ImGui::PopID();
        return answer;
    });
}

// Checks the pairing before changing anything. The screen's own entry can't be ended, and an area
// can't be closed while a scroll view inside it is open.
void EndContainer(bool isScrollView) {
    State& state = GetState();
    if (state.containers.size() < 2 || state.containers.back().isScrollView != isScrollView)
        throw Base::InvalidOperationError(isScrollView ? "There is no scroll view to end."
                                                       : "There is no area to end.");
    const Container container = std::move(state.containers.back());
    state.containers.pop_back();
    ImGui::EndChild();
    // EndChild makes the parent current again and advances its layout past the child. For an area
    // that advance is undone here; for a scroll view it stays, so the next control follows below
    // it.
    if (container.parentPlace)
        container.parentPlace->RestoreTo(*ImGui::GetCurrentWindow());
}

} // namespace

// Fields not named keep the ControlStyle defaults. Labels and scroll views thus have a clear fill
// and draw no background.
Skin Skin::Default() {
    Skin skin;
    skin.label = {.alignment = TextAnchor::UpperLeft, .wordWrap = true};
    skin.button = {.fill = {0.22f, 0.24f, 0.28f, 0.92f},
                   .hoverFill = {0.30f, 0.33f, 0.38f, 0.95f},
                   .pressedFill = {0.16f, 0.45f, 0.85f, 1},
                   .rounding = 8,
                   .padding = {12, 10}};
    skin.box = {
        .alignment = TextAnchor::UpperCenter, .fill = {0, 0, 0, 0.6f}, .rounding = 6, .padding = {8, 6}};
    skin.textField = {.alignment = TextAnchor::MiddleLeft,
                      .fill = {0.08f, 0.09f, 0.11f, 0.95f},
                      .hoverFill = {0.12f, 0.13f, 0.16f, 0.95f},
                      .pressedFill = {0.10f, 0.11f, 0.14f, 1},
                      .rounding = 6,
                      .padding = {10, 6}};
    skin.scrollView = {.alignment = TextAnchor::UpperLeft};
    skin.verticalScrollbar = {.fill = {0, 0, 0, 0.35f}, .fixedWidth = 18};
    skin.verticalScrollbarThumb = {.fill = {0.75f, 0.75f, 0.80f, 0.70f},
                                   .hoverFill = {0.85f, 0.85f, 0.90f, 0.85f},
                                   .pressedFill = {0.95f, 0.95f, 1, 1},
                                   .fixedWidth = 18};
    return skin;
}

bool ImmediateGui::Button(const Rect& rect, std::string_view text, const ControlStyle& style) {
    RequirePass();
    return AtRectangle([&] { return DrawButton(ToScreen(rect), text, style); });
}

// Takes no number and leaves the layout cursor alone, so labels can come and go without disturbing
// the ids of other controls.
void ImmediateGui::Label(const Rect& rect, std::string_view text, const ControlStyle& style) {
    RequirePass();
    const ImRect box = ToScreen(rect);
    DrawBackground(box, style, false, false);
    DrawText(box, text, style, false);
}

void ImmediateGui::Box(const Rect& rect, std::string_view text, const ControlStyle& style) {
    RequirePass();
    const ImRect box = ToScreen(rect);
    DrawBackground(box, style, false, false);
    DrawText(box, text, style, true);
}

bool ImmediateGui::TextField(const Rect& rect, std::string& text, const ControlStyle& style) {
    return DrawTextField(rect, text, style, ImGuiInputTextFlags_None);
}

bool ImmediateGui::SubmitField(const Rect& rect, std::string& text, const ControlStyle& style) {
    return DrawTextField(rect, text, style, ImGuiInputTextFlags_EnterReturnsTrue);
}

bool ImmediateGui::LayoutButton(std::string_view text, const LayoutOptions& options) {
    return LayoutButton(text, CurrentSkin().button, options);
}

bool ImmediateGui::LayoutButton(std::string_view text, const ControlStyle& style,
                                const LayoutOptions& options) {
    RequirePass();
    // LayOut reserves the room even if the button turns out to be invisible, which keeps the
    // content height of a scroll view steady.
    return DrawButton(LayOut(text, style, options), text, style);
}

void ImmediateGui::LayoutLabel(std::string_view text, const ControlStyle& style,
                               const LayoutOptions& options) {
    RequirePass();
    const ImRect box = LayOut(text, style, options);
    DrawBackground(box, style, false, false);
    DrawText(box, text, style, false);
}

void ImmediateGui::LayoutBox(std::string_view text, const ControlStyle& style, const LayoutOptions& options) {
    RequirePass();
    const ImRect box = LayOut(text, style, options);
    DrawBackground(box, style, false, false);
    DrawText(box, text, style, true);
}

void ImmediateGui::BeginArea(const Rect& rect) {
    RequirePass();
    ImGuiWindow& parent = *ImGui::GetCurrentWindow();
    // Saved before the cursor is moved to the rectangle, so that EndArea can put the parent back
    // as it was. The rectangle and the id must also be worked out while the parent is still
    // current.
    const LayoutPlace before = LayoutPlace::Of(parent);
    const ImRect box = ToScreen(rect);
    const ImGuiID id = NextId();
    ImGui::SetCursorScreenPos(box.Min);
    // EndChild is due whatever BeginChild returns, so the result is not looked at. ImGui reads a
    // width or height of 0 as the space remaining in the parent.
    ImGui::BeginChild(id, box.GetSize(), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoSavedSettings);
    GetState().containers.push_back({.isScrollView = false, .parentPlace = before});
}

void ImmediateGui::EndArea() {
    RequirePass();
    EndContainer(false);
}

Vec2 ImmediateGui::BeginScrollView(Vec2 position, Vec2 size) {
    return BeginScrollView(position, size, CurrentSkin().scrollView);
}

Vec2 ImmediateGui::BeginScrollView(Vec2 position, Vec2 size, const ControlStyle& view) {
    RequirePass();
    State& state = GetState();
    const ImGuiID id = NextId();
    // The caller hands back what it was given unless it moved the view itself; only then does its position
    // override this pass's wheel and scrollbar.
    const auto known = state.scrollPositions.find(id);
    // The exact comparison works because an unchanged position is the very value stored. After an
    // answer of (0, 120), passing (0, 120) lets the wheel act, while passing (0, 0) jumps to the
    // top.
    if (known == state.scrollPositions.end() || known->second.x != position.x ||
        known->second.y != position.y)
        ImGui::SetNextWindowScroll({position.x, position.y});

    const ImVec2 corner = ImGui::GetCurrentWindow()->DC.CursorPos;
    // Drawn into the parent at the spot the child is about to take, so it lies behind the content
    // and does not scroll with it.
    DrawBackground({corner, corner + ImVec2(size.x, size.y)}, view, false, false);

    const Skin& skin = state.skin;
    // The track and the thumb share one width, the larger of the two. If both are 0, ImGui's
    // current scrollbar size stays.
    const float barWidth =
        std::max(skin.verticalScrollbar.fixedWidth, skin.verticalScrollbarThumb.fixedWidth);
    const Color tint = state.color * state.backgroundColor;
    if (barWidth > 0)
        ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, barWidth);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {view.padding.x, view.padding.y});
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, Unpacked(skin.verticalScrollbar.fill * tint));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, Unpacked(skin.verticalScrollbarThumb.fill * tint));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered,
                          Unpacked(skin.verticalScrollbarThumb.hoverFill * tint));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive,
                          Unpacked(skin.verticalScrollbarThumb.pressedFill * tint));
    // Without AlwaysUseWindowPadding, ImGui ignores the padding of a child that has no border.
    ImGui::BeginChild(id, {size.x, size.y}, false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                          ImGuiWindowFlags_AlwaysUseWindowPadding);
    // BeginChild has already used these styles, so they are popped at once and do not reach the
    // controls inside or nested views.
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(barWidth > 0 ? 2 : 1);
    state.containers.push_back({.isScrollView = true});

    // A new view does not know its content yet, and would stop at its top: it takes the position next time.
    if (known == state.scrollPositions.end() && ImGui::GetCurrentWindow()->Appearing)
        return position;
    const ImVec2 scroll = ImGui::GetCurrentWindow()->Scroll;
    // Skipped by the early return above, so a new view still counts as unknown in its next pass
    // and has its position applied again, now that the content size is known.
    state.scrollPositions[id] = scroll;
    return {scroll.x, scroll.y};
}

void ImmediateGui::EndScrollView() {
    RequirePass();
    EndContainer(true);
}

// Measures a copy of the style with wrapping off, so the width passed is unused. Padding is not
// included, and line breaks in the text still add lines.
Vec2 ImmediateGui::MeasureText(std::string_view text, const ControlStyle& style) {
    ControlStyle line = style;
    line.wordWrap = false;
    const ImVec2 size = TextSize(text, line, 0);
    return {size.x, size.y};
}

// A reference to the shared skin: a change shows in every later control that takes its style from
// it, in other handlers too.
Skin& ImmediateGui::CurrentSkin() {
    return GetState().skin;
}

Color ImmediateGui::GetColor() {
    return GetState().color;
}

// Nothing resets the tint between handlers or frames, so a handler that wants it for itself has to
// put the old colour back.
void ImmediateGui::SetColor(Color color) {
    GetState().color = color;
}

Color ImmediateGui::GetBackgroundColor() {
    return GetState().backgroundColor;
}

// Multiplied with the GUI colour for backgrounds, while text takes the GUI colour alone. With both
// at alpha 0.5, a background keeps a quarter of its own alpha.
void ImmediateGui::SetBackgroundColor(Color color) {
    GetState().backgroundColor = color;
}

// Must run inside an ImGui frame. The pushed index gives each handler its own ids, so two handlers
// that draw the same sequence do not collide.
void GuiBridge::BeginHandler() {
    State& state = GetState();
    // True for the first handler of a frame, which restarts the index so that handlers get the
    // same numbers in every frame as long as their order holds.
    if (std::exchange(state.handlerFrame, ImGui::GetFrameCount()) != ImGui::GetFrameCount())
        state.handlerIndex = 0;
    ImGui::PushID(state.handlerIndex++);
    // Drops whatever was on the stack and starts the screen's numbering at 0.
    state.containers.assign(1, Container{});
}

void GuiBridge::EndHandler() {
    State& state = GetState();
    // Passing each container's own kind always satisfies the pairing check. Children must close
    // before PopID, which acts on the current window and has to find the one that BeginHandler
    // pushed to.
    while (state.containers.size() > 1)
        EndContainer(state.containers.back().isScrollView);
    ImGui::PopID();
}

} // namespace Engine
