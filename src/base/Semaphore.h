#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Base {

/// A count that threads raise and wait for; it starts at 0. Safe on any thread.
///
/// Unlike std::counting_semaphore, it checks its maximum.
class Semaphore {
public:
    explicit Semaphore(int maximum) : m_Maximum(maximum) {}

    /// Throws InvalidOperationError when the count is at its maximum.
    void Release();

    void Wait();
    /// False when the limit passes first.
    bool Wait(std::chrono::milliseconds limit);

private:
    const int m_Maximum;
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    int m_Count = 0;
};

} // namespace Base
