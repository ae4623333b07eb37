/*
 * Builds the first module: Main leaves its marks in the host's counter and time scale, and Throw
 * raises an error for the host to catch.
 */
#include "Tally.h"
#include "base/Error.h"
#include "engine/assemblies/AssemblyEntry.h"
#include "engine/core/Clock.h"

namespace HotFix {

// Not inlined, so that it has its own frame in the stack trace.
[[gnu::noinline]] static void PrivateThrower() {
    throw Base::KeyNotFoundError("from the first");
}

struct HotFixLogicMain {
    virtual ~HotFixLogicMain() = default;

    std::string Main() {
        Tally<int>::value += 1;
        Engine::Clock::SetTimeScale(2);
        return "first";
    }
};

} // namespace HotFix

QOR_ASSEMBLY("First", assembly) {
    assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
        .Constructor<>()
        .Method("Main", &HotFix::HotFixLogicMain::Main)
        .Method("Throw", &HotFix::PrivateThrower);
}
