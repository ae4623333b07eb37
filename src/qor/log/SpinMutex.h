#pragma once

#include <atomic>
#include <thread>

namespace Qor::Log {

/// A lock for the few instructions that a logging thread and a worker share, each likely on its own core. A
/// waiter spins instead of sleeping, so that neither side pays for a system call, and yields after a while in
/// case the holder has lost its core. Meets the standard's Lockable.
class SpinMutex {
public:
    void lock() noexcept {
        constexpr int SpinsBeforeYield = 64;
        for (int spins = 0; m_Locked.exchange(true, std::memory_order_acquire);) {
            while (m_Locked.load(std::memory_order_relaxed)) {
                if (++spins < SpinsBeforeYield)
                    Relax();
                else
                    std::this_thread::yield();
            }
        }
    }

    bool try_lock() noexcept {
        return !m_Locked.load(std::memory_order_relaxed) &&
               !m_Locked.exchange(true, std::memory_order_acquire);
    }

    void unlock() noexcept { m_Locked.store(false, std::memory_order_release); }

private:
    static void Relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
        __asm__ __volatile__("yield");
#endif
    }

    std::atomic<bool> m_Locked = false;
};

} // namespace Qor::Log
