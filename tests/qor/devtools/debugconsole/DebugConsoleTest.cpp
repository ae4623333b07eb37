/*
 * Drives the debug console through the engine as a player would: commands are run by name or
 * typed, clicks and fingers are delivered as SDL events, and frames are stepped by hand. Results
 * are read back from a static list of command calls, from the console's lines, from menu nodes and
 * from pixels of the drawn frame. The fixture registers the commands once, empties the call list
 * before a test and puts the log handler back afterwards. The console has a fixed order of use:
 * Init, then GetInstance, then SetupConsole, and after that components and menu entries can be
 * added.
 */
#include "base/Error.h"
#include "base/crypto/Digest.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "base/net/Socket.h"
#include "base/reflection/Registration.h"
#include "base/text/Text.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleView.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Window.h"
#include "engine/gui/GuiLayer.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/ui/Canvas.h"
#include "qor/common/D.h"
#include "qor/devtools/console/ConsoleMainMenu.h"
#include "qor/devtools/console/ConsoleRemoteDeviceInfo.h"
#include "qor/devtools/console/CustomLogHandler.h"
#include "qor/devtools/console/DebugConsoleItemAttribute.h"
#include "qor/devtools/console/DebugConsoleMain.h"
#include "qor/devtools/console/DebugConsoleRemote.h"
#include "qor/devtools/console/FpsDetector.h"
#include "qor/devtools/console/GUIHelper.h"
#include "qor/log/LogManager.h"
#include "qor/log/Module.h"
#include "support/GraphicsTest.h"
#include "support/OwnNetwork.h"
#include "support/Pictures.h"

#include <SDL_events.h>

using namespace Engine;
using namespace DebugConosle;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// The screen size behind the pixel positions in the tests. A width ratio of 0.2 becomes 192 pixels
// and a height ratio of 0.1 becomes 54.
constexpr int Width = 960, Height = 540;

// Command targets that record their call in a static list, so a test can compare order and
// arguments exactly. Brackets around the words make empty arguments and inner spaces visible. heal
// is an instance method on purpose, to show that such a method does not become a command.
struct GameCommands {
    static inline std::vector<std::string> calls;

    static void openDebugMask() { calls.emplace_back("open"); }
    static void closeDebugMask() { calls.emplace_back("close"); }
    static void say(std::string text) { calls.push_back("say [" + text + "]"); }
    static void tell(std::string a, std::string b, std::string c) {
        calls.push_back("tell [" + a + "] [" + b + "] [" + c + "]");
    }
    static void kill(std::string who) { calls.push_back("kill " + who); }
    // Throws out of the command itself, to show that the console turns an exception into a line of
    // its own.
    static void explode() { throw Base::InvalidDataError("boom"); }
    void heal() { calls.emplace_back("heal"); }
};

/// A tool attribute of its own, as other tools derive theirs.
class ToolAttribute : public DebugConsoleItemAttribute {};

// Registration outlives a single test, while the fixture's constructor calls this for each one.
// std::exchange returns the old flag and sets it, so the first call goes on and later calls return
// at once.
void RegisterCommands() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    using Item = DebugConsoleItemAttribute;
    // With attaches its attribute to the method named just before it, so the order of this chain
    // matters. say alone passes the two flags and has a default text, which is why it gets its
    // words joined and can be called with none. closeDebugMask carries the derived attribute, to
    // show that a subclass is found as well.
    Base::Assembly::Define("DebugConsoleGame")
        .Class<GameCommands>("Game.GameCommands")
        .StaticMethod("openDebugMask", &GameCommands::openDebugMask)
        .With<Item>()
        .StaticMethod("closeDebugMask", &GameCommands::closeDebugMask)
        .With<ToolAttribute>()
        .StaticMethod("say", &GameCommands::say, {{"text", std::string()}})
        .With<Item>("Says a line", false, true)
        .StaticMethod("tell", &GameCommands::tell, {"a", "b", "c"})
        .With<Item>("Tells three words")
        .StaticMethod("kill", &GameCommands::kill, {"who"})
        .With<Item>()
        .StaticMethod("explode", &GameCommands::explode)
        .With<Item>()
        .Method("heal", &GameCommands::heal)
        .With<Item>();
}

class DebugConsoleTest : public Testing::GraphicsTest {
protected:
    // The handler is saved here, before a test can call Init, because Init replaces it. The call
    // list is static and would otherwise still hold the calls of the test before.
    DebugConsoleTest() : m_RealHandler(Log::Handler()) {
        RegisterCommands();
        GameCommands::calls.clear();
        Application::Facts().screenWidth = Width;
        Application::Facts().screenHeight = Height;
        Place<Camera>();
    }

    // Without this, the console's handler would stay installed, and the next fixture in the same
    // process would save that one as the real handler.
    ~DebugConsoleTest() override { Log::SetHandler(m_RealHandler); }

    // Gives a console that is set up and knows the commands of GameCommands. Init has to come
    // first, since GetInstance throws without it.
    static DebugConsoleMain& SetUpHost() {
        DebugConsoleMain::Init();
        DebugConsoleMain& host = DebugConsoleMain::GetInstance();
        host.SetupConsole();
        host.RegisterCommands(Base::TypeOf<GameCommands>());
        return host;
    }

    // Takes y from the top of the picture, the same way as the click positions and GUI rectangles,
    // so one set of coordinates serves for both.
    static Color At(const std::vector<Color>& pixels, int x, int y) {
        return Testing::PixelFromTop(pixels, Width, Height, x, y);
    }
    static void Keep(const std::vector<Color>& pixels, const std::string& name) {
        Testing::KeepPicture(pixels, Width, Height, name);
    }

    /// A click of the left button, from the top left as the window counts, after the pointer came there.
    static void Click(int x, int y) {
        // SDL's event structs all begin with the type, so setting it inside the motion or button
        // member sets the type of the whole event. The frame stepped after the motion lets the GUI
        // see the pointer in place before the button goes down.
        Window::Deliver({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y}});
        Step();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            Window::Deliver({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = x, .y = y}});
        // Press and release arrive with no frame between them. The two frames that follow give the
        // GUI time to handle the pair and to show what it changed.
        Step(2);
    }

    const std::shared_ptr<LogHandler> m_RealHandler;
};

TEST_F(DebugConsoleTest, ACommandLineJoinsItsWordsOnlyForAListStringCommand) {
    // This has to run before SetUpHost, which calls Init. EXPECT_THROW checks the type alone, so
    // the inner catch compares the message and rethrows for the outer check.
    EXPECT_THROW(
        {
            try {
                DebugConsoleMain::GetInstance();
            } catch (const Base::InvalidOperationError& error) {
                EXPECT_STREQ(error.what(), "Please call init before use");
                throw;
            }
        },
        Base::InvalidOperationError);
    SetUpHost();
    // For tell, a line is split at every single space, so the two spaces in "hello  world" produce
    // an empty middle word and make up the three arguments. For say, everything after the name
    // stays one text with both spaces kept, and a bare "say" falls back to the empty default.
    for (const char* line : {"say hello  world", "tell hello  world", "say", "say one", "kill all"})
        DebugConsoleMain::ExecuteCommand(line);
    EXPECT_THAT(GameCommands::calls, ElementsAre("say [hello  world]", "tell [hello] [] [world]", "say []",
                                                 "say [one]", "kill all"));

    // An instance method has no object to run on, so it is no command.
    GameCommands::calls.clear();
    DebugConsoleMain::ExecuteCommand("heal");
    EXPECT_THAT(GameCommands::calls, ElementsAre());
    EXPECT_TRUE(ConsoleCommands::Contains("closeDebugMask")); // Through a derived attribute.
    EXPECT_EQ(ConsoleCommands::Description("tell"), "Tells three words");
}

// Failing lines must reach the console window with the right level, both typed and run from code,
// and must leave the console able to run the next command. The engine's own log has to stay empty
// throughout.
TEST_F(DebugConsoleTest, WithTheEngineLogSilencedTheWindowStillSaysWhatWentWrongAndTheToolsGoOn) {
    DebugConsoleMain& host = SetUpHost();
    ASSERT_TRUE(host.ViewInstance());
    const auto view = host.ViewInstance()->GetComponent<ConsoleView>();
    ASSERT_TRUE(view);
    Step();
    const struct {
        std::string line, says;
        LogLevel level;
    } cases[] = {
        {"nothing here", "no console command \"nothing\"", LogLevel::Warning},
        {"kill", "takes 1 arguments, not 0", LogLevel::Warning},
        {"explode", "boom", LogLevel::Exception},
    };
    for (const bool isTyped : {true, false})
        for (const auto& [line, says, level] : cases) {
            SCOPED_TRACE(line + (isTyped ? " typed" : " run"));
            // Counted before the line is run, so the growth can be checked exactly. The number
            // also goes into the follow-up command below, which gives that call a text of its own
            // in each round.
            const std::size_t before = view->Lines().size();
            if (isTyped)
                view->Submit(line);
            else
                DebugConsoleMain::ExecuteCommand(line);
            const auto& lines = view->Lines();
            // A typed line is first echoed and then answered, which adds two lines; a line run
            // from code adds the answer alone. In both cases the answer is the last line.
            ASSERT_EQ(lines.size(), before + (isTyped ? 2 : 1));
            EXPECT_EQ(lines.back().level, level);
            EXPECT_THAT(lines.back().text, HasSubstr(says));
            // A good command straight after the failure shows that the console still works. With 4
            // lines before, it runs "kill 4" and expects exactly that as the latest call.
            DebugConsoleMain::ExecuteCommand("kill " + std::to_string(before));
            EXPECT_EQ(GameCommands::calls.back(), "kill " + std::to_string(before));
        }

    // Typed for real into the input line at the foot of the screen, and then the meter's menu still works.
    Click(200, Height - 36);
    SDL_Event typed{.text = {.type = SDL_TEXTINPUT}};
    // The text of an SDL text event is a fixed array inside the event, so it is filled by a
    // bounded copy that also ends it with a null.
    std::snprintf(typed.text.text, sizeof(typed.text.text), "kill");
    Window::Deliver(typed);
    // Lets the input line take the text in before Return submits it.
    Step();
    Window::Deliver({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_RETURN}}});
    Step(2);
    // The echo is the second line from the end, because the complaint about the missing argument
    // follows it.
    EXPECT_EQ(view->Lines().end()[-2].text, "> kill");
    EXPECT_THAT(view->Lines().back().text, HasSubstr("takes 1 arguments, not 0"));
    host.AddConsoleComponent(std::make_shared<FpsDetector>());
    Step();
    const Rect meter = GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f);
    Click(static_cast<int>(meter.x + meter.width / 2), static_cast<int>(meter.y + meter.height / 2));
    EXPECT_EQ(GameCommands::calls.back(), "open");
    // Nothing of it went through the engine's log.
    EXPECT_THAT(TakeMessages(), ElementsAre());
}

// Follows one host through its states: initialised but off, set up, uninstalled, and set up again.
// The two counters show that repeated calls in the same state do not run the callbacks again.
TEST_F(DebugConsoleTest, SetUpAndUninstallEachActOnceAndLeaveNothingRunningWhenOff) {
    int setUps = 0, uninstalls = 0;
    DebugConsoleMain::Init([&](DebugConsoleMain&) { ++setUps; }, [&](DebugConsoleMain&) { ++uninstalls; });
    DebugConsoleMain& host = DebugConsoleMain::GetInstance();
    // Init alone leaves the host's object inactive. In that state adding a component throws, and
    // uninstalling does nothing, not even call its callback.
    EXPECT_FALSE(host.Owner()->IsActiveSelf());
    EXPECT_THROW(host.AddConsoleComponent(std::make_shared<FpsDetector>()), Base::InvalidOperationError);
    host.UninstallConsole();
    EXPECT_EQ(uninstalls, 0);

    host.SetupConsole();
    host.SetupConsole();
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(DebugConsoleMain::HasSetup());
    ASSERT_TRUE(host.ViewInstance());
    const auto canvas = host.ViewInstance()->GetComponent<Canvas>();
    ASSERT_TRUE(canvas && host.ViewInstance()->GetComponent<ConsoleView>());
    // Hiding the console disables its canvas; the view instance and its components stay.
    host.SetConsoleVisible(false);
    EXPECT_FALSE(canvas->IsEnabled());
    host.SetConsoleVisible(true);

    const auto meter = std::make_shared<FpsDetector>();
    host.AddConsoleComponent(meter);
    EXPECT_EQ(host.GetConsoleComponent<FpsDetector>(), meter);
    EXPECT_EQ(host.GetMainMenu(), meter->MainMenu);
    EXPECT_EQ(meter->ComponentName(), "FpsDetector");
    // The default step is a sixtieth of a second, as the reading of 60 shows, so 40 frames cover
    // about 0.67 seconds, which is enough for the meter to produce a reading.
    Step(40);
    EXPECT_EQ(meter->Fps(), 60);
    EXPECT_FALSE(GuiLayer::Drawing().IsEmpty());

    host.UninstallConsole();
    host.UninstallConsole();
    // Forty frames of a thirtieth make about 1.33 seconds. A meter that was still updated would
    // now read 30, so the unchanged 60 below proves that it is off.
    Step(40, 1.0 / 30);
    EXPECT_EQ(uninstalls, 1);
    EXPECT_FALSE(host.ViewInstance());
    EXPECT_FALSE(host.Owner()->IsActiveSelf());
    EXPECT_EQ(meter->Fps(), 60); // Not updated while off.
    EXPECT_TRUE(GuiLayer::Drawing().IsEmpty());

    // A new set-up starts with no components.
    host.SetupConsole();
    EXPECT_EQ(setUps, 2);
    EXPECT_EQ(host.GetConsoleComponent<FpsDetector>(), nullptr);
    EXPECT_EQ(host.GetMainMenu(), nullptr);
    // Adding the same object twice makes two entries, so two removals succeed and the third finds
    // nothing.
    host.AddConsoleComponent(meter);
    host.AddConsoleComponent(meter);
    EXPECT_TRUE(host.RemoveConsoleComponent<FpsDetector>());
    EXPECT_TRUE(host.RemoveConsoleComponent<FpsDetector>()); // one removal takes one entry
    EXPECT_FALSE(host.RemoveConsoleComponent<FpsDetector>());
}

// Engine log lines are dropped once the console is initialised, while lines logged through Qor::D
// take their own way to the log file.
TEST_F(DebugConsoleTest, InitSilencesTheEngineLogForGoodWhileTheFacadesLinesReachTheLogFile) {
    Qor::Log::RegisterModule();
    Application::BeforeFirstScene().Raise();
    const std::string folder = m_Data / "logs";
    Qor::Log::LogManager::Init({{"LogPath", folder}}, "file");
    Qor::D::SetIsLogAll(true);

    DebugConsoleMain::Init();
    DebugConsoleMain::Init(); // Over its own handler, it keeps the one that was there before.
    EXPECT_EQ(CustomLogHandler::PreviousHandler(), m_RealHandler);
    Log::Info("engine line");
    Log::Error("engine error");
    Qor::D::I()->Log("facade line");
    // Waits up to a minute for pending lines to be written; reading the files earlier could miss
    // them.
    Qor::Log::LogManager::Drain(std::chrono::minutes(1));

    std::string text;
    for (const Base::FileEntry& file : Base::ListFiles(folder))
        if (file.path.ends_with(".log"))
            text += Base::ReadAllText(file.path);
    // This check gives the two below their meaning: an empty or missing file would also contain no
    // engine lines.
    EXPECT_THAT(text, HasSubstr("facade line"));
    EXPECT_THAT(text, Not(HasSubstr("engine line")));
    EXPECT_THAT(text, Not(HasSubstr("engine error")));
    EXPECT_THAT(TakeErrors(), ElementsAre());
}

// Checks the number and the drawn colour of the meter at several frame rates, then that frames
// with a time scale of zero do not disturb the reading.
TEST_F(DebugConsoleTest, TheMeterShowsEachReadingInItsColourAndAPauseLeavesItIntact) {
    DebugConsoleMain& host = SetUpHost();
    host.SetConsoleVisible(false);
    const auto meter = std::make_shared<FpsDetector>();
    host.AddConsoleComponent(meter);

    constexpr Color Green{0, 1, 0, 1}, Yellow{1, 0.92156863f, 0.015686275f, 1}, Red{1, 0, 0, 1};
    // The cases sit on both sides of the colour changes: 26 is still yellow while 25 is red, and
    // green begins somewhere above 30 and no later than 45. The last case runs at half speed; a
    // meter that counted scaled time would read 60 there and turn green instead of 30 and yellow.
    const struct {
        double seconds;
        float timeScale;
        int reads;
        Color color;
    } cases[] = {
        {1.0 / 60, 1, 60, Green}, {1.0 / 45, 1, 45, Green},     {1.0 / 26, 1, 26, Yellow},
        {1.0 / 25, 1, 25, Red},   {1.0 / 30, 0.5f, 30, Yellow}, // A scaled frame of 1/60 s.
    };
    for (const auto& [seconds, timeScale, reads, color] : cases) {
        SCOPED_TRACE(reads);
        Clock::SetTimeScale(timeScale);
        // Steps through about 1.2 seconds of unscaled time whatever the frame length, for example
        // 30 frames at 25 per second, so a reading falls wholly within the new rate.
        Step(static_cast<int>(1.2 / seconds), seconds);
        EXPECT_EQ(meter->Fps(), reads);

        // The reading's own colour is in the meter, and the others are not.
        const std::vector<Color> pixels = DrawFrame();
        Keep(pixels, "meter-" + std::to_string(reads));
        const Rect rect = GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f);
        // Adding to the map creates an entry even for a count of zero, so all three colours are
        // present in the check that follows. A tolerance of 0.1 per channel cannot mix them up,
        // since any two differ by more than 0.9 in red or green.
        std::map<std::string, int> lit;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                for (const auto& [name, shade] :
                     {std::pair("green", Green), {"yellow", Yellow}, {"red", Red}})
                    lit[name] += glm::all(glm::lessThan(
                        glm::abs(At(pixels, x, y).ToVector() - shade.ToVector()), glm::vec4(0.1f)));
        // The right side is true just for the colour of this case. With Green, "green" matches in
        // all three comparisons, while "yellow" already fails the first, so its count must be 10
        // or less.
        for (const auto& [name, count] : lit)
            EXPECT_EQ(count > 10, (color == Green) == (name == "green") &&
                                      (color == Yellow) == (name == "yellow") &&
                                      (color == Red) == (name == "red"))
                << name << " " << count;
    }

    // Paused frames cover no time: they leave the reading alone, and the next one is true again.
    Clock::SetTimeScale(1);
    // The last case left the meter at 30. Seventy default frames, about 1.17 seconds, bring it
    // back to 60 before the pause.
    Step(70);
    Clock::SetTimeScale(0);
    Step(100);
    EXPECT_EQ(meter->Fps(), 60);
    Clock::SetTimeScale(1);
    Step(70);
    EXPECT_EQ(meter->Fps(), 60);
}

// Preset commands are placed in a tree by their slash-separated path, and that tree is then walked
// with real clicks at fixed places on the screen.
TEST_F(DebugConsoleTest, PressingTheMeterAndThenALeafRunsTheirCommands) {
    DebugConsoleMain& host = SetUpHost();
    host.AddConsoleComponent(std::make_shared<FpsDetector>());
    host.AddPresetCommandStr("kill all", "  Cheat/Combat/Kill  ");
    host.AddPresetCommandStr("say 血量 全满", "Cheat/Combat/满血");
    host.AddPresetCommandStr("say top", "Top");
    const auto root = host.GetMainMenu()->Root;
    // Three entries give two children, because the first two share the node "Cheat" and "Top"
    // stands beside it. The spaces around the first path are trimmed. Depth counts from the root,
    // so Combat is at 2 and its commands are at 3.
    ASSERT_EQ(root->Child.size(), 2);
    const auto combat = root->Child[0]->Child.at(0);
    EXPECT_EQ(combat->Desc, "Combat");
    EXPECT_EQ(combat->Deep, 2);
    ASSERT_EQ(combat->Child.size(), 2);
    EXPECT_EQ(combat->Child[0]->Desc, "Kill");
    EXPECT_EQ(combat->Child[0]->Deep, 3);
    EXPECT_EQ(combat->Child[0]->FuncName, "kill all");
    Step();

    // The meter, then a column at a time: Cheat at the left, Combat beside it, and its commands beside that.
    const Rect meter = GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f);
    Click(static_cast<int>(meter.x + meter.width / 2), static_cast<int>(meter.y + meter.height / 2));
    EXPECT_THAT(GameCommands::calls, ElementsAre("open"));
    Click(150, 120);
    Click(450, 120);
    Keep(DrawFrame(), "menu");
    // Rows are 44 high with a gap of 6, so the second command lies 50 pixels below the first. It
    // is pressed first, and the column has to stay open for the other press to land.
    Click(750, 120 + 44 + 6);
    Click(750, 120);
    EXPECT_THAT(GameCommands::calls, ElementsAre("open", "say [血量 全满]", "kill all"));
    // The menu remembers the leaf that was pressed last.
    EXPECT_EQ(host.GetMainMenu()->ShowCommandNode, combat->Child[0]);

    Click(static_cast<int>(meter.x + meter.width / 2), static_cast<int>(meter.y + meter.height / 2));
    EXPECT_THAT(GameCommands::calls, ElementsAre("open", "say [血量 全满]", "kill all", "close"));
    Click(150, 120); // The menu is gone.
    EXPECT_EQ(GameCommands::calls.size(), 4);
}

TEST_F(DebugConsoleTest, AFingerMovedOverAColumnScrollsIt) {
    DebugConsoleMain& host = SetUpHost();
    host.SetConsoleVisible(false);
    const auto meter = std::make_shared<FpsDetector>();
    host.AddConsoleComponent(meter);
    // Opens the menu directly, so no click and no command is needed first.
    meter->ShowMenu = true;
    for (int i = 0; i < 20; ++i)
        host.AddPresetCommandStr("say " + std::to_string(i), "Item " + std::to_string(i));
    Step(2);

    // Upwards on the screen, which the finger reports as growing; the column goes along as far as it can.
    const auto finger = [](Uint32 type, float y) {
        // SDL gives touch positions as fractions of the window, hence the divisions. A frame runs
        // after each event, so each move is handled on its own.
        Window::Deliver({.tfinger = {.type = type, .fingerId = 1, .x = 150.0f / Width, .y = y / Height}});
        Step();
    };
    finger(SDL_FINGERDOWN, 300);
    finger(SDL_FINGERMOTION, 280);
    finger(SDL_FINGERMOTION, 250);
    Step();
    // The finger went from 300 to 250 in two moves, 20 and then 30, and the column followed by
    // their sum.
    EXPECT_FLOAT_EQ(host.GetMainMenu()->Root->scrollViewVector.y, 50);
    // With this factor the next 30 pixels would scroll by 3000, far past the end, which forces the
    // limit checked below.
    host.GetMainMenu()->m_sensitivity = 100;
    finger(SDL_FINGERMOTION, 220);
    Step();
    // Twenty rows of 44 and the 19 gaps of 6 between them make 994 pixels; the furthest scroll is
    // that less the visible height.
    const float end = 20 * 44 + 19 * 6 - host.GetMainMenu()->m_height;
    EXPECT_FLOAT_EQ(host.GetMainMenu()->Root->scrollViewVector.y, end);
}

// Plays the desktop tool over a local UDP socket: it takes the login challenge, answers it, and
// then receives a log line. Before the login, lines are refused and the corner of the screen stays
// empty.
TEST_F(DebugConsoleTest, OnceTheRemoteConsoleIsOnTheDeviceShowsAndLinesGoThere) {
    // A false result ends the test here, before a port is bound.
    if (!Testing::InOwnNetwork())
        return;
    constexpr const char* Secret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    Application::Facts().settings = {{DebugConsoleRemote::SecretSetting, Secret}};
    DebugConsoleMain& host = SetUpHost();
    host.SetConsoleVisible(false);
    host.AddConsoleComponent(std::make_shared<ConsoleRemoteDeviceInfo>());
    const Rect corner = GUIHelper::RatioRect(0.01f, 0.01f, 0.35f, 0.07f);
    // Counts near-white pixels in the corner where the device's text appears, over twice the
    // height of its rectangle. The hidden console adds no white of its own, so the count starts at
    // 0.
    const auto whiteInCorner = [&] {
        const std::vector<Color> pixels = DrawFrame();
        Keep(pixels, "remote-device");
        int white = 0;
        for (int y = static_cast<int>(corner.y); y < static_cast<int>(corner.y + 2 * corner.height); ++y)
            for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + corner.width); ++x)
                white += glm::all(glm::greaterThan(At(pixels, x, y).ToVector(), glm::vec4(0.9f)));
        return white;
    };
    EXPECT_FALSE(DebugConsoleMain::LogOrSend("too early"));
    EXPECT_EQ(whiteInCorner(), 0);

    // The desktop tool's side of the login.
    Base::Socket tool = Base::Socket::Udp();
    // The port must be bound before the device connects, because a UDP datagram with no receiver
    // is lost.
    tool.Bind({Base::IpAddress::Loopback(), DebugConsoleRemote::ServerPort});
    DebugConsoleRemote::Connect("127.0.0.1");
    std::array<std::uint8_t, 65536> buffer{};
    Base::EndPoint device;
    // The wait is bounded, so a device that sends nothing fails the test instead of leaving it
    // stuck in the receive call.
    ASSERT_TRUE(tool.WaitReadable(std::chrono::seconds(10)));
    const std::size_t size = tool.ReceiveFrom(buffer, device).CountOrThrow();
    const std::string challenge =
        Base::Json::Parse(Base::AsText(std::span(buffer).first(size))).At("loginStr").AsString();
    // The answer is the hex text of the MD5 over the challenge followed by the secret. It goes
    // back to the address the challenge came from, which the receive call stored in device.
    tool.SendTo(Base::AsBytes(Base::ToHex(Base::Md5(Base::AsBytes(challenge + Secret)))), device)
        .CountOrThrow();
    // Frames have to run for the device to take the answer in and switch the remote console on.
    StepUntil([] { return DebugConsoleRemote::Enabled(); });

    EXPECT_TRUE(DebugConsoleMain::LogOrSend("sent along"));
    ASSERT_TRUE(tool.WaitReadable(std::chrono::seconds(10)));
    const std::size_t logSize = tool.ReceiveFrom(buffer, device).CountOrThrow();
    // The buffer still holds the login message, so parsing is limited to the bytes of the new
    // datagram.
    EXPECT_EQ(Base::Json::Parse(Base::AsText(std::span(buffer).first(logSize))).At("log").AsString(),
              "sent along");
    EXPECT_GT(whiteInCorner(), 100);
    DebugConsoleRemote::Uninstall();
    TakeMessages();
}

// Checks the cell layout by numbers, then draws the helpers and checks that skin, colours and
// scroll position are as they were before.
TEST_F(DebugConsoleTest, TheHelpersLayOutCellsAndPutTheSkinBack) {
    // An index is split into column and row by the cells per row, with 5 pixels between cells.
    // Index 5 with 3 per row is column 2, row 1, so x is 96 + 2 * 197 = 490 and y is 54 + 59 =
    // 113.
    const struct {
        int index, perRow;
        Rect cell;
    } cells[] = {
        {0, 3, {96, 54, 192, 54}},
        {5, 3, {96 + 2 * (192 + 5), 54 + 54 + 5, 192, 54}},
        {4, 1, {96, 54 + 4 * (54 + 5), 192, 54}},
    };
    for (const auto& [index, perRow, cell] : cells)
        EXPECT_EQ(GUIHelper::LayoutIndexRect(index, perRow, 0.2f, 0.1f, 0.1f, 0.1f), cell) << index;
    // Zero cells per row would mean dividing by zero, so it is refused as an argument error.
    EXPECT_THROW(GUIHelper::LayoutIndexRect(1, 0, 0.2f, 0.1f, 0, 0), Base::ArgumentError);

    Skin& skin = ImmediateGui::CurrentSkin();
    // Two different, unusual widths, so that a reset to some default or a mix-up of the two would
    // show.
    skin.verticalScrollbar.fixedWidth = 11;
    skin.verticalScrollbarThumb.fixedWidth = 13;
    Vec2 scroll(0, 30);
    int presses = 0;
    // The callback runs whenever the GUI is drawn and refers to local variables, so it has to be
    // removed by its token before they go out of scope.
    const auto token = GuiLayer::Drawing().Add([&] {
        GUIHelper::PrintScrollText(std::string(40, 'x') + " 很长的一段文字，" + std::string(300, 'y'),
                                   {500, 100, 300, 120}, scroll);
        ImmediateGui::BeginArea({20, 300, 300, 200});
        GUIHelper::DrawButton("红色", [&] { ++presses; }, {1, 0, 0, 1}, 200, 60);
        ImmediateGui::EndArea();
        GUIHelper::PrintShadowedText("阴影 shadow", {20, 20, 300, 40}, 16);
    });
    Step(); // The scroll view takes its position once it knows its content.
    // Drawn before the click, so the colours checked below are those of an untouched button.
    const std::vector<Color> pixels = DrawFrame();
    Keep(pixels, "helpers");
    // The area starts at 20, 300 and the button is 200 by 60, so this point and the sampled pixel
    // at 30, 310 both lie on it.
    Click(100, 330);
    GuiLayer::Drawing().Remove(token);

    EXPECT_EQ(skin.verticalScrollbar.fixedWidth, 11);
    EXPECT_EQ(skin.verticalScrollbarThumb.fixedWidth, 13);
    EXPECT_EQ(ImmediateGui::GetBackgroundColor(), Colors::White);
    EXPECT_EQ(ImmediateGui::GetColor(), Colors::White);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(scroll, Vec2(0, 30));
    // The middle of the scroll box: 500 + 300 / 2 and 100 + 120 / 2.
    EXPECT_EQ(At(pixels, 650, 160), Colors::Black); // The box's black background.
    EXPECT_GT(At(pixels, 30, 310).r, 0.2f);         // Tinted red.
    EXPECT_LT(At(pixels, 30, 310).g, 0.1f);
}

} // namespace
