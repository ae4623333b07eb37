#include "Tally.h"
#include "engine/assemblies/AssemblyEntry.h"
#include "engine/core/Clock.h"

namespace HotFix {

// The same name as the first assembly's class, with another layout.
struct HotFixLogicMain {
    virtual ~HotFixLogicMain() = default;

    std::string Main() {
        Tally<int>::value += static_cast<int>(10 * Engine::Clock::TimeScale());
        return name;
    }

    std::string name = "second";
};

} // namespace HotFix

QOR_ASSEMBLY("Second", assembly) {
    assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
        .Constructor<>()
        .Method("Main", &HotFix::HotFixLogicMain::Main);
}
