#pragma once

#include <new>
#include <utility>

namespace Base {

/// A static that is never destroyed, so that threads and other statics may use it while the process exits.
///
///     State& GetState() {
///         static Immortal<State> state;
///         return *state;
///     }
template <class T>
class Immortal {
public:
    template <class... Args>
    explicit Immortal(Args&&... args) {
        new (m_Storage) T(std::forward<Args>(args)...);
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return *std::launder(reinterpret_cast<T*>(m_Storage)); }
    T* operator->() { return &**this; }

private:
    alignas(T) unsigned char m_Storage[sizeof(T)];
};

} // namespace Base
