/*
 * Raises and lowers a bounded count under one mutex; both waits test the count again on waking, so
 * a stray wake-up takes nothing and an earlier release is not lost.
 */
#include "base/Semaphore.h"

#include "base/Error.h"

namespace Base {

void Semaphore::Release() {
    std::lock_guard lock(m_Mutex);
    if (m_Count >= m_Maximum)
        throw InvalidOperationError("The semaphore is full.");
    ++m_Count;
    m_Released.notify_one();
}

void Semaphore::Wait() {
    std::unique_lock lock(m_Mutex);
    m_Released.wait(lock, [&] { return m_Count > 0; });
    --m_Count;
}

bool Semaphore::Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_Mutex);
    if (!m_Released.wait_for(lock, limit, [&] { return m_Count > 0; }))
        return false;
    --m_Count;
    return true;
}

} // namespace Base
