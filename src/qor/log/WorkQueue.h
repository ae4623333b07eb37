#pragma once

#include "qor/log/SpinMutex.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace Qor::Log {

/// Carries work from any thread to an appender's one worker:
///
///     while (queue.WaitForSignal(stop))
///         while (auto item = queue.TryPop()) ...
///
/// The items have a spinning lock of their own: a logging thread that met the worker at a sleeping lock would
/// pay for waking it, which costs more than a line. Only the worker ever sleeps, on the signal.
template <class T>
class WorkQueue {
public:
    void SetLimit(std::int32_t limit) {
        std::lock_guard lock(m_ItemsMutex);
        m_Limit = static_cast<std::size_t>(std::max(limit, 0));
    }

    /// Queues what `make` gives, unless the queue is full or closed. A full queue still signals, so that a
    /// worker that has given up after a failure tries again.
    template <class Make>
    bool TryPush(Make&& make) {
        bool hasRoom = false;
        {
            std::lock_guard lock(m_ItemsMutex);
            hasRoom = !m_Closed && m_Items.size() < m_Limit;
            if (hasRoom)
                m_Items.push_back(make());
        }
        // The worker sets its flag before it tests ours, and we set ours before we test its, so one of us
        // sees the other. Taking the lock orders the wake-up after a worker that is about to sleep.
        if (!m_Signalled.load() && !m_Signalled.exchange(true) && m_WorkerIsIdle.load()) {
            {
                const std::lock_guard lock(m_WaitMutex);
            }
            m_Changed.notify_all();
        }
        return hasRoom;
    }

    std::optional<T> TryPop() {
        std::lock_guard lock(m_ItemsMutex);
        if (m_Items.empty())
            return std::nullopt;
        std::optional<T> item = std::move(m_Items.front());
        m_Items.pop_front();
        return item;
    }

    /// Moves up to `most` items to the end of `into` in one go, so that the worker meets the loggers at the
    /// lock once a batch rather than once a line. False when there was none.
    bool TryPopSome(std::deque<T>& into, std::size_t most) {
        std::lock_guard lock(m_ItemsMutex);
        if (m_Items.empty())
            return false;
        if (into.empty() && m_Items.size() <= most) {
            into.swap(m_Items);
            return true;
        }
        const auto end = m_Items.begin() + static_cast<std::ptrdiff_t>(std::min(most, m_Items.size()));
        std::move(m_Items.begin(), end, std::back_inserter(into));
        m_Items.erase(m_Items.begin(), end);
        return true;
    }

    bool IsEmpty() const {
        std::lock_guard lock(m_ItemsMutex);
        return m_Items.empty();
    }

    /// Takes the signal before the worker drains, so that nothing pushed meanwhile is stranded. False on a
    /// stop.
    bool WaitForSignal(const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] {
            std::lock_guard lock(m_WaitMutex);
            m_Changed.notify_all();
        });
        std::unique_lock lock(m_WaitMutex);
        m_WorkerIsIdle = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_Signalled.load() || stop.stop_requested(); });
        m_WorkerIsIdle = false;
        m_Signalled = false;
        return !stop.stop_requested();
    }

    /// Runs `report` so that the line it logs, which comes back to this queue, does not wake the worker.
    template <class Report>
    void WithoutSignal(Report&& report) {
        report();
        m_Signalled = false;
    }

    /// Until the worker has answered every signal so far.
    void WaitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_WaitMutex);
        m_Changed.wait_for(lock, limit, [this] { return m_WorkerIsIdle.load() && !m_Signalled.load(); });
    }

    /// Refuses everything from now on, and hands out what was still waiting.
    std::deque<T> Close() {
        std::lock_guard lock(m_ItemsMutex);
        m_Closed = true;
        return std::exchange(m_Items, {});
    }

private:
    mutable SpinMutex m_ItemsMutex;
    std::deque<T> m_Items;
    std::size_t m_Limit = std::numeric_limits<std::size_t>::max();
    bool m_Closed = false;

    std::mutex m_WaitMutex;
    std::condition_variable m_Changed;
    std::atomic<bool> m_Signalled = false;
    std::atomic<bool> m_WorkerIsIdle = false;
};

} // namespace Qor::Log
