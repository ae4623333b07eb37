#pragma once

#include "base/net/Socket.h"

#include <atomic>

namespace Net::Tcp::Common {

/// A non-blocking TCP socket that several threads hold, any of which may close it.
///
/// `Close` ends the traffic and wakes all who wait, but the descriptor stays until the last holder lets go:
/// closed sooner, its number could be given to another file while a thread is about to use it.
class SharedSocket {
public:
    /// Not yet connected.
    explicit SharedSocket(Base::IpVersion version);
    /// Takes over a connected socket.
    SharedSocket(Base::Socket socket, const Base::EndPoint& remote);

    /// Blocks. To be called before another thread does anything but `Close`. Throws SocketError.
    void Connect(const Base::EndPoint& remote, Base::Socket::Duration limit);
    void Close() noexcept;

    bool IsClosed() const { return m_IsClosed; }
    bool Connected() const { return m_HasPeer && !m_IsClosed; }
    const Base::EndPoint& RemoteEndPoint() const { return m_Remote; }

    /// For all but closing.
    Base::Socket& Raw() { return m_Socket; }

private:
    Base::Socket m_Socket;
    Base::EndPoint m_Remote;
    std::atomic<bool> m_HasPeer = false;
    std::atomic<bool> m_IsClosed = false;
};

} // namespace Net::Tcp::Common
