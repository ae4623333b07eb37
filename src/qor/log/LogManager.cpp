#include "qor/log/LogManager.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "qor/log/Trace.h"

using Engine::LogLevel;

namespace Qor::Log {
namespace {

constexpr std::size_t PooledItems = 100;

template <class Event, class Handler>
void Reconnect(Event& event, Base::EventToken& token, Handler handler) {
    event.Remove(token);
    token = event.Add(handler);
}

} // namespace

LogManager& LogManager::Instance() {
    static Base::Immortal<LogManager> instance;
    return *instance;
}

void LogManager::RegisterAppender(std::string_view fullClassName, AppenderFactory factory) {
    Instance().m_AppenderRegisters[AppenderName(fullClassName)] = std::move(factory);
}

void LogManager::Init(const LogAppenderContext::Values& context, const std::string& appender) {
    Instance().Initialize(context, appender);
    Instance().Start();
}

void LogManager::AppenderEnable(const std::string& name, bool enable) {
    Instance().SetAppenderEnable(name, enable);
}

void LogManager::SetContext(std::string key, LogAppenderContext::Value value) {
    Instance().m_AppenderContext.Set(std::move(key), std::move(value));
}

void LogManager::SetContextChanged() {
    Instance().ForEachAppender([](ILogAppender& appender) { appender.OnContextChanged(); });
}

void LogManager::Append(LogLevel type, const LogArgument& val0, const LogArgument& val1,
                        const LogArgument& val2) {
    Instance().Append(type, {&val0, &val1, &val2});
}

void LogManager::Append(LogLevel type, const LogArgument& val0, const LogArgument& val1,
                        const LogArgument& val2, const LogArgument& val3, const LogArgument& val4) {
    Instance().Append(type, {&val0, &val1, &val2, &val3, &val4});
}

void LogManager::AppendNewFile(const std::string& fileName) {
    Instance().AppendFile(fileName);
}

void LogManager::Drain(std::chrono::milliseconds limit) {
    Instance().ForEachAppender([&](ILogAppender& appender) { appender.Drain(limit); });
}

void LogManager::OnReceivedLog(const std::string& message, const std::string& stackTrace, LogLevel type) {
    switch (type) {
    case LogLevel::Error: return Append(type, "ERROR", message, stackTrace);
    case LogLevel::Warning: return Append(type, "WARNING", message, stackTrace);
    case LogLevel::Log: return Append(type, "LOG", message, "");
    case LogLevel::Exception: return Append(type, "EXCEPTION", message, stackTrace);
    case LogLevel::Assert: return;
    }
}

void LogManager::OnReceivedLogQor(LogLevel type, std::string_view line) {
    if (type == LogLevel::Warning)
        Append(type, "WARNING", line, "");
    else if (type == LogLevel::Log)
        Append(type, "LOG", line, "");
}

void LogManager::OnApplicationQuit() {
    Append(LogLevel::Log, "LOG", "LogManager destroy by OnApplicationQuit", "");
    Instance().UnInitialize();
}

void LogManager::Initialize(const LogAppenderContext::Values& context, const std::string& defaultAppender) {
    for (const auto& [key, value] : context)
        m_AppenderContext.Set(key, value);
    if (!defaultAppender.empty())
        SetAppenderEnable(defaultAppender, true);
}

void LogManager::Start() {
    Reconnect(Engine::Log::MessageReceived(), m_EngineHook, &OnReceivedLog);
    Reconnect(D::LogMessageReceived(), m_FacadeHook, &OnReceivedLogQor);
    Reconnect(Engine::Application::Quitting(), m_QuitHook, &OnApplicationQuit);
}

void LogManager::UnInitialize() {
    ForEachAppender([](ILogAppender& appender) { appender.Destroy(); });
    SetAppenders({});
}

void LogManager::SetAppenderEnable(const std::string& name, bool enable) {
    bool exists = false;
    for (const Entry& entry : Appenders()) {
        if (name.empty() || entry.name == name) {
            entry.appender->SetEnable(enable);
            exists = true;
        }
    }
    if (!exists && !name.empty())
        AddLogAppender(name, enable);
}

void LogManager::AddLogAppender(const std::string& name, bool enable) {
    const auto kind = m_AppenderRegisters.find(name);
    if (kind == m_AppenderRegisters.end())
        return D::Error("appender type not exist: {0}, enable: {1}", name, enable);

    Guard([&] {
        const std::shared_ptr<ILogAppender> appender = kind->second();
        if (!Base::Require(appender, "The new appender").Create(m_AppenderContext))
            return;
        Table table = Appenders();
        table.push_back({name, appender});
        SetAppenders(std::move(table));
        appender->SetEnable(enable);
    });
}

void LogManager::Append(LogLevel type, std::initializer_list<const LogArgument*> values) {
    // Before Init and after quitting there is nobody to write a line, and it costs no item.
    const Table& appenders = Appenders();
    if (appenders.empty())
        return;

    std::shared_ptr<LogItem> acquired = LogItemPool::Acquire(values.size(), PooledItems);
    LogItem& item = *acquired;
    for (std::size_t i = 0; i < values.size(); ++i)
        item.Value()[i].Assign(*values.begin()[i]);

    // Our own hold keeps a quick worker from pooling the item before the next appender has seen it.
    const std::shared_ptr<LogItem>& handedOut = item.KeepSelf(std::move(acquired));
    item.AddRef();
    bool accepted = false;
    ForEachAppender(appenders, [&](ILogAppender& appender) { accepted |= appender.Append(type, handedOut); });
    if (accepted)
        item.Release();
    else
        item.DropSelf(); // Nobody took it, so it goes now rather than back to the pool.
}

void LogManager::AppendFile(const std::string& fileName) {
    ForEachAppender([&](ILogAppender& appender) { appender.AppendFile(fileName); });
}

void LogManager::SetAppenders(Table table) {
    m_LogAppenders = &m_TableVersions.emplace_back(std::move(table));
}

template <class Call>
void LogManager::ForEachAppender(Call call) const {
    ForEachAppender(Appenders(), call);
}

template <class Call>
void LogManager::ForEachAppender(const Table& appenders, Call call) {
    for (const Entry& entry : appenders)
        Guard([&] { call(*entry.appender); });
}

} // namespace Qor::Log
