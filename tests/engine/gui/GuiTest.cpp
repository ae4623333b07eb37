/*
 * Drives the immediate GUI as a program would: handlers registered for the drawing event issue
 * controls, SDL events are delivered to the window, and Step or DrawFrame runs the frames in which
 * both meet. Results are read from pixels, counters and strings that the handlers capture by
 * reference. Input delivered before a Step belongs to the same frame, so the number and place of
 * the Steps are part of what is tested.
 */
#include "base/Error.h"
#include "base/io/File.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Window.h"
#include "engine/gui/GuiLayer.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Module.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

#include <SDL_events.h>

#include <cstdlib>

using namespace Engine;

namespace {

constexpr int Width = 320, Height = 180;
constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1};

class GuiTest : public Testing::GraphicsTest {
protected:
    GuiTest() {
        RegisterInputModule();
        // Fixes the screen size that the pixel lookups and the finger coordinates are based on.
        Application::Facts().screenWidth = Width;
        Application::Facts().screenHeight = Height;
    }

    // The drawing event outlives the fixture, while the handlers refer to locals of the test body.
    // Left registered, they would run in a later test with dangling references.
    ~GuiTest() override {
        for (const Base::EventToken token : m_Tokens)
            GuiLayer::Drawing().Remove(token);
    }

    void Draw(std::function<void()> handler) {
        m_Tokens.push_back(GuiLayer::Drawing().Add(std::move(handler)));
    }

    // Counts y from the top, so tests can use the same coordinates for pixels as for controls.
    static Color At(const std::vector<Color>& pixels, int x, int y) {
        return Testing::PixelFromTop(pixels, Width, Height, x, y);
    }
    static void Keep(const std::vector<Color>& pixels, const std::string& name) {
        Testing::KeepPicture(pixels, Width, Height, name);
    }

    static void Mouse(int x, int y) {
        Window::Deliver({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y}});
    }
    static void MouseButton(Uint32 type, int x, int y) {
        Window::Deliver({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = x, .y = y}});
    }
    static void Finger(Uint32 type, float x, float y) {
        // SDL gives finger positions as fractions of the window: (30, 60) becomes 0.09375 and
        // 0.333. Down and up carry the same finger id, so that they belong to one touch.
        Window::Deliver({.tfinger = {.type = type, .fingerId = 7, .x = x / Width, .y = y / Height}});
    }
    static void Key(SDL_Keycode key) {
        Window::Deliver({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key}}});
        Window::Deliver({.key = {.type = SDL_KEYUP, .keysym = {.sym = key}}});
    }
    static void Type(const char* text) {
        SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
        // SDL's event holds the text in a small fixed array. snprintf cuts longer text to fit and
        // keeps the terminating zero.
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
        Window::Deliver(event);
    }

    std::vector<Base::EventToken> m_Tokens;
};

TEST_F(GuiTest, DrawsFilledBoxesTexturesAndChineseText) {
    const auto green = Create<Texture>(2, 2);
    green->SetPixels(std::vector<Color>(4, Green));
    ControlStyle filled{.fill = Red};
    ControlStyle text{.fontSize = 24, .textColor = Colors::White, .alignment = TextAnchor::UpperLeft};
    Draw([&] {
        // A black ground makes the later results predictable: the red box drawn at half alpha over
        // it must read 0.5.
        ImmediateGui::Box({0, 0, Width, Height}, "", {.fill = Colors::Black});
        ImmediateGui::Box({10, 10, 100, 40}, "", filled);
        ImmediateGui::Box({200, 10, 50, 50}, "", {.background = green});
        ImmediateGui::Label({10, 80, 200, 40}, "中文字体", text);
        ImmediateGui::SetColor({1, 1, 1, 0.5f}); // Tints, until put back.
        ImmediateGui::Box({10, 140, 40, 30}, "", filled);
        ImmediateGui::SetColor(Colors::White);
    });

    const std::vector<Color> pixels = DrawFrame();
    Keep(pixels, "gui-basics");
    EXPECT_TRUE(GuiLayer::HasChineseFont());
    EXPECT_EQ(At(pixels, 60, 30), Red);
    EXPECT_EQ(At(pixels, 225, 35), Green);
    EXPECT_NEAR(At(pixels, 25, 155).r, 0.5, 0.01);

    // Each of the four glyphs leaves white strokes in its own cell, and nothing strays outside the label.
    for (int glyph = 0; glyph < 4; ++glyph) {
        int lit = 0;
        // The font size is 24 and Chinese glyphs are as wide as they are high, so glyph 1 is
        // looked for in x from 34 to 57.
        for (int y = 80; y < 108; ++y)
            for (int x = 10 + glyph * 24; x < 34 + glyph * 24; ++x)
                lit += At(pixels, x, y).g > 0.9f;
        EXPECT_GT(lit, 30) << "glyph " << glyph;
    }
    // Row 125 lies just below the label, which ends at y = 120.
    for (int x = 0; x < Width; ++x)
        EXPECT_LT(At(pixels, x, 125).g, 0.1f);
}

TEST_F(GuiTest, RealPointerEventsPressButtonsOnceAndScrollViews) {
    int presses = 0;
    Vec2 scroll, wanted(0, -1);
    Draw([&] {
        presses += ImmediateGui::Button({20, 20, 100, 50}, "%s ##x", ImmediateGui::CurrentSkin().button);
        ImmediateGui::BeginArea({150, 20, 150, 100});
        // A negative wanted.y leaves the view in charge: the position it returned last is handed
        // back to it. Otherwise the caller's position is imposed in each frame.
        scroll = ImmediateGui::BeginScrollView(wanted.y >= 0 ? wanted : scroll, {150, 100});
        for (int i = 0; i < 10; ++i)
            ImmediateGui::LayoutButton("same", {.minHeight = 40});
        ImmediateGui::EndScrollView();
        ImmediateGui::EndArea();
    });
    // Lets the handler lay out its controls once before any pointer event arrives.
    Step();

    // A click, and a tap, each press once; a press dragged off the button presses nothing.
    Mouse(60, 40);
    // Down and up arrive within one frame, and the click must still not be lost.
    MouseButton(SDL_MOUSEBUTTONDOWN, 60, 40);
    MouseButton(SDL_MOUSEBUTTONUP, 60, 40);
    Step(3);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(GuiLayer::IsPointerOverGui());
    Finger(SDL_FINGERDOWN, 30, 60);
    Step();
    Finger(SDL_FINGERUP, 30, 60);
    Step(2);
    EXPECT_EQ(presses, 2);
    MouseButton(SDL_MOUSEBUTTONDOWN, 60, 40);
    // The button sees the press in a frame of its own before the pointer leaves, so this is a drag
    // and not a click elsewhere.
    Step();
    Mouse(60, 150);
    MouseButton(SDL_MOUSEBUTTONUP, 60, 150);
    Step(2);
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(GuiLayer::IsPointerOverGui());

    // The wheel scrolls the view under the pointer; a position that the caller sets wins, within the content.
    Mouse(200, 60);
    // A wheel step of -1 moves towards the end of the content, so the offset grows.
    Window::Deliver({.wheel = {.type = SDL_MOUSEWHEEL, .y = -1}});
    Step(2);
    EXPECT_EQ(scroll.x, 0);
    EXPECT_GT(scroll.y, 0);
    wanted = {0, 120};
    Step();
    EXPECT_EQ(scroll, Vec2(0, 120));
    wanted = {0, 100000};
    Step();
    // The furthest offset is the content's height less the view's: ten buttons of 40 and nine gaps
    // of 6 make 454, and 454 - 100 = 354.
    EXPECT_EQ(scroll.y, 10 * 40 + 9 * 6 - 100);
}

TEST_F(GuiTest, TypedTextAndEditingKeysChangeTheFieldThatHasTheKeyboard) {
    std::string first = "ab", second = "keep";
    int changes = 0;
    Draw([&] {
        const ControlStyle& style = ImmediateGui::CurrentSkin().textField;
        changes += ImmediateGui::TextField({10, 10, 200, 40}, first, style);
        changes += ImmediateGui::TextField({10, 60, 200, 40}, second, style);
    });
    Step();
    // The click lies inside the first field and gives it the keyboard; the second must stay
    // untouched throughout.
    MouseButton(SDL_MOUSEBUTTONDOWN, 50, 30);
    MouseButton(SDL_MOUSEBUTTONUP, 50, 30);
    Step(2);

    Key(SDLK_END);
    // The text goes from "ab" to "abc中文". Two backspaces remove one whole character each, not one
    // byte, leaving "abc"; Left puts the caret before the c, and X makes "abXc".
    Type("c中文");
    Step();
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE); // Keys pressed together in a frame all count, in order.
    Key(SDLK_LEFT);
    Step(4);
    Type("X");
    Step();
    EXPECT_EQ(first, "abXc");
    EXPECT_EQ(second, "keep");
    EXPECT_GT(changes, 0);
}

TEST_F(GuiTest, AHandlerThatFailsIsLoggedAndTheOthersStillDraw) {
    Place<Camera>();
    // Controls may be issued only while the GUI is being drawn; a call from the test body throws.
    EXPECT_THROW(ImmediateGui::Label({0, 0, 10, 10}, "outside", {}), Base::InvalidOperationError);
    Draw([] {
        ImmediateGui::BeginArea({0, 0, 100, 100});
        // The exception leaves both the area and the scroll view open. They must be closed before
        // the next handler runs, or its EndArea would find this area and raise no error.
        ImmediateGui::BeginScrollView({}, {100, 100});
        throw Base::InvalidDataError("broken tool");
    });
    Draw([] {
        ImmediateGui::EndArea(); // There is no open area of its own.
    });
    Draw([] { ImmediateGui::Box({200, 100, 50, 50}, "", {.fill = Red}); });

    const std::vector<Color> pixels = DrawFrame();
    EXPECT_EQ(At(pixels, 225, 125), Red);
    const auto errors = TakeErrors();
    // One error for each failing handler, in the order in which the handlers were added.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_THAT(errors[0], testing::HasSubstr("broken tool"));
    EXPECT_THAT(errors[1], testing::HasSubstr("no area"));
}

} // namespace
