/*
 * Holds the app's facts, events and quit request, and ends the app in a fixed order. Facts and
 * events live in one immortal state made on first use, while the quit flag and exit code are
 * separate atomics. `RequestQuit` only records the wish; the frame loop polls the flag between
 * frames, and the teardown itself waits for the host's call to `Shutdown`.
 */
#include "engine/core/Application.h"

#include "base/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/WorkerPool.h"

#include <unistd.h>

namespace Engine {
namespace {

constexpr std::chrono::seconds PoolGracePeriod{5};

struct State {
    HostFacts facts;
    Base::Event<> beforeFirstScene, quitting, closing;
    Base::Event<bool> focusChanged, pauseChanged;
    bool isShutDown = false;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

// Outside the state: a signal handler must not be the first to use a lazily made static.
std::atomic<bool> g_QuitRequested = false;
std::atomic<int> g_ExitCode = 0;

} // namespace

HostFacts& Application::Facts() {
    return GetState().facts;
}

std::optional<std::string> Application::Setting(std::string_view name) {
    const auto found = Facts().settings.find(name);
    return found == Facts().settings.end() ? std::nullopt : std::optional(found->second);
}

bool Application::IsMainThread() {
    // On Linux the first thread's id equals the process id. The answer is kept per thread, so each
    // thread asks the system only once.
    thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

Base::Event<>& Application::BeforeFirstScene() {
    return GetState().beforeFirstScene;
}

Base::Event<bool>& Application::FocusChanged() {
    return GetState().focusChanged;
}

Base::Event<bool>& Application::PauseChanged() {
    return GetState().pauseChanged;
}

Base::Event<>& Application::Quitting() {
    return GetState().quitting;
}

Base::Event<>& Application::Closing() {
    return GetState().closing;
}

void Application::RequestQuit(int exitCode) {
    // A zero never replaces an earlier code: `RequestQuit(3)` followed by `RequestQuit()` still
    // ends with 3. The code is stored before the flag, so whoever sees the flag also sees the
    // code.
    if (exitCode != 0)
        g_ExitCode = exitCode;
    g_QuitRequested = true;
}

bool Application::IsQuitRequested() {
    return g_QuitRequested;
}

int Application::ExitCode() {
    return g_ExitCode;
}

void Application::Shutdown() {
    // Set before the events are raised, so a handler that calls `Shutdown` itself returns at once
    // instead of raising them again.
    if (std::exchange(GetState().isShutDown, true))
        return;
    RaiseGuarded(Quitting());
    RaiseGuarded(Closing());
    if (!WorkerPool::WaitUntilIdle(PoolGracePeriod))
        Log::Warning("Background jobs were still running when the app ended.");
    // Last, so that what the handlers and the finished jobs changed is saved too.
    Preferences::Save();
}

} // namespace Engine
