/*
 * Gives each appender its name, its switch and at most one worker thread, which is stopped and
 * joined in Destroy.
 */
#include "qor/log/LogAppender.h"

#include "base/text/Text.h"
#include "qor/log/Trace.h"

#include <pthread.h>

namespace Qor::Log {

std::string AppenderName(std::string_view fullClassName) {
    constexpr std::size_t PrefixLength = 3;
    // A name without a dot is used whole, as npos + 1 wraps to 0. A last part shorter than three
    // characters throws.
    return Base::ToLower(fullClassName.substr(fullClassName.rfind('.') + 1).substr(PrefixLength));
}

bool LogAppenderBase::Create(LogAppenderContext& context) {
    QOR_TRACE_LOG("type: {0}", m_ClassName);
    m_Context = &context;
    CreateAppenderBuilder();
    return true;
}

void LogAppenderBase::SetEnable(bool enable) {
    QOR_TRACE_LOG("type: {0}, current: {1}, enable: {2}", m_ClassName, m_Enable.load(), enable);
    m_Enable = enable;
}

void LogAppenderBase::Destroy() {
    StopThread();
    QOR_TRACE_LOG("type: {0}", m_ClassName);
}

void LogAppenderBase::StartNewThread(std::function<void(std::stop_token)> task) {
    // Claims the one worker slot, which is freed when the task ends. Starting again then joins the
    // finished thread in the assignment below.
    if (m_IsWorking.exchange(true))
        return;
    m_Thread = std::jthread([this, task = std::move(task)](const std::stop_token& stop) {
        constexpr std::size_t LongestThreadName = 15;
        // Linux takes at most 15 bytes and a terminator, and refuses a longer name outright.
        pthread_setname_np(pthread_self(), m_ClassName.substr(0, LongestThreadName).c_str());
        Guard([&] { task(stop); });
        m_IsWorking = false;
    });
    QOR_TRACE_LOG("type: {0}", m_ClassName);
}

} // namespace Qor::Log
