#pragma once

#include "base/io/MemoryStream.h"

#include <atomic>

namespace Net::Common {

/// Carries one received message to a handler: `View()` is the message, and the position is at its end. The
/// handler may keep it, drop it, or give it back with `MemoryStreamPool::Release`.
class PooledMemoryStream : public Base::MemoryStream {
public:
    /// Does nothing, so that code which closes the streams it reads cannot spoil a pooled one.
    void Close() {}

    /// Whether it lies in the pool.
    std::atomic<bool> IsIdle = false;

private:
    friend class MemoryStreamPool;

    std::shared_ptr<PooledMemoryStream> m_NextIdle; // The pool's queue, which thus never allocates.
};

} // namespace Net::Common
