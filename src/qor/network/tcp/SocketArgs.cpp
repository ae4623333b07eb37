/*
 * Guards a socket and its connection with one lock; a null socket marks the record as closed for
 * good.
 */
#include "qor/network/tcp/SocketArgs.h"

namespace Net::Tcp::Client {

std::shared_ptr<Common::SharedSocket> SocketArgs::Socket() const {
    std::lock_guard lock(m_Lock);
    return m_Socket;
}

bool SocketArgs::IsConnected() const {
    std::lock_guard lock(m_Lock);
    return m_Connection != nullptr;
}

bool SocketArgs::Attach(std::shared_ptr<Net::Common::IConnection> connection) {
    std::lock_guard lock(m_Lock);
    if (m_Socket)
        m_Connection = std::move(connection);
    return m_Socket != nullptr;
}

void SocketArgs::Close() {
    std::unique_lock lock(m_Lock);
    const auto socket = std::exchange(m_Socket, nullptr);
    const auto connection = std::exchange(m_Connection, nullptr);
    // Closing the connection can lead back into this method, and the mutex is not recursive. The
    // second call finds null and returns.
    lock.unlock();
    if (!socket)
        return;
    m_Semaphore->Release();
    if (connection)
        connection->Close();
    socket->Close();
}

} // namespace Net::Tcp::Client
