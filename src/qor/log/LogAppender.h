#pragma once

#include "qor/log/ILogAppender.h"

#include <thread>

namespace Qor::Log {

/// "Qor.Log.LogFile" gives "file".
std::string AppenderName(std::string_view fullClassName);

/// The part of `LogAppender<T>` that does not depend on the settings: the switch and the one worker thread.
class LogAppenderBase : public ILogAppender {
public:
    std::string Name() const { return AppenderName(m_ClassName); }

    bool Create(LogAppenderContext& context) override;
    void OnContextChanged() override { UpdateAppenderBuilder(); }
    bool Append(Engine::LogLevel, const std::shared_ptr<LogItem>&) override { return false; }
    bool AppendFile(const std::string&) override { return false; }
    void SetEnable(bool enable) override;
    virtual bool IsEnable() const { return m_Enable; }

    /// Stops the worker and waits for it to leave the line or file that it is at; the queue is not worked
    /// off.
    void Destroy() override;

protected:
    explicit LogAppenderBase(std::string_view fullClassName) : m_ClassName(fullClassName) {}

    LogAppenderContext* Context() const { return m_Context; }

    /// Does nothing while a worker runs. A class that starts one calls `StopThread` in its destructor.
    void StartNewThread(std::function<void(std::stop_token)> task);
    void StopThread() { m_Thread = {}; }

    virtual void CreateAppenderBuilder() = 0;
    virtual void UpdateAppenderBuilder() = 0;

private:
    std::string m_ClassName;
    LogAppenderContext* m_Context = nullptr;
    std::atomic<bool> m_Enable = false;
    std::atomic<bool> m_IsWorking = false;
    std::jthread m_Thread;
};

/// An appender with settings `T`, which it reads from the context. `T` lists its fields:
///
///     struct Builder {
///         std::int32_t Port = 80;
///         void ForEachField(auto visit) { visit("Port", Port); }
///     };
template <class T>
class LogAppender : public LogAppenderBase {
public:
    /// As they were last read. A change publishes a new object, so any thread may keep this one.
    std::shared_ptr<const T> Settings() const {
        std::lock_guard lock(m_BuilderMutex);
        return m_Builder;
    }

protected:
    using LogAppenderBase::LogAppenderBase;

    void Publish(T builder) {
        std::lock_guard lock(m_BuilderMutex);
        m_Builder = std::make_shared<const T>(std::move(builder));
    }

    void CreateAppenderBuilder() final {
        Publish(T());
        UpdateAppenderBuilder();
    }

    /// A value of the wrong type throws, and leaves all settings as they were.
    void UpdateAppenderBuilder() final {
        if (!Context() || !Settings())
            return;
        T builder = *Settings();
        builder.ForEachField([this](const std::string& name, auto& field) {
            field = Context()->Get(name, field);
            field = Context()->Get(Name() + "." + name, field);
        });
        Publish(std::move(builder));
    }

private:
    mutable std::mutex m_BuilderMutex;
    std::shared_ptr<const T> m_Builder;
};

} // namespace Qor::Log
