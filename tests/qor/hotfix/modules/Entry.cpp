#include "base/Error.h"
#include "engine/assemblies/AssemblyEntry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

/// Logs the step, and fails in it when the setting "FailAt" names it.
void Reach(const std::string& step) {
    const std::string line = ASSEMBLY_NAME " " + step;
    Engine::Log::Info(line);
    if (Engine::Application::Setting("FailAt") == line)
        throw Base::InvalidOperationError(line + " failed");
}

[[gnu::constructor]] void OnMapped() {
    Reach("mapped");
}

} // namespace

namespace HotFix {

struct HotFixLogicMain {
    HotFixLogicMain() { Reach("constructed"); }
    ~HotFixLogicMain() { Engine::Log::Info(ASSEMBLY_NAME " destroyed"); }

    void Main() { Reach("main"); }
};

} // namespace HotFix

QOR_ASSEMBLY(ASSEMBLY_NAME, assembly) {
    assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
        .Constructor<>()
        .Method("Main", &HotFix::HotFixLogicMain::Main)
        .Private();
}
