#include "qor/devtools/console/CustomLogHandler.h"

#include "base/Immortal.h"
#include "qor/devtools/console/DebugConsoleMain.h"

#include <mutex>

namespace DebugConosle {
namespace {

struct Previous {
    std::mutex mutex;
    std::shared_ptr<Engine::LogHandler> handler;
};

Previous& GetPrevious() {
    static Base::Immortal<Previous> previous;
    return *previous;
}

} // namespace

void CustomLogHandler::Init() {
    const std::shared_ptr<Engine::LogHandler> current = Engine::Log::Handler();
    {
        Previous& previous = GetPrevious();
        const std::lock_guard lock(previous.mutex);
        if (!std::dynamic_pointer_cast<CustomLogHandler>(current))
            previous.handler = current;
    }
    Engine::Log::SetHandler(std::make_shared<CustomLogHandler>());
}

std::shared_ptr<Engine::LogHandler> CustomLogHandler::PreviousHandler() {
    Previous& previous = GetPrevious();
    const std::lock_guard lock(previous.mutex);
    return previous.handler;
}

void CustomLogHandler::Write(Engine::LogLevel level, std::string_view message,
                             const Engine::Handle<Engine::Object>& context) {
    if (DebugConsoleMain::NeedToLog())
        if (const auto previous = PreviousHandler())
            previous->Write(level, message, context);
}

void CustomLogHandler::WriteException(std::exception_ptr error,
                                      const Engine::Handle<Engine::Object>& context) {
    if (DebugConsoleMain::NeedToLog())
        if (const auto previous = PreviousHandler())
            previous->WriteException(std::move(error), context);
}

} // namespace DebugConosle
