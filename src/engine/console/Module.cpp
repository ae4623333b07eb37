/*
 * Makes `ConsoleView` known to reflection at most once: the exchange on a static flag turns
 * repeated calls into no-ops, and the modules that the view depends on are registered before it.
 */
#include "engine/console/Module.h"

#include "base/reflection/Registration.h"
#include "engine/console/ConsoleView.h"
#include "engine/core/Module.h"
#include "engine/input/Module.h"
#include "engine/ui/Module.h"

namespace Engine {

void RegisterConsoleModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    RegisterUiModule();
    RegisterInputModule();
    EngineAssembly()
        .Class<ConsoleView, Component>("Engine.ConsoleView")
        .Constructor<>()
        .Field("maxLines", &ConsoleView::maxLines);
}

} // namespace Engine
