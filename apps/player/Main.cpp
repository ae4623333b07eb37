/*
 * Starts the player, runs the game's frames and shuts down. main parses the options, installs the
 * signal handlers and the Java bridge, then lets Play load the package and run the frame loop. A
 * signal or an error from Play asks for a quit rather than ending the process, so both lead to
 * Shutdown and the application's exit code.
 */
#include "DesktopJavaBridge.h"
#include "Network.h"
#include "Options.h"
#include "Package.h"
#include "TypedCommands.h"
#include "base/Error.h"
#include "base/io/File.h"
#include "engine/assets/Module.h"
#include "engine/console/Module.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/graphics/Module.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Window.h"
#include "qor/boot/Module.h"
#include "qor/common/Module.h"
#include "qor/devtools/gm/Module.h"
#include "qor/evaluator/remote/Module.h"
#include "qor/hotfix/Module.h"
#include "qor/input/Module.h"
#include "qor/log/Module.h"
#include "qor/network/Module.h"
#include "qor/resources/Module.h"
#include "qor/vertexanimation/Module.h"
#include "qor/vibration/Module.h"
#include "qor/water/Module.h"

#include <fmt/format.h>

#include <csignal>

using namespace Engine;

namespace {

void RegisterModules() {
    RegisterAssetsModule();
    Qor::Common::RegisterModule();
    Qor::Log::RegisterModule();
    Net::RegisterModule();
    Qor::Torsk::RegisterModule();
    RegisterGraphicsModule();
    Qor::ResourceManagement::RegisterModule();
    QorInput::RegisterModule();
    Vibration::Device::RegisterModule();
    HotFix::RegisterModule();
    Boot::RegisterModule();
    Ocq::RegisterModule();
    VertexAnimation::RegisterModule();
    RegisterConsoleModule();
    Qor::Gm::RegisterModule();
}

// The capture is requested before the step, because the step draws the frame that fulfils it; the
// result is read after that.
void RunLastFrameInto(const std::string& file) {
    const Task<Handle<Texture>> picture = Screen::Capture();
    FrameLoop::Step(1.0 / 60);
    Base::WriteAtomically(file, picture.Result()->EncodePng());
}

void Play(const Player::Options& options) {
    const Player::Package package(options.package, options.data);
    Application::Facts().reachability = options.reachability;
    RegisterModules();
    Player::Network::RegisterCommand();
    Player::TypedCommands::Start();
    if (!options.headless && !Window::Open("Qor"))
        Log::Info("There is no display; running without a window.");
    RaiseGuarded(Application::BeforeFirstScene());
    package.LoadFirstScene();

    std::optional<std::int64_t> frames = options.frames;
    // The screenshot steps one frame itself, so with a limit of 10 the loop runs 9 and the picture
    // is the tenth. Without a limit the comparison is false and nothing is subtracted; a limit of
    // 0 stays 0, and the picture's frame still runs.
    if (frames > 0 && !options.screenshot.empty())
        --*frames;
    FrameLoop::Run({.frames = frames, .framesPerSecond = options.unpaced ? 0.0 : 60.0});
    if (!options.screenshot.empty())
        RunLastFrameInto(options.screenshot);
}

} // namespace

int main(int argc, char** argv) {
    const auto options = Player::Options::Parse(argc, argv);
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { Application::RequestQuit(); });
    // Writing to a closed connection then fails with an error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The device's network outlasts a restart of the game, and a tester may have changed it meanwhile.
    JavaBridge::Install(std::make_shared<Player::DesktopJavaBridge>(argv, [] {
        // Read at the restart, not now: a player turned to mobile starts again with
        // "--reachability mobile".
        return std::vector<std::string>{
            "--reachability", std::string(Player::Network::NameOf(Application::Facts().reachability))};
    }));

    try {
        Play(options);
    } catch (...) {
        fmt::print(stderr, "qor-player: {}\n", Base::MessageOf());
        Application::RequestQuit(1);
    }
    Application::Shutdown();
    return Application::ExitCode();
}
