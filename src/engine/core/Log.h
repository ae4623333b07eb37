#pragma once

#include "base/Event.h"
#include "engine/core/Handle.h"

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

class Object;

enum class LogLevel : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Receives everything that is written to the log, on the thread that wrote it.
class LogHandler {
public:
    virtual ~LogHandler() = default;
    virtual void Write(LogLevel level, std::string_view message, const Handle<Object>& context) = 0;
    virtual void WriteException(std::exception_ptr error, const Handle<Object>& context) = 0;
};

/// The engine's log. Safe on any thread, also while the process exits.
///
/// The first handler prints to the terminal and raises `MessageReceived`; one that takes its place and does
/// not pass lines on silences both.
class Log {
public:
    static void Write(LogLevel level, std::string_view message, const Handle<Object>& context = {});
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message, const Handle<Object>& context = {}) {
        Write(LogLevel::Error, message, context);
    }

    /// Inside a catch block the argument can be left out.
    static void Exception(std::exception_ptr error = std::current_exception(),
                          const Handle<Object>& context = {});

    static std::shared_ptr<LogHandler> Handler();
    static void SetHandler(std::shared_ptr<LogHandler> handler);

    /// Raised on the thread that logged, and not for lines that its own handlers write. Errors and exceptions
    /// have a stack trace.
    using MessageEvent = Base::Event<const std::string& /*message*/, const std::string& /*trace*/, LogLevel>;
    static MessageEvent& MessageReceived();

    /// What the terminal shows; `MessageReceived` gets everything regardless.
    enum class Verbosity { Nothing, Problems, Everything };
    static void SetTerminalVerbosity(Verbosity verbosity);
};

/// Runs a callback of the game. What it throws is logged, and the answer is then false.
template <class Callback>
bool RunGuarded(Callback&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        Log::Exception();
        return false;
    }
}

/// Raises an event so that a handler that throws is logged and does not keep the others from running.
template <class... Args, class... Values>
void RaiseGuarded(const Base::Event<Args...>& event, Values&&... values) {
    event.ForEach([&](const auto& handler) { RunGuarded([&] { handler(values...); }); });
}

} // namespace Engine
