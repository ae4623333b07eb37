#include "Options.h"
#include "Package.h"
#include "base/Error.h"
#include "engine/assets/Module.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "qor/common/Module.h"
#include "qor/resources/Module.h"

#include <fmt/format.h>

#include <csignal>

using namespace Engine;

namespace {

void RegisterModules() {
    RegisterAssetsModule();
    Qor::Common::RegisterModule();
    Qor::ResourceManagement::RegisterModule();
}

void Play(const Player::Options& options) {
    const Player::Package package(options.package, options.data);
    RegisterModules();
    RaiseGuarded(Application::BeforeFirstScene());
    package.LoadFirstScene();
    FrameLoop::Run({.frames = options.frames, .framesPerSecond = options.unpaced ? 0.0 : 60.0});
}

} // namespace

int main(int argc, char** argv) {
    const auto options = Player::Options::Parse(argc, argv);
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { Application::RequestQuit(); });
    std::signal(SIGPIPE, SIG_IGN);

    try {
        Play(options);
    } catch (...) {
        fmt::print(stderr, "qor-player: {}\n", Base::MessageOf());
        Application::RequestQuit(1);
    }
    Application::Shutdown();
    return Application::ExitCode();
}
