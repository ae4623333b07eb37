#pragma once

#include "engine/core/Log.h"
#include "qor/log/LogAppenderContext.h"
#include "qor/log/LogItem.h"

#include <chrono>

namespace Qor::Log {

/// A destination of log lines or finished log files. `Append` is entered on every thread that logs, also
/// during and after `Destroy`, and should only queue; the rest is called on the main thread.
class ILogAppender {
public:
    virtual ~ILogAppender() = default;

    /// The context outlives the appender.
    virtual bool Create(LogAppenderContext& context) = 0;
    virtual void OnContextChanged() = 0;

    /// These two answer whether the appender took what it was offered.
    virtual bool Append(Engine::LogLevel type, const std::shared_ptr<LogItem>& log) = 0;
    virtual bool AppendFile(const std::string& fileName) = 0;

    virtual void SetEnable(bool enable) = 0;
    virtual void Destroy() = 0;

    /// Waits, for at most `limit`, until the lines taken so far would survive the end of the process.
    virtual void Drain(std::chrono::milliseconds /*limit*/) {}
};

} // namespace Qor::Log
