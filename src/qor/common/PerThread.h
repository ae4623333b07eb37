#pragma once

#include <utility>

namespace Qor {

/// The calling thread's own `T`. Unlike a plain thread_local it can still be used after the thread's
/// destructors have run, as it is when a static logs while the process exits; it then starts afresh.
template <class T>
T& PerThread() {
    thread_local T* object = nullptr;
    struct Reaper {
        ~Reaper() { delete std::exchange(object, nullptr); }
    };

    if (!object) {
        object = new T;
        thread_local const Reaper reaper;
    }
    return *object;
}

} // namespace Qor
