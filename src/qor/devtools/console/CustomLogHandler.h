#pragma once

#include "engine/core/Log.h"

namespace DebugConosle {

/// Stands in for the engine's log handler while the debug console runs, and passes lines on to the one that
/// it replaced only when `DebugConsoleMain::NeedToLog` is on. Safe on any thread.
class CustomLogHandler final : public Engine::LogHandler {
public:
    /// Keeps the engine's handler and takes its place. Over another of these, the one kept stays the handler
    /// that was there before the first, so that passing lines on never comes back here.
    static void Init();

    /// The handler that lines are passed on to; null before `Init`.
    static std::shared_ptr<Engine::LogHandler> PreviousHandler();

    void Write(Engine::LogLevel level, std::string_view message,
               const Engine::Handle<Engine::Object>& context) override;
    void WriteException(std::exception_ptr error, const Engine::Handle<Engine::Object>& context) override;
};

} // namespace DebugConosle
