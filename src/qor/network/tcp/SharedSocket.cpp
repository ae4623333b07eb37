/*
 * Makes the socket non-blocking and shuts it down at most once, guarded by an atomic flag.
 */
#include "qor/network/tcp/SharedSocket.h"

namespace Net::Tcp::Common {

using namespace Base;

SharedSocket::SharedSocket(IpVersion version) : m_Socket(Socket::Tcp(version)) {
    m_Socket.SetBlocking(false);
}

SharedSocket::SharedSocket(Socket socket, const EndPoint& remote)
    : m_Socket(std::move(socket)), m_Remote(remote), m_HasPeer(true) {
    m_Socket.SetBlocking(false);
}

void SharedSocket::Connect(const EndPoint& remote, Socket::Duration limit) {
    if (!IsClosed())
        m_Socket.Connect(remote, limit);
    // Another thread may close during the connect, so a connect that succeeded can still end here.
    if (IsClosed())
        throw SocketError(SocketErrorCode::ConnectionAborted, "Cannot connect to " + remote.ToString());
    m_Remote = remote;
    // Set after the address, so whoever sees a peer can read it.
    m_HasPeer = true;
}

void SharedSocket::Close() noexcept {
    if (!m_IsClosed.exchange(true))
        m_Socket.Shutdown();
}

} // namespace Net::Tcp::Common
