#include "Sample.h"
#include "engine/console/ConsoleView.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/D.h"
#include "qor/devtools/console/DebugConsoleMain.h"

#include <cstdio>

using DebugConosle::DebugConsoleMain;

namespace Sample {

void Say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The log files keep it as well. A facade that copies its lines to the engine's log would print it twice.
    if (const Qor::D* log = Qor::D::I(); log && !Qor::D::Log2DebugAlways())
        log->Log(line);
    // And the console's window, which the engine's log no longer reaches.
    if (DebugConsoleMain::HasSetup())
        if (const auto& view = DebugConsoleMain::GetInstance().ViewInstance())
            if (const auto window = view->GetComponent<Engine::ConsoleView>())
                window->AddLine(Engine::LogLevel::Log, std::string(line));
}

} // namespace Sample
