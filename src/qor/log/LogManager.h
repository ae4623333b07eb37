#pragma once

#include "qor/log/LogAppender.h"

#include <deque>

namespace Qor::Log {

/// The log's back end: hands the lines of `D` and of the engine to every appender.
///
///     LogManager::Init({{"LogPath", folder}, {"udp.IP", "192.0.2.1"}}, "file");
///     LogManager::AppenderEnable("udp", true);
///
/// `Append` and `SetContext` are safe on any thread; the rest is for the main thread. The manager owns the
/// appenders and destroys them when the app quits.
class LogManager {
public:
    using AppenderFactory = std::function<std::unique_ptr<ILogAppender>()>;

    /// `Kind::ClassName` gives the appender its name; see `AppenderName`. A later kind replaces an earlier
    /// one.
    template <std::derived_from<ILogAppender> Kind>
    static void RegisterAppender() {
        RegisterAppender(Kind::ClassName, [] { return std::make_unique<Kind>(); });
    }
    static void RegisterAppender(std::string_view fullClassName, AppenderFactory factory);

    /// Adds to the context, enables `appender` unless that is empty, and starts listening.
    static void Init(const LogAppenderContext::Values& context, const std::string& appender);

    /// Creates the appender if need be, even to disable it. An empty name means all that exist.
    static void AppenderEnable(const std::string& name, bool enable);

    /// Appenders see a new value only after `SetContextChanged`.
    static void SetContext(std::string key, LogAppenderContext::Value value);
    static void SetContextChanged();

    static void Append(Engine::LogLevel type, const LogArgument& val0, const LogArgument& val1,
                       const LogArgument& val2);
    static void Append(Engine::LogLevel type, const LogArgument& val0, const LogArgument& val1,
                       const LogArgument& val2, const LogArgument& val3, const LogArgument& val4);
    static void AppendNewFile(const std::string& fileName);

    /// Gives each appender up to `limit` to write what it has queued. Call it before ending the process
    /// abruptly.
    static void Drain(std::chrono::milliseconds limit);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<ILogAppender> appender;
    };
    using Table = std::vector<Entry>;

    static LogManager& Instance();
    static void OnReceivedLog(const std::string& message, const std::string& stackTrace,
                              Engine::LogLevel type);
    static void OnReceivedLogQor(Engine::LogLevel type, std::string_view line);
    static void OnApplicationQuit();

    void Initialize(const LogAppenderContext::Values& context, const std::string& defaultAppender);
    void Start();
    void UnInitialize();
    void SetAppenderEnable(const std::string& name, bool enable);
    void AddLogAppender(const std::string& name, bool enable);
    void Append(Engine::LogLevel type, std::initializer_list<const LogArgument*> values);
    void AppendFile(const std::string& fileName);

    const Table& Appenders() const { return *m_LogAppenders.load(std::memory_order_acquire); }
    void SetAppenders(Table table);
    template <class Call>
    void ForEachAppender(Call call) const;
    template <class Call>
    static void ForEachAppender(const Table& appenders, Call call);

    std::map<std::string, AppenderFactory> m_AppenderRegisters;
    LogAppenderContext m_AppenderContext;

    // The table changes only a few times in a run. Every version is kept, so that a logging thread can walk
    // the one it found without a lock.
    std::deque<Table> m_TableVersions{Table()};
    std::atomic<const Table*> m_LogAppenders = &m_TableVersions.back();

    Base::EventToken m_EngineHook{}, m_FacadeHook{}, m_QuitHook{};
};

} // namespace Qor::Log
