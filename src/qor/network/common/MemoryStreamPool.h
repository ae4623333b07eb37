#pragma once

#include "qor/network/common/PooledMemoryStream.h"

namespace Net::Common {

/// Keeps every stream that is given back, and hands out the oldest first. Safe on any thread.
class MemoryStreamPool {
public:
    /// An empty stream.
    static std::shared_ptr<PooledMemoryStream> Get();
    /// Does nothing for a stream that lies in the pool already.
    static void Release(std::shared_ptr<PooledMemoryStream> ms);
};

/// A stream from the pool for the length of a scope.
class ScratchStream {
public:
    ScratchStream() = default;
    ~ScratchStream() { MemoryStreamPool::Release(std::move(m_Stream)); }
    ScratchStream(const ScratchStream&) = delete;
    ScratchStream& operator=(const ScratchStream&) = delete;

    Base::MemoryStream& operator*() const { return *m_Stream; }
    Base::MemoryStream* operator->() const { return m_Stream.get(); }

private:
    std::shared_ptr<PooledMemoryStream> m_Stream = MemoryStreamPool::Get();
};

} // namespace Net::Common
