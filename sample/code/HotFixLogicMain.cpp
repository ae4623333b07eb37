#include "Sample.h"
#include "base/Error.h"
#include "base/text/Parse.h"
#include "engine/assemblies/AssemblyEntry.h"
#include "engine/core/Application.h"
#include "engine/core/Waits.h"
#include "qor/boot/Boot.h"
#include "qor/boot/GameStateMgr.h"
#include "qor/common/D.h"

using namespace Engine;
using namespace Sample;
using Boot::GameState;
using Boot::GameStateMgr;

namespace {

/// For `scripts/run --frames`, and for `--tools`, whose picture is taken when the run ends: without a count
/// of frames, the run ends once the tour has played.
Task<> QuitIfAsked(Task<> tour) {
    if (const auto frames = Base::ParseNumber<int>(Application::Setting("SampleFrames").value_or(""))) {
        for (int frame = 0; frame < *frames; ++frame)
            co_await NextFrame();
        Application::RequestQuit();
    } else if (!Application::Setting("SampleTools").value_or("").empty()) {
        co_await tour;
        Application::RequestQuit();
    }
}

Task<> Play() {
    GameStateMgr::I().SwitchState(GameState::GS_Hotfix);
    const bool isOnline = co_await ConnectToServer();
    if (!isOnline) {
        Say("offline: no update and no streaming; playing what is on the device");
    } else if (co_await UpdateContent()) {
        // Loaded code cannot be replaced, so the new version takes a new process.
        Say("restarting into the new version");
        Boot::Boot::ReBoot();
        co_return;
    }

    GameStateMgr::I().SwitchState(GameState::GS_Init);
    Say(Qor::ResourceMgr::LoadText("Assets/Sample/Main/Greeting.txt"));
    ShowStage();
    ShowSea();
    ShowCharacter();
    StartControls();
    const Task<> tour = StartDevTools();
    ServeEvaluationIfAsked();

    GameStateMgr::I().SwitchState(GameState::GS_Playing);
    if (isOnline)
        if (const Handle<Material> paint = co_await StreamHarbour())
            PaintCrate(paint);
    Say("sample ready");
    co_await QuitIfAsked(tour);
}

Task<> PlayOrQuit() {
    try {
        co_await Play();
    } catch (...) {
        // Not to the engine's log, which the console silences.
        Say("error: " + Base::MessageOf());
        Application::RequestQuit(1);
    }
}

} // namespace

namespace HotFix {

/// Where the boot sequence hands over to the game.
class HotFixLogicMain {
public:
    void Main() {
        Say(Base::Format("sample version {0}", SAMPLE_VERSION));
        Qor::D::SetEnableGroup({"Global", "Boot"}); // Their lines go to the log file.
        StartDriver();
        PlayOrQuit().Forget();
    }
};

} // namespace HotFix

QOR_ASSEMBLY("Sample", assembly) {
    assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
        .Constructor<>()
        .Method("Main", &HotFix::HotFixLogicMain::Main);
    DeclareDevTools(assembly);
}
