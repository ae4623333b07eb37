#pragma once

#include "base/Error.h"

#include <atomic>
#include <cstdint>

namespace Qor {

/// Counts the holders of a value, and disposes it when the last one lets go. Safe on any thread.
///
/// The count decides when the value may be reused, not when the memory goes: keep it in a `shared_ptr`.
template <class T>
class RefCount {
public:
    explicit RefCount(T value) : m_Value(std::move(value)) {}
    virtual ~RefCount() = default;

    T& Value() { return m_Value; }
    const T& Value() const { return m_Value; }
    bool IsDisposed() const { return m_RefCount == 0; }

    RefCount& AddRef() {
        if (++m_RefCount == 0) [[unlikely]]
            ThrowDisposed();
        return *this;
    }

    void Release() {
        const std::int32_t holders = --m_RefCount;
        if (holders < 0) [[unlikely]]
            ThrowOverReleased();
        if (holders == 0)
            Dispose(true);
    }

    virtual void Dispose() { Release(); }

protected:
    virtual void Dispose([[maybe_unused]] bool disposing) {
        if constexpr (requires { m_Value.Dispose(); }) {
            if (disposing)
                m_Value.Dispose();
        } else if constexpr (requires { m_Value->Dispose(); }) {
            if (disposing && m_Value)
                m_Value->Dispose();
        }
    }

private:
    // Apart, so that a count change stays small enough to be inlined where items are handed around.
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowDisposed() {
        throw Base::ObjectDisposedError("RefCount");
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowOverReleased() {
        throw Base::InvalidOperationError("RefCount");
    }

    std::atomic<std::int32_t> m_RefCount = 0;
    T m_Value;
};

} // namespace Qor
