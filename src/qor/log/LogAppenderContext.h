#pragma once

#include "base/Error.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace Qor::Log {

/// The settings that all appenders read. "Port" applies to every appender that has such a setting, and
/// "udp.Port" to that one appender, where it wins. Safe on any thread.
class LogAppenderContext {
public:
    /// The keys that the framework knows; see `KeyOf`.
    enum class ContextDataName { GameID, ENV, UDID, LaunchTime, LogPath, MaxLogSize };

    using Value = std::variant<std::string, std::int32_t, std::int64_t, bool>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// Holds "LaunchTime", the local time at which the process started.
    LogAppenderContext();

    static std::string KeyOf(ContextDataName name);

    void Set(std::string key, Value value);

    /// A 32-bit integer also serves as a 64-bit one; any other mismatch throws `InvalidCastError`.
    template <class T>
    T Get(std::string_view key, T defaultVal) const {
        const std::optional<Value> value = Find(key);
        if (!value)
            return defaultVal;
        if (const T* exact = std::get_if<T>(&*value))
            return *exact;
        if constexpr (std::same_as<T, std::int64_t>)
            if (const auto* narrow = std::get_if<std::int32_t>(&*value))
                return *narrow;
        throw Base::InvalidCastError("The log setting \"" + std::string(key) + "\" has the wrong type.");
    }

    /// Runs the action in the next frame.
    void RunInMainThread(std::function<void()> action) const;

    /// Tells every appender of a finished log file. Main thread only.
    void AppendNewFile(const std::string& fileName) const;

private:
    std::optional<Value> Find(std::string_view key) const;

    mutable std::mutex m_Mutex;
    Values m_Context;
};

} // namespace Qor::Log
