#pragma once

#include "qor/log/LogAppender.h"
#include "qor/log/WorkQueue.h"

namespace Qor::Log {

/// One appender's hold on a log item that keeps itself alive while held (`LogItem::KeepSelf`).
class HeldItem {
public:
    explicit HeldItem(const std::shared_ptr<LogItem>& item) : m_Item(item.get()) { m_Item->AddRef(); }
    HeldItem(HeldItem&& other) noexcept : m_Item(std::exchange(other.m_Item, nullptr)) {}
    /// The item given up is released when `other` goes.
    HeldItem& operator=(HeldItem&& other) noexcept {
        std::swap(m_Item, other.m_Item);
        return *this;
    }
    ~HeldItem() {
        if (m_Item)
            m_Item->Release();
    }

    const LogItem& operator*() const { return *m_Item; }

private:
    LogItem* m_Item;
};

/// An appender that queues log lines for its worker, up to the setting `MaxQueueSize`.
template <class T>
class LineAppender : public LogAppender<T> {
public:
    bool Create(LogAppenderContext& context) override {
        const bool created = LogAppender<T>::Create(context);
        m_Queue.SetLimit(this->Settings()->MaxQueueSize);
        return created;
    }

    void OnContextChanged() override {
        LogAppender<T>::OnContextChanged();
        m_Queue.SetLimit(this->Settings()->MaxQueueSize);
    }

    bool Append(Engine::LogLevel, const std::shared_ptr<LogItem>& log) override {
        return log && this->IsEnable() && m_Queue.TryPush([&] { return HeldItem(log); });
    }

    void Destroy() override {
        LogAppender<T>::Destroy();
        m_Queue.Close();
    }

    void Drain(std::chrono::milliseconds limit) override { m_Queue.WaitUntilIdle(limit); }

protected:
    using LogAppender<T>::LogAppender;

    WorkQueue<HeldItem> m_Queue;
};

} // namespace Qor::Log
