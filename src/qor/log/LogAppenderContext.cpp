#include "qor/log/LogAppenderContext.h"

#include "base/text/DateTime.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "qor/log/LogManager.h"

namespace Qor::Log {
namespace {

// Taken as the library loads with the process: the first context is made only once the engine has started,
// and a launch's log files and streams are named after the moment it began.
const std::string g_LaunchTime = Base::DateTime::Local(Engine::Clock::Now()).ToString("yyyyMMddHHmmss");

} // namespace

LogAppenderContext::LogAppenderContext() {
    Set(KeyOf(ContextDataName::LaunchTime), g_LaunchTime);
}

std::string LogAppenderContext::KeyOf(ContextDataName name) {
    static constexpr std::array Keys{"GameID", "ENV", "UDID", "LaunchTime", "LogPath", "MaxLogSize"};
    return Keys.at(static_cast<std::size_t>(name));
}

void LogAppenderContext::Set(std::string key, Value value) {
    std::lock_guard lock(m_Mutex);
    m_Context.insert_or_assign(std::move(key), std::move(value));
}

void LogAppenderContext::RunInMainThread(std::function<void()> action) const {
    if (action)
        Engine::FrameLoop::Post(std::move(action));
}

void LogAppenderContext::AppendNewFile(const std::string& fileName) const {
    LogManager::AppendNewFile(fileName);
}

std::optional<LogAppenderContext::Value> LogAppenderContext::Find(std::string_view key) const {
    std::lock_guard lock(m_Mutex);
    const auto found = m_Context.find(key);
    return found == m_Context.end() ? std::nullopt : std::optional(found->second);
}

} // namespace Qor::Log
