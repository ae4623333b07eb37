/*
 * Runs Dear ImGui as one pass of the frame loop and draws its output through the engine's overlay.
 * Asking for the Drawing event hooks the pass in; the layer with its context and fonts is made
 * when first needed. A pass feeds input, opens an invisible window over the whole screen, runs the
 * handlers inside it, notes whether the pointer is over the GUI, and turns ImGui's draw lists into
 * overlay draws. Textures travel through ImGui as numbers that hold for one pass only.
 */
#include "engine/gui/GuiLayer.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/File.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/graphics/Overlay.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GuiBridge.h"
#include "engine/input/Controls.h"
#include "engine/input/Module.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <filesystem>

// Draw hands ImGui's vertices and indices to the overlay without converting them, so both layouts
// must match byte for byte.
static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t));
static_assert(sizeof(ImDrawVert) == sizeof(Engine::OverlayVertex));
static_assert(offsetof(ImDrawVert, pos) == offsetof(Engine::OverlayVertex, position));
static_assert(offsetof(ImDrawVert, uv) == offsetof(Engine::OverlayVertex, uv));
static_assert(offsetof(ImDrawVert, col) == offsetof(Engine::OverlayVertex, color));

namespace Engine {
namespace {

/// Where Debian and its relatives put the font with Chinese glyphs.
constexpr const char* ChineseFontPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
};

struct FontSize {
    float pixels;
    bool bold;
};
// The first entry becomes ImGui's default font, so its place matters. The others can stand in any
// order.
constexpr FontSize FontSizes[] = {{16, false}, {20, true}, {23, false}, {24, false}};

// Counts on Tab being the last edit key. Escape is no edit key and takes the slot right after them
// in KeysDown.
constexpr std::size_t EditKeyCount = static_cast<std::size_t>(EditKey::Tab) + 1;
constexpr int EscapeKeyIndex = EditKeyCount;

/// Thickens every glyph of a font by one texel to the right. The atlas leaves a free column of padding after
/// each glyph, which the thicker glyph takes.
void Embolden(ImFontAtlas& atlas, ImFont& font) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    for (ImFontGlyph& glyph : font.Glyphs) {
        if (!glyph.Visible)
            continue;
        const int left = static_cast<int>(std::lround(glyph.U0 * static_cast<float>(width)));
        const int right = static_cast<int>(std::lround(glyph.U1 * static_cast<float>(width)));
        const int top = static_cast<int>(std::lround(glyph.V0 * static_cast<float>(height)));
        const int bottom = static_cast<int>(std::lround(glyph.V1 * static_cast<float>(height)));
        // The column at the right edge is the free one. A glyph that ends at the atlas's border
        // has none, and writing there would hit the next row.
        if (right >= width)
            continue;
        for (int y = top; y < bottom; ++y) {
            unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
            // Goes from right to left so that each texel sees its neighbour's old value. Texels
            // 200, 50 and a free 0 become 200, 200, 50; the other way round, the 200 would spread
            // over the whole row.
            for (int x = right; x > left; --x)
                row[x] = std::max(row[x], row[x - 1]);
        }
        // The quad and its texture area both grow by one texel, so the glyph is not stretched. The
        // wider advance keeps the next letter from touching it.
        glyph.X1 += 1;
        glyph.U1 = static_cast<float>(right + 1) / static_cast<float>(width);
        glyph.AdvanceX += 1;
    }
    // The font keeps a copy of the advances for measuring text, which has to be made again after
    // the change.
    font.BuildLookupTable();
}

class Layer {
public:
    Layer() {
        if (!Application::IsMainThread())
            throw Base::InvalidOperationError("The GUI belongs to the main thread.");
        RegisterInputModule();
        IMGUI_CHECKVERSION();
        m_Context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Null names keep ImGui from writing its settings and log files.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.BackendRendererName = "engine overlay";
        // KeysDown is indexed by the engine's own key numbers, and this table tells ImGui which of
        // them means what.
        for (std::size_t key = 0; key < EditKeyCount; ++key)
            io.KeyMap[KeyOf(static_cast<EditKey>(key))] = static_cast<int>(key);
        io.KeyMap[ImGuiKey_Escape] = EscapeKeyIndex;
        SetUpStyle(ImGui::GetStyle());
        BuildFonts(io);
    }

    bool IsDrawing() const { return m_IsDrawing; }
    bool IsPointerOverGui() const { return m_IsPointerOverGui; }
    bool HasChineseFont() const { return m_HasChineseFont; }

    ImFont* FontFor(int size, bool bold) const {
        const ImFontSizeEntry* best = nullptr;
        for (const ImFontSizeEntry& entry : m_Fonts) {
            // The weight counts before the size. For a regular 22 the distances are 6, 1 and 2, so
            // 23 wins; a bold request of any size gets the bold 20.
            const auto better = [&](const ImFontSizeEntry& a, const ImFontSizeEntry& b) {
                if ((a.bold == bold) != (b.bold == bold))
                    return a.bold == bold;
                return std::abs(a.pixels - static_cast<float>(size)) <
                       std::abs(b.pixels - static_cast<float>(size));
            };
            if (!best || better(entry, *best))
                best = &entry;
        }
        return best->font;
    }

    void* TextureIdOf(const Handle<Texture>& texture) {
        if (!m_IsDrawing)
            throw Base::InvalidOperationError("The GUI draws only during its pass.");
        if (!texture)
            return nullptr;
        // Keeps the texture alive until the pass has been drawn. The number is its position
        // counted from 1, so the third call returns 3 for the entry at index 2. That leaves 0, a
        // null pointer, for no texture.
        m_PassTextures.push_back(texture);
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_PassTextures.size()));
    }

private:
    struct ImFontSizeEntry {
        float pixels;
        bool bold;
        ImFont* font;
    };

    static ImGuiKey KeyOf(EditKey key) {
        switch (key) {
        case EditKey::Backspace: return ImGuiKey_Backspace;
        case EditKey::Delete: return ImGuiKey_Delete;
        case EditKey::Left: return ImGuiKey_LeftArrow;
        case EditKey::Right: return ImGuiKey_RightArrow;
        case EditKey::Up: return ImGuiKey_UpArrow;
        case EditKey::Down: return ImGuiKey_DownArrow;
        case EditKey::Home: return ImGuiKey_Home;
        case EditKey::End: return ImGuiKey_End;
        case EditKey::Enter: return ImGuiKey_Enter;
        case EditKey::Tab: return ImGuiKey_Tab;
        }
        return ImGuiKey_Tab;
    }

    static void SetUpStyle(ImGuiStyle& style) {
        ImGui::StyleColorsDark(&style);
        style.WindowPadding = {0, 0};
        style.WindowBorderSize = 0;
        style.ChildBorderSize = 0;
        style.WindowRounding = 0;
        style.ChildRounding = 0;
        style.FrameRounding = 6;
        style.ItemSpacing = {0, 6};
        style.ScrollbarSize = 18;
        style.ScrollbarRounding = 6;
        style.TouchExtraPadding = {4, 4};
    }

    void BuildFonts(ImGuiIO& io) {
        ImFontAtlas& atlas = *io.Fonts;
        atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        // Embolden needs this free column beside each glyph.
        atlas.TexGlyphPadding = 1;
        for (const char* path : ChineseFontPaths)
            if (std::error_code error; std::filesystem::is_regular_file(path, error)) {
                // A file that cannot be read is logged, and the next path gets its turn. An empty
                // file is passed over as well.
                try {
                    m_FontFile = Base::ReadAllBytes(path);
                } catch (const std::exception&) {
                    Log::Exception();
                }
                if (!m_FontFile.empty())
                    break;
            }
        m_HasChineseFont = !m_FontFile.empty();

        for (const FontSize& size : FontSizes) {
            ImFontConfig config;
            config.SizePixels = size.pixels;
            // The bytes belong to m_FontFile and serve all the sizes. An atlas that owned them
            // would free them itself, once for each font.
            config.FontDataOwnedByAtlas = false;
            ImFont* font = nullptr;
            if (m_HasChineseFont)
                font = atlas.AddFontFromMemoryTTF(m_FontFile.data(), static_cast<int>(m_FontFile.size()),
                                                  size.pixels, &config,
                                                  atlas.GetGlyphRangesChineseSimplifiedCommon());
            else
                font = atlas.AddFontDefault(&config);
            m_Fonts.push_back({size.pixels, size.bold, font});
        }
        if (!atlas.Build())
            throw Base::InvalidDataError("The GUI's fonts cannot be built.");
        // This must happen between Build, which places the glyphs, and the call for RGBA pixels,
        // which are made from the alpha pixels once and would miss later changes.
        for (const ImFontSizeEntry& entry : m_Fonts)
            if (entry.bold)
                Embolden(atlas, *entry.font);

        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
        m_Atlas = Create<Texture>(width, height);
        m_Atlas->SetName("GUI fonts");
        m_Atlas->sampling = {TextureFilter::Bilinear, TextureWrap::Clamp};
        m_Atlas->SetTexels({pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4});
        // Frees the atlas's pixels, so it has to follow the upload.
        atlas.ClearTexData();
        atlas.SetTexID(AtlasId);
        io.FontDefault = m_Fonts.front().font;
    }

    void FeedInput(ImGuiIO& io) {
        const Vec2 screen(Screen::Size());
        io.DisplaySize = {screen.x, screen.y};
        // ImGui demands a time step above zero, which a frame may not have.
        io.DeltaTime = std::max(Clock::UnscaledDeltaTime(), 1e-4f);

        const auto touches = Controls::Touches();
        if (!touches.empty()) {
            const DeviceTouch& touch = touches.front();
            // Controls measures y from the bottom and ImGui from the top.
            io.MousePos = {touch.position.x, screen.y - touch.position.y};
            // The first finger plays the left button. On the pass in which it lifts, the position
            // is still given with the button up, so that the release reaches the item under it.
            io.MouseDown[0] = touch.phase != FingerPhase::Ended && touch.phase != FingerPhase::Canceled;
            io.MouseDown[1] = io.MouseDown[2] = false;
            m_WasTouched = true;
        } else if (m_WasTouched && !Controls::IsHeld(Button::LeftMouse)) {
            // A finger that left hovers over nothing.
            io.MousePos = {-FLT_MAX, -FLT_MAX};
            io.MouseDown[0] = false;
            // Stays in this state while the mouse rests where it was on the last pass, so a cursor
            // left lying somewhere does not start to hover. Once it moves, the next pass takes the
            // mouse branch; pressing the left button leads there at once.
            m_WasTouched = Controls::MousePosition() == m_LastMouse;
        } else {
            const Vec2 mouse = Controls::MousePosition();
            io.MousePos = {mouse.x, screen.y - 1 - mouse.y};
            io.MouseDown[0] = Controls::IsHeld(Button::LeftMouse);
            io.MouseDown[1] = Controls::IsHeld(Button::RightMouse);
            io.MouseDown[2] = Controls::IsHeld(Button::MiddleMouse);
            m_WasTouched = false;
        }
        m_LastMouse = Controls::MousePosition();
        io.MouseWheel = Controls::Wheel().y;
        io.MouseWheelH = Controls::Wheel().x;

        // A text field acts on one key a pass, and sees a key's next press only after it was up.
        for (bool& down : io.KeysDown)
            down = false;
        for (const EditKey key : Controls::EditKeys())
            m_WaitingKeys.push_back(key);
        // A key equal to the one pressed on the last pass waits for one pass with no key down.
        // Left, Left, Enter thus come out as Left, nothing, Left, Enter, over four passes.
        const std::optional<EditKey> before = std::exchange(m_KeyDownBefore, std::nullopt);
        if (!m_WaitingKeys.empty() && m_WaitingKeys.front() != before) {
            m_KeyDownBefore = m_WaitingKeys.front();
            io.KeysDown[static_cast<std::size_t>(*m_KeyDownBefore)] = true;
            m_WaitingKeys.pop_front();
        }
        io.KeysDown[EscapeKeyIndex] = Controls::IsHeld(Button::Escape);
        if (!Controls::TypedText().empty())
            io.AddInputCharactersUTF8(Controls::TypedText().c_str());
    }

public:
    /// A pass without listeners.
    void Rest() {
        // Otherwise the last answer would stand although no GUI is shown any more, and old keys
        // would reach a text field that appears later.
        m_IsPointerOverGui = false;
        m_WaitingKeys.clear();
    }

    void RunPass(const Base::Event<>& drawing) {
        ImGui::SetCurrentContext(m_Context);
        ImGuiIO& io = ImGui::GetIO();
        // NewFrame evaluates the input, so it has to be complete by then.
        FeedInput(io);
        ImGui::NewFrame();

        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##screen", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                         ImGuiWindowFlags_NoScrollWithMouse);
        // Remembered because this window lies under the pointer everywhere. Hovering over it alone
        // does not count as being over the GUI.
        ImGuiWindow* const screen = ImGui::GetCurrentWindow();
        m_IsDrawing = true;
        drawing.ForEach([](const auto& handler) {
            GuiBridge::BeginHandler();
            RunGuarded(handler);
            GuiBridge::EndHandler();
        });
        m_IsDrawing = false;

        const ImGuiContext& context = *m_Context;
        // An active item counts even when the pointer has left it, as when a slider is dragged
        // past its end. Any hovered window other than the one over the screen counts too, even
        // between its items.
        m_IsPointerOverGui = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive() ||
                             (context.HoveredWindow && context.HoveredWindow != screen);
        ImGui::End();
        ImGui::Render();
        Draw(*ImGui::GetDrawData());
        // Only after drawing, since the draw commands refer to these textures by number.
        m_PassTextures.clear();
    }

private:
    void Draw(const ImDrawData& data) {
        for (int list = 0; list < data.CmdListsCount; ++list) {
            const ImDrawList& commands = *data.CmdLists[list];
            // Indices count from the start of the list's vertices, so every command gets all of
            // them. ImGui shifts that start by a vertex offset only for backends that announce
            // support, which this one does not.
            const std::span vertices(reinterpret_cast<const OverlayVertex*>(commands.VtxBuffer.Data),
                                     static_cast<std::size_t>(commands.VtxBuffer.Size));
            for (const ImDrawCmd& command : commands.CmdBuffer) {
                if (command.UserCallback || command.ElemCount == 0)
                    continue;
                const ImVec4& clip = command.ClipRect;
                if (clip.z <= clip.x || clip.w <= clip.y)
                    continue;
                const std::span indices(commands.IdxBuffer.Data + command.IdxOffset, command.ElemCount);
                // ImGui gives the clip as two corners and Rect takes a size: (10, 20, 110, 70)
                // becomes 100 by 50 at (10, 20).
                DrawOverlay({vertices,
                             indices,
                             TextureOf(command.TextureId),
                             Rect{clip.x, clip.y, clip.z - clip.x, clip.w - clip.y},
                             {}});
            }
        }
    }

    Handle<Texture> TextureOf(ImTextureID id) const {
        if (id == AtlasId)
            return m_Atlas;
        const auto index = reinterpret_cast<std::uintptr_t>(id);
        // Zero and numbers beyond this pass's textures give an empty handle.
        return index >= 1 && index <= m_PassTextures.size() ? m_PassTextures[index - 1] : Handle<Texture>();
    }

    // Pass textures are numbered from 1; the atlas lies beyond every number they can reach.
    inline static ImTextureID const AtlasId = reinterpret_cast<ImTextureID>(~std::uintptr_t());

    ImGuiContext* m_Context = nullptr;
    // The atlas reads the font from these bytes without owning them, so they must stay in place
    // while it is built.
    Base::Bytes m_FontFile;
    std::vector<ImFontSizeEntry> m_Fonts;
    Handle<Texture> m_Atlas;
    std::vector<Handle<Texture>> m_PassTextures;
    // Edit keys not yet shown to ImGui, oldest first. Several may arrive in one frame, but one at
    // most leaves in each pass.
    std::deque<EditKey> m_WaitingKeys;
    std::optional<EditKey> m_KeyDownBefore;
    Vec2 m_LastMouse;
    bool m_WasTouched = false;
    bool m_HasChineseFont = false;
    bool m_IsDrawing = false;
    bool m_IsPointerOverGui = false;
};

/// Made by the first pass that has listeners, since the fonts take a while.
std::optional<Layer>& TheLayer() {
    static Base::Immortal<std::optional<Layer>> layer;
    return *layer;
}

// Makes the layer when there is none, whereas TheLayer only looks. If the constructor throws, the
// slot stays empty and the next call tries again.
Layer& GetLayer() {
    if (!TheLayer())
        TheLayer().emplace();
    return *TheLayer();
}

Base::Event<>& DrawingEvent() {
    static Base::Immortal<Base::Event<>> drawing;
    return *drawing;
}

void RunPass() {
    if (!DrawingEvent().IsEmpty())
        GetLayer().RunPass(DrawingEvent());
    else if (TheLayer())
        TheLayer()->Rest();
}

} // namespace

Base::Event<>& GuiLayer::Drawing() {
    // A static's initialiser runs once, so the pass is hooked in a single time however often the
    // event is asked for.
    static const bool isHooked = [] {
        FrameLoop::On(FramePhase::Gui).Add(RunPass);
        return true;
    }();
    (void)isHooked;
    return DrawingEvent();
}

bool GuiLayer::IsDrawing() {
    // Answers false while there is no layer, without building the fonts just to find out.
    return TheLayer() && TheLayer()->IsDrawing();
}

bool GuiLayer::IsPointerOverGui() {
    return TheLayer() && TheLayer()->IsPointerOverGui();
}

bool GuiLayer::HasChineseFont() {
    // Makes the layer if need be, since the answer is known only after the search for the font
    // file.
    return GetLayer().HasChineseFont();
}

ImFont* GuiBridge::FontFor(int size, bool bold) {
    return GetLayer().FontFor(size, bold);
}

void* GuiBridge::TextureIdOf(const Handle<Texture>& texture) {
    return GetLayer().TextureIdOf(texture);
}

} // namespace Engine
