/*
 * Passes each log call to the current handler, at first a `StandardHandler`, which prints to
 * stderr and then raises `MessageReceived`. The handler is fetched under a lock but runs outside
 * it, so it may log or replace itself without a deadlock. A flag on each thread keeps lines logged
 * by the event's subscribers from raising the event again.
 */
#include "engine/core/Log.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/StackTrace.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"

#include <fmt/format.h>

#include <cstdio>

namespace Engine {
namespace {

std::atomic<Log::Verbosity> g_Verbosity = Log::Verbosity::Everything;

std::string_view Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Log: return "";
    case LogLevel::Warning: return "warning: ";
    default: return "error: ";
    }
}

class StandardHandler final : public LogHandler {
public:
    void Write(LogLevel level, std::string_view message, const Handle<Object>& context) override {
        Print(level, message, context);
        // Checked first, so the message is copied and a stack trace captured only when someone
        // will receive them.
        if (ShouldRaise()) {
            const bool isError = level != LogLevel::Log && level != LogLevel::Warning;
            Raise(std::string(message), isError ? Base::StackTrace::Capture(2).ToString() : "", level);
        }
    }

    void WriteException(std::exception_ptr error, const Handle<Object>& context) override {
        const Base::ErrorReport report = Base::Describe(error);
        Print(LogLevel::Exception, report.FullText(), context);
        if (ShouldRaise())
            Raise(report.kind + ": " + report.message,
                  report.stackTrace + (report.cause.empty() ? "" : "\ncaused by " + report.cause),
                  LogLevel::Exception);
    }

private:
    static void Print(LogLevel level, std::string_view text, const Handle<Object>& context) {
        // Relies on the order of `Verbosity`: at `Problems` an ordinary line needs `Everything`
        // and is dropped, while a warning passes.
        if (g_Verbosity < (level == LogLevel::Log ? Log::Verbosity::Everything : Log::Verbosity::Problems))
            return;
        // On another thread the object could be destroyed between the handle's test and the call,
        // so the line then goes without its subject.
        const std::string subject = context && Application::IsMainThread() ? context->ToString() + ": " : "";
        // Built whole and written in one call, so that lines from several threads do not mix.
        const std::string line = fmt::format("{}{}{}\n", Prefix(level), subject, text);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    static bool ShouldRaise() { return !t_Raising && !Log::MessageReceived().IsEmpty(); }

    static void Raise(const std::string& message, const std::string& trace, LogLevel level) {
        t_Raising = true;
        // Resets the flag on every way out; left set, it would silence the event on this thread
        // for good.
        const Base::ScopeExit reset([] { t_Raising = false; });
        RaiseGuarded(Log::MessageReceived(), message, trace, level);
    }

    // Per thread, so a subscriber at work here does not hide lines that other threads log
    // meanwhile. A line logged by a subscriber, or the exception it throws, is still printed.
    static inline thread_local bool t_Raising = false;
};

struct State {
    std::mutex mutex;
    std::shared_ptr<LogHandler> handler = std::make_shared<StandardHandler>();
    Log::MessageEvent messageReceived;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message, const Handle<Object>& context) {
    // The returned pointer keeps the handler alive until the call ends, even if another thread
    // replaces it meanwhile.
    Handler()->Write(level, message, context);
}

void Log::Exception(std::exception_ptr error, const Handle<Object>& context) {
    Handler()->WriteException(std::move(error), context);
}

std::shared_ptr<LogHandler> Log::Handler() {
    std::lock_guard lock(GetState().mutex);
    return GetState().handler;
}

void Log::SetHandler(std::shared_ptr<LogHandler> handler) {
    if (!handler)
        throw Base::ArgumentNullError("handler");
    std::lock_guard lock(GetState().mutex);
    // The swap leaves the old handler in the parameter, which is destroyed after the lock is
    // released. If this was its last owner, its destructor can therefore log without waiting for a
    // mutex that this thread holds.
    GetState().handler.swap(handler);
}

Log::MessageEvent& Log::MessageReceived() {
    return GetState().messageReceived;
}

void Log::SetTerminalVerbosity(Verbosity verbosity) {
    g_Verbosity = verbosity;
}

} // namespace Engine
