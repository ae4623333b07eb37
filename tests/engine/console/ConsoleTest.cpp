/*
 * Drives the console from both ends: lines given straight to ConsoleCommands::RunLine, and lines
 * typed into or submitted to a ConsoleView. Commands bind a name to a reflected method of Cheats
 * or Counter, and the words of the line are converted to its parameter types. What ran is seen in
 * Cheats::calls, what was said in the returned Outcome, in the log and in the view's lines. The
 * calls are static and so outlive a test; the fixture clears them before each one.
 */
#include "base/Error.h"
#include "base/ScopeExit.h"
#include "base/io/File.h"
#include "base/reflection/Registration.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleView.h"
#include "engine/console/Module.h"
#include "engine/core/Waits.h"
#include "engine/graphics/Window.h"
#include "engine/gui/GuiLayer.h"
#include "engine/ui/Canvas.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

#include <SDL_events.h>

#include <thread>

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct Cheats {
    static inline std::vector<std::string> calls;

    static void Add(int a, int b) { calls.push_back(fmt::format("add {}", a + b)); }
    static std::string Repeat(std::string text, int times) {
        std::string repeated;
        for (int i = 0; i < times; ++i)
            repeated += text;
        return repeated;
    }
    static void Fail() { throw Base::InvalidDataError("out of ammo"); }
    // Returns at the first await without an error, so the throw comes a frame after the command
    // has counted as run.
    static Task<> FailLater() {
        co_await NextFrame();
        throw Base::InvalidDataError("out of fuel");
    }
    void Heal() {}
};

struct Counter {
    int count = 0;
    void Bump(int by) { count += by; }
};

// The fixture's constructor calls this for each test; exchange returns the old flag, so only the
// first call in the process defines the assembly.
void RegisterTypes() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Base::Assembly& game = Base::Assembly::Define("ConsoleGame");
    // The 2 after "times" is its default: "say ab" gives "abab", and the command takes 1 to 2
    // arguments.
    game.Class<Cheats>("Game.Cheats")
        .StaticMethod("Add", &Cheats::Add, {"a", "b"})
        .StaticMethod("Repeat", &Cheats::Repeat, {"text", {"times", 2}})
        .StaticMethod("Fail", &Cheats::Fail)
        .StaticMethod("FailLater", &Cheats::FailLater)
        .Method("Heal", &Cheats::Heal);
    game.Class<Counter>("Game.Counter").Constructor<>().Method("Bump", &Counter::Bump, {"by"});
}

class ConsoleTest : public Testing::GraphicsTest {
protected:
    ConsoleTest() {
        RegisterConsoleModule();
        RegisterTypes();
        Cheats::calls.clear();
        // The tap on the input line further down is aimed at a screen of this size.
        Application::Facts().screenWidth = 480;
        Application::Facts().screenHeight = 320;
    }

    static const Base::Type& CheatsType() { return Base::TypeOf<Cheats>(); }
};

TEST_F(ConsoleTest, CommandsRunByNameWithTheirArgumentsReadAsTheParametersWant) {
    ConsoleCommands::RegisterStaticCommand("add", "Adds", "Add", CheatsType());
    ConsoleCommands::RegisterStaticCommand("say", "Says", "Repeat", CheatsType());
    auto counter = std::make_shared<Counter>();
    ConsoleCommands::RegisterInstanceCommand("bump", "Bumps", "Bump", Base::Value::Of(counter));
    // Watches the target without owning it, so it expires when the command lets go.
    const std::weak_ptr<Counter> watched = counter;
    counter.reset(); // The command keeps its target.

    EXPECT_TRUE(ConsoleCommands::RunLine("add 2 40"));
    EXPECT_TRUE(ConsoleCommands::RunLine("say ab"));
    EXPECT_TRUE(ConsoleCommands::RunLine("say ab 3"));
    EXPECT_EQ(ConsoleCommands::RunLine("say ab 3").text, "ababab");
    EXPECT_TRUE(ConsoleCommands::RunLine("bump 5"));
    EXPECT_TRUE(ConsoleCommands::RunLine("bump -2"));
    EXPECT_THAT(Cheats::calls, ElementsAre("add 42"));
    // Add returns nothing and so logs nothing; the three lines come from the three runs of say,
    // the first with the default of 2.
    EXPECT_THAT(TakeMessages(), ElementsAre("abab", "ababab", "ababab"));
    ASSERT_FALSE(watched.expired());
    // 5 - 2: both runs worked on the same object.
    EXPECT_EQ(watched.lock()->count, 3);
    EXPECT_EQ(ConsoleCommands::Description("bump"), "Bumps");

    // A name registered again names the new command.
    ConsoleCommands::RegisterStaticCommand("bump", "Adds instead", "Add", CheatsType());
    EXPECT_TRUE(ConsoleCommands::RunLine("bump 1 1"));
    EXPECT_THAT(Cheats::calls, ElementsAre("add 42", "add 2"));
    EXPECT_EQ(ConsoleCommands::Description("bump"), "Adds instead");
    // The replaced command was the target's last owner.
    EXPECT_TRUE(watched.expired());
}

TEST_F(ConsoleTest, EachMistakeGivesOneClearLineAndTheConsoleGoesOn) {
    ConsoleCommands::RegisterStaticCommand("add", "", "Add", CheatsType());
    ConsoleCommands::RegisterStaticCommand("say", "", "Repeat", CheatsType());
    ConsoleCommands::RegisterStaticCommand("fail", "", "Fail", CheatsType());
    const struct {
        std::string line, says;
    } cases[] = {
        {"nothing 1", "no console command \"nothing\""},
        {"add 1", "takes 2 arguments, not 1"},
        {"add 1 2 3", "takes 2 arguments, not 3"},
        {"say", "takes 1 to 2 arguments, not 0"},
        {"add one 2", "cannot take \"one\" as its a"},
        {"add  2", "cannot take \"\" as its a"}, // Two blanks give an empty word.
    };
    for (const auto& [line, says] : cases) {
        SCOPED_TRACE(line);
        const ConsoleCommands::Outcome outcome = ConsoleCommands::RunLine(line);
        EXPECT_FALSE(outcome);
        EXPECT_EQ(outcome.level, LogLevel::Warning);
        // The one line logged is the very text returned.
        EXPECT_THAT(TakeMessages(), ElementsAre(outcome.text));
        EXPECT_THAT(outcome.text, HasSubstr(says));
    }
    const ConsoleCommands::Outcome failed = ConsoleCommands::RunLine("fail");
    EXPECT_FALSE(failed);
    // An error thrown by the command itself is told apart from a wrong line by its level, and
    // lands among the errors.
    EXPECT_EQ(failed.level, LogLevel::Exception);
    EXPECT_THAT(failed.text, HasSubstr("out of ammo"));
    EXPECT_THAT(TakeErrors(), ElementsAre(failed.text));
    // A command that goes on after it returns fails on its own, and that is logged too.
    ConsoleCommands::RegisterStaticCommand("later", "", "FailLater", CheatsType());
    EXPECT_TRUE(ConsoleCommands::RunLine("later"));
    // Lets the frame pass that FailLater waits for, so that its error comes out.
    Step(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("out of fuel")));
    EXPECT_TRUE(ConsoleCommands::RunLine("add 1 2"));
    // The faulty lines above never reached Add, not even the one with too many numbers.
    EXPECT_THAT(Cheats::calls, ElementsAre("add 3"));

    EXPECT_THROW(ConsoleCommands::RegisterStaticCommand("heal", "", "Heal", CheatsType()),
                 Base::MissingMemberError); // It would need an object.
    EXPECT_THROW(ConsoleCommands::RegisterStaticCommand("x", "", "Missing", CheatsType()),
                 Base::MissingMemberError);
    // A refused registration leaves no name behind.
    EXPECT_FALSE(ConsoleCommands::Contains("heal"));
}

TEST_F(ConsoleTest, TheViewShowsLogLinesAndRunsWhatIsTypedWhileItsCanvasIsOn) {
    Place<Camera>();
    ConsoleCommands::RegisterStaticCommand("add", "", "Add", CheatsType());
    const auto object = SceneObject::Create("Console");
    const auto canvas = object->AddComponent<Canvas>();
    const auto view = object->AddComponent<ConsoleView>();
    Log::Info("from the main thread");
    // Joined at once, so this line is logged before the frame is drawn and comes second in the
    // view.
    std::thread([] { Log::Warning("from a worker, 中文"); }).join();
    // Empties the fixture's record alone; the view has its own lines, as the checks below need.
    TakeMessages();

    const auto frame = DrawFrame();
    Testing::KeepPicture(frame, 480, 320, "console-view");
    ASSERT_GE(view->Lines().size(), 2);
    EXPECT_EQ(view->Lines()[0].text, "from the main thread");
    EXPECT_EQ(view->Lines()[1].level, LogLevel::Warning);

    // Tap the input line, type, and press Enter; the window counts rows from the top.
    Window::Deliver({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 100, .y = 284}});
    // Down and up at the same spot make one tap. Row 284 of 320 is 36 above the bottom edge, where
    // the input line lies.
    Window::Deliver({.button = {.type = SDL_MOUSEBUTTONUP, .button = SDL_BUTTON_LEFT, .x = 100, .y = 284}});
    Step(2);
    SDL_Event typed{.text = {.type = SDL_TEXTINPUT}};
    // The event holds the text in a fixed array; snprintf cuts to its size and ends it with a
    // null.
    std::snprintf(typed.text.text, sizeof(typed.text.text), "add 20 22");
    Window::Deliver(typed);
    Step();
    Window::Deliver({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_RETURN}}});
    Step(2);
    EXPECT_THAT(Cheats::calls, ElementsAre("add 42"));
    // Add returns nothing, so the echo of the line stays last.
    EXPECT_EQ(view->Lines().back().text, "> add 20 22");

    // Switched off, the view leaves the GUI without listeners; its lines wait for it.
    canvas->SetEnabled(false);
    Step();
    EXPECT_TRUE(GuiLayer::Drawing().IsEmpty());
    Log::Info("while hidden");
    canvas->SetEnabled(true);
    Step();
    EXPECT_FALSE(GuiLayer::Drawing().IsEmpty());
    EXPECT_EQ(view->Lines().back().text, "while hidden");
    TakeMessages();
}

/// Takes the engine's log and passes nothing on, as a host that silences it does.
class SilentHandler final : public LogHandler {
public:
    void Write(LogLevel, std::string_view, const Handle<Object>&) override {}
    void WriteException(std::exception_ptr, const Handle<Object>&) override {}
};

TEST_F(ConsoleTest, TheViewShowsWhatEachSubmittedLineCameToOnceWhetherTheLogReachesItOrNot) {
    ConsoleCommands::RegisterStaticCommand("add", "", "Add", CheatsType());
    ConsoleCommands::RegisterStaticCommand("say", "", "Repeat", CheatsType());
    ConsoleCommands::RegisterStaticCommand("fail", "", "Fail", CheatsType());
    const auto object = SceneObject::Create("Console");
    object->AddComponent<Canvas>();
    const auto view = object->AddComponent<ConsoleView>();
    // Puts the handler back on the early return of a failed ASSERT too. The present handler is
    // captured here, before the loop swaps it.
    const Base::ScopeExit restore([real = Log::Handler()] { Log::SetHandler(real); });
    const struct {
        std::string line, says;
        LogLevel level;
    } cases[] = {
        {"nothing", "no console command \"nothing\"", LogLevel::Warning},
        {"add 1", "takes 2 arguments, not 1", LogLevel::Warning},
        {"fail", "out of ammo", LogLevel::Exception},
        {"say ab", "abab", LogLevel::Log},
    };
    // First with the real handler, so that the log can reach the view, then with one that passes
    // nothing on.
    for (const bool isSilenced : {false, true}) {
        if (isSilenced)
            Log::SetHandler(std::make_shared<SilentHandler>());
        for (const auto& [line, says, level] : cases) {
            SCOPED_TRACE(line + (isSilenced ? " silenced" : ""));
            const std::size_t before = view->Lines().size();
            view->Submit(line);
            const auto& lines = view->Lines();
            // The echo and one answer. Added from both the log and the outcome, the answer would
            // make three lines; from neither, one.
            ASSERT_EQ(lines.size(), before + 2);
            EXPECT_EQ(lines[before].text, "> " + line);
            EXPECT_EQ(lines.back().level, level);
            EXPECT_THAT(lines.back().text, HasSubstr(says));
        }
        // A command that ran and said nothing adds no line, and the console goes on.
        const std::size_t before = view->Lines().size();
        view->Submit("add 1 2");
        EXPECT_EQ(view->Lines().size(), before + 1);
    }
    // One run in each round; "add 1" failed both times before it reached Add.
    EXPECT_THAT(Cheats::calls, ElementsAre("add 3", "add 3"));
    TakeMessages();
    TakeErrors();
}

} // namespace
