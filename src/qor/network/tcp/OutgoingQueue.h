#pragma once

#include "qor/network/tcp/SharedSocket.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Net::Tcp::Common {

/// Keeps the bytes of a connection in order while some writes wait for the socket and others do not.
///
/// `Write` and `Post` are called by one thread at a time; `Drain` runs beside them.
class OutgoingQueue {
public:
    /// Waits for all that was posted, then writes the packet in slices. False when `limit` passes first; the
    /// stream may then be broken off within a packet. Throws SocketError.
    [[nodiscard]] bool Write(SharedSocket& socket, Base::ByteView packet, Base::Socket::Duration limit);

    /// Writes what the socket takes at once and keeps a copy of the rest. When it answers true, the caller
    /// must have `Drain` run, or call `Abandon`. Throws SocketError.
    [[nodiscard]] bool Post(SharedSocket& socket, Base::ByteView packet);
    /// Writes until nothing is left. After a SocketError the caller must call `Abandon`.
    void Drain(SharedSocket& socket);
    /// Drops what is left. The stream is then broken off within a packet, so the socket is closed.
    void Abandon(SharedSocket& socket);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Emptied;
    std::deque<Base::Bytes> m_Waiting; // The first stays here while it is being written.
};

} // namespace Net::Tcp::Common
