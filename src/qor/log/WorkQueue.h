#pragma once

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Qor::Log {

/// Carries work from any thread to an appender's one worker:
///
///     while (queue.WaitForSignal(stop))
///         while (auto item = queue.TryPop()) ...
template <class T>
class WorkQueue {
public:
    void SetLimit(std::int32_t limit) {
        std::lock_guard lock(m_Mutex);
        m_Limit = static_cast<std::size_t>(std::max(limit, 0));
    }

    /// Queues what `make` gives, unless the queue is full or closed. A full queue still signals, so that a
    /// worker that has given up after a failure tries again.
    template <class Make>
    bool TryPush(Make&& make) {
        std::unique_lock lock(m_Mutex);
        const bool hasRoom = !m_Closed && m_Items.size() < m_Limit;
        if (hasRoom)
            m_Items.push_back(make());
        if (!std::exchange(m_Signalled, true) && m_WorkerIsIdle) {
            lock.unlock();
            m_Changed.notify_all();
        }
        return hasRoom;
    }

    std::optional<T> TryPop() {
        std::lock_guard lock(m_Mutex);
        if (m_Items.empty())
            return std::nullopt;
        std::optional<T> item = std::move(m_Items.front());
        m_Items.pop_front();
        return item;
    }

    bool IsEmpty() const {
        std::lock_guard lock(m_Mutex);
        return m_Items.empty();
    }

    /// Takes the signal before the worker drains, so that nothing pushed meanwhile is stranded. False on a
    /// stop.
    bool WaitForSignal(const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] {
            std::lock_guard lock(m_Mutex);
            m_Changed.notify_all();
        });
        std::unique_lock lock(m_Mutex);
        m_WorkerIsIdle = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_Signalled || stop.stop_requested(); });
        m_WorkerIsIdle = m_Signalled = false;
        return !stop.stop_requested();
    }

    /// Runs `report` so that the line it logs, which comes back to this queue, does not wake the worker.
    template <class Report>
    void WithoutSignal(Report&& report) {
        report();
        std::lock_guard lock(m_Mutex);
        m_Signalled = false;
    }

    /// Until the worker has answered every signal so far.
    void WaitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait_for(lock, limit, [this] { return m_WorkerIsIdle && !m_Signalled; });
    }

    /// Refuses everything from now on, and hands out what was still waiting.
    std::deque<T> Close() {
        std::lock_guard lock(m_Mutex);
        m_Closed = true;
        return std::exchange(m_Items, {});
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<T> m_Items;
    std::size_t m_Limit = std::numeric_limits<std::size_t>::max();
    bool m_Signalled = false;
    bool m_WorkerIsIdle = false;
    bool m_Closed = false;
};

} // namespace Qor::Log
