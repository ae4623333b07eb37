#include "engine/graphics/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectangleTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "qor/input/InputMgr.h"
#include "qor/input/InputSimulator.h"
#include "qor/input/Module.h"
#include "qor/input/QorUIMaskLayer.h"
#include "qor/input/TouchManager.h"
#include "support/EngineTest.h"

#include <SDL_events.h>
#include <fmt/format.h>

using namespace Engine;
using namespace QorInput;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class InputTest : public Testing::EngineTest {
protected:
    InputTest() {
        RegisterModule();
        Application::Facts().screenWidth = 1024;
        Application::Facts().screenHeight = 512;
    }

    static void InitAsPc() {
        Application::Facts().systemFeatures = {"org.chromium.arc"};
        InputMgr::Init();
    }

    /// Runs a frame and gives each touch as "finger state x,y".
    static std::vector<std::string> Frame() {
        Step();
        InputMgr::Update();
        std::vector<std::string> lines;
        for (int i = 0; i < TouchManager::touchCount(); ++i) {
            const auto touch = TouchManager::GetTouch(i);
            const std::array states{"Touch", "Touching", "Release"};
            lines.push_back(fmt::format("{} {} {},{}", touch->fingerId(),
                                        states.at(std::size_t(touch->state())), touch->position().x,
                                        touch->position().y));
        }
        return lines;
    }

    static void Mouse(Uint32 type, Uint8 button, int x = 10, int y = 491) {
        Window::Deliver({.button = {.type = type, .button = button, .x = x, .y = y}});
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        Window::Deliver({.tfinger = {.type = type, .fingerId = id, .x = x, .y = y}});
    }
    static void Escape(Uint32 type, Uint8 repeat = 0) {
        Window::Deliver({.key = {.type = type, .repeat = repeat, .keysym = {.sym = SDLK_ESCAPE}}});
    }

    template <class T>
    static Handle<T> Add(const Handle<SceneObject>& parent = nullptr) {
        const auto object = SceneObject::Create();
        object->SetParent(parent);
        return object->AddComponent<T>();
    }

    /// Clicks, and tells whether that was on the UI and whether the world may use it.
    static std::string Click(Vec2 position) {
        Controls::ReportMousePosition(position);
        Controls::ReportButton(Button::LeftMouse, true);
        Controls::ReportButton(Button::LeftMouse, false);
        Frame();
        const auto touch = TouchManager::GetTouch(0);
        std::vector<std::shared_ptr<ITouch>> usable;
        TouchManager::DebugGetTouches4Map(usable);
        const std::string flags = fmt::format(
            "{}{}{}{}", touch->debugUIObj() ? "ui" : "world", touch->blockUIClick() ? " click" : "",
            touch->blockUIDrag() ? " drag" : "", usable.empty() ? " hidden" : "");
        Frame();
        return flags;
    }
};

TEST_F(InputTest, ADragBecomesATouchWithAHistory) {
    InitAsPc();
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_THAT(Frame(), ElementsAre("0 Touch 10,20"));

    Window::Deliver({.motion = {.type = SDL_MOUSEMOTION, .x = 13, .y = 487}});
    EXPECT_THAT(Frame(), ElementsAre("0 Touching 13,24"));
    const auto touch = TouchManager::GetTouch(0);
    EXPECT_EQ(touch->touchPosition(), Vec2(10, 20));
    EXPECT_EQ(touch->history().GetDelta({}), Vec2(3, 4));
    EXPECT_EQ(touch->history().GetDelta({0, 5}), Vec2(0, 4));

    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 13, 487);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 13, 487);
    EXPECT_THAT(Frame(), ElementsAre("0 Release 13,24", "1 Touch 13,24"));
    EXPECT_THAT(Frame(), ElementsAre("1 Touching 13,24"));
    EXPECT_EQ(InputMgr::LastIdleTime(), static_cast<float>(Clock::RealTime()));
}

TEST_F(InputTest, ClicksWithinOneFrameAreAllSeenWhereTheyHappened) {
    InitAsPc();
    for (const int x : {10, 50}) {
        Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x);
        Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x);
    }
    for (const char* expected : {"0 Touch 10,20", "0 Release 10,20", "0 Touch 50,20", "0 Release 50,20"})
        EXPECT_THAT(Frame(), ElementsAre(expected));
    const float lastSeen = InputMgr::LastIdleTime();
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(InputMgr::LastIdleTime(), lastSeen);
}

TEST_F(InputTest, TheWheelIsTheMiddleFingerForOneFrame) {
    InitAsPc();
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    Frame();
    for (int notch = 0; notch < 2; ++notch)
        Window::Deliver({.wheel = {.type = SDL_MOUSEWHEEL, .y = -1}});
    ASSERT_THAT(Frame(), ElementsAre("2 Touching 10,20"));
    EXPECT_EQ(TouchManager::GetTouch(0)->scrollDelta(), Vec2(0, -2));
    EXPECT_THAT(Frame(), IsEmpty()) << "the turn ends the press";
}

TEST_F(InputTest, TheBackKeyIsRaisedOncePerPressEvenBeforeInit) {
    int presses = 0;
    InputMgr::OnReturnClick().Add([&] { ++presses; });
    Escape(SDL_KEYDOWN);
    Escape(SDL_KEYDOWN, 1);
    Escape(SDL_KEYUP);
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        InputMgr::Update();
    }
    EXPECT_EQ(presses, 1);

    EXPECT_THROW(TouchManager::GetTouch(0), Base::InvalidOperationError);
    InputMgr::Init();
    EXPECT_THROW(TouchManager::GetTouch(0), Base::IndexError);
}

TEST_F(InputTest, MouseHandlersKeepTheirOrderConsumeAndMayChangeTheTable) {
    Application::Facts().isMobile = false;
    std::string calls;
    const auto handler = [&](std::string name, int consumed) {
        return [&calls, name, consumed](Vec3, Vec2, int button, int state) {
            calls += fmt::format("{}{}{} ", name, button, state);
            if (button == 2)
                InputMgr::UnResisterMouseWheel("a");
            return button == consumed;
        };
    };
    InputMgr::ResisterMouseWheel("dropped", handler("x", -1));
    InputMgr::Init();
    InputMgr::ResisterMouseWheel("a", handler("old", -1));
    InputMgr::ResisterMouseWheel("b", handler("b", -1));
    InputMgr::ResisterMouseWheel("a", handler("a", 1));
    for (const char* id : {"p", "q"})
        InputMgr::RegisterSinglePointTouch(id, [&, id](const DeviceTouch& touch) {
            calls += fmt::format("{}{} ", id, touch.position.y);
            return true;
        });

    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_THAT(Frame(), IsEmpty()) << "a plain desktop has no simulator";
    EXPECT_EQ(std::exchange(calls, ""), "a01 b01 p20 q20 a10 a20 b20 ");
    Frame();
    EXPECT_EQ(calls, "b02 b10 b20 ");

    TouchManager::Init(std::make_shared<InputSimulator>());
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    EXPECT_THAT(Frame(), ElementsAre("1 Touch 10,20"));
}

TEST_F(InputTest, FingersKeepTheirOrderAndShowEveryPhase) {
    InputMgr::Init();
    int loneLandings = 0;
    InputMgr::RegisterSinglePointTouch("count", [&](const DeviceTouch&) { return ++loneLandings > 0; });

    Finger(SDL_FINGERDOWN, 900, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 700, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 900, 0.125f, 0.75f);
    EXPECT_THAT(Frame(), ElementsAre("0 Touch 256,128", "1 Touch 512,256"));
    EXPECT_EQ(InputMgr::TouchCount(), 2);
    EXPECT_THAT(Frame(), ElementsAre("0 Touching 128,128", "1 Touching 512,256"));
    EXPECT_EQ(Controls::Touches()[0].movement, Vec2(-128, 0));
    EXPECT_EQ(Controls::Touches()[1].phase, FingerPhase::Stationary);

    Finger(SDL_FINGERUP, 900, 0.125f, 0.75f);
    Finger(SDL_FINGERUP, 700, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 800, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 800, 0.75f, 0.5f);
    EXPECT_THAT(Frame(), ElementsAre("0 Release 128,128", "1 Release 512,256"));
    EXPECT_EQ(loneLandings, 0);
    EXPECT_THAT(Frame(), ElementsAre("0 Touch 768,256"));
    EXPECT_THAT(Frame(), ElementsAre("0 Release 768,256"));
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(loneLandings, 1);
}

TEST(TouchHistoryTest, JitterIsNoMove) {
    TouchHistory history(2);
    EXPECT_TRUE(history.AddPoint({100, 100}));
    EXPECT_FALSE(history.AddPoint({102, 100}));
    EXPECT_FALSE(history.isMoved());
    EXPECT_TRUE(history.AddPoint({110, 100}));
    EXPECT_TRUE(history.isMoved());
    EXPECT_EQ(history.previous(), Vec2(102, 100));
    EXPECT_EQ(history.startPosition(), Vec2(100, 100));
}

TEST_F(InputTest, TheUiBlocksTouchesByWhatTheyHitFirst) {
    InitAsPc();
    const auto screen = Add<Canvas>()->Owner();
    Add<Graphic>(screen);
    const auto mask = Add<QorUIMaskLayer>(screen);
    mask->JudgePostionDrag = [](Vec2 position) { return position.y > 256; };
    mask->JudgePostionClick = [](Vec2 position) { return position.x > 512; };
    const Vec2 onButton(500, 250);
    EXPECT_EQ(Click(onButton), "world") << "there is no event system yet";

    const auto events = Add<UiEventSystem>();
    EXPECT_EQ(Click(onButton), "ui click drag hidden");
    EXPECT_FALSE(QorUIMaskLayer::m_GlobalBlockClick());
    EXPECT_EQ(Click({900, 400}), "ui click drag hidden");
    EXPECT_EQ(Click({900, 100}), "ui click");
    EXPECT_EQ(Click({100, 400}), "ui drag");
    EXPECT_TRUE(QorUIMaskLayer::m_GlobalBlockClick() == mask);
    EXPECT_EQ(Click({900, 400}), "world") << "having let a click through, the mask is no longer hit";

    const auto prop = SceneObject::Create();
    events->castingIntoWorld.Add([&](Vec2, UiEventSystem::Hits& hits) { hits.push_back(prop); });
    EXPECT_EQ(Click({100, 400}), "ui");
    prop->SetParent(mask->Owner());
    EXPECT_EQ(Click({100, 400}), "ui drag");
    prop->SetLayer(Layer::Ui);
    EXPECT_EQ(Click({100, 400}), "ui click drag hidden");
}

TEST_F(InputTest, ATouchKeepsTheFlagsOfWhereItLanded) {
    InputMgr::Init();
    Add<UiEventSystem>();
    Add<Graphic>(Add<Canvas>()->Owner());
    Controls::ReportFinger(0, FingerPhase::Began, {512, 256});
    Controls::ReportFinger(1, FingerPhase::Began, {10, 10});
    Frame();
    Controls::ReportFinger(0, FingerPhase::Moved, {10, 10});
    Controls::ReportFinger(1, FingerPhase::Canceled, {512, 256});
    ASSERT_THAT(Frame(), ElementsAre("0 Touching 10,10", "1 Release 512,256"));
    EXPECT_TRUE(TouchManager::GetTouch(0)->blockUIDrag());
    EXPECT_FALSE(TouchManager::GetTouch(1)->blockUIDrag());
}

TEST_F(InputTest, TheMaskCoversScreensOfAnyShape) {
    const std::pair<glm::ivec2, Vec2> cases[] = {{{2400, 1080}, {2400, 1080}},
                                                 {{2048, 1536}, {1920, 1440}},
                                                 {{1280, 720}, {1920, 1080}},
                                                 {{1280, 0}, {1920, 1080}}};
    for (const auto& [screen, size] : cases) {
        Application::Facts().screenWidth = screen.x;
        Application::Facts().screenHeight = screen.y;
        const auto mask = Add<QorUIMaskLayer>();
        Step();
        EXPECT_EQ(mask->Owner()->GetComponent<RectangleTransform>()->size, size)
            << screen.x << "x" << screen.y;
    }
}

} // namespace
