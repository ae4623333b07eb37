#pragma once

#include "qor/network/common/ReceiveState.h"

namespace Net::Common {

/// Recycles receive buffers. Safe on any thread.
class BufferManager {
public:
    static constexpr int BufferSize = 4096;

    static Base::Bytes Pop();
    /// A buffer of any other size is dropped.
    static void Push(Base::Bytes buffer);

    /// Gives the state a buffer, all of it room.
    static void Alloc(ReceiveState& state);
    static void Free(ReceiveState& state);
};

/// Recycles receive states. Safe on any thread.
class SocketAsyncEventArgsPool {
public:
    /// With a buffer, and without an owner or an error.
    static std::unique_ptr<ReceiveState> Get();
    static void Release(std::unique_ptr<ReceiveState> state);
};

} // namespace Net::Common
