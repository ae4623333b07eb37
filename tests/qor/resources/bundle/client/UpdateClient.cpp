/*
 * Starts the engine on the given folders, runs the Launch coroutine frame by frame and prints its
 * outcome for the calling process to compare. The paths and the module have to be set up before
 * Launch starts.
 */
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "qor/resources/Module.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleSourceMgr.h"

#include <fmt/format.h>

using namespace Engine;
using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

namespace {

Task<> Launch(std::string server, std::string mode) {
    ResourceMgr::SetRootPath(server);
    co_await ResourceMgr::Init();
    if (mode == "update") {
        // Only update mode sets a remote list, and does so before UpdateChanges, which works from
        // it.
        BundleSourceMgr::SetRemote(
            co_await BundleSourceMgr::ReadLocalBundleSourceManifest(server + "/android/SourceManifest"));
        const auto onError = [](RetrieveResult) -> Task<> {
            fmt::print("error ");
            co_return;
        };
        co_await ResourceMgr::UpdateChanges(
            {}, [](bool succeeded) { fmt::print("finished {}", succeeded); }, onError);
    } else {
        fmt::print("{} {}", ResourceMgr::LoadText("Assets/a.txt"), ResourceMgr::LoadText("Assets/b.txt"));
    }
}

} // namespace

/// One launch of a game: STREAMING_ASSETS DATA SERVER update|play
int main(int, char** argv) {
    // The output is compared word for word, so no log line may mix into it.
    Log::SetTerminalVerbosity(Log::Verbosity::Nothing);
    Application::Facts().streamingAssetsPath = argv[1];
    Application::Facts().persistentDataPath = argv[2];
    RegisterModule();

    const Task<> launch = Launch(argv[3], argv[4]);
    // The coroutine advances only while frames run; the high rate keeps waiting short.
    while (!launch.IsDone())
        FrameLoop::Run({.frames = 2, .framesPerSecond = 1000});
    Application::Shutdown();
    return launch.HasFailed() ? 1 : 0;
}
