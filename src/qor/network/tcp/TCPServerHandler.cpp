/*
 * Holds each open connection with its handler from before its greeting until its close action
 * removes it, so that closing the registry can close them all.
 */
#include "qor/network/tcp/TCPServerHandler.h"

#include "base/Error.h"

#include <utility>

namespace Net::Tcp::Server {

void TCPServerHandler::Close() {
    std::unique_lock lock(m_Lock);
    m_Closed = true;
    // Emptied first, so a `Remove` set off by the closing below cannot change the map being
    // walked.
    const auto connections = std::exchange(m_Connections, {});
    lock.unlock();
    for (const auto& [connection, handler] : connections)
        connection->Close();
}

bool TCPServerHandler::IsClosed() const {
    std::lock_guard lock(m_Lock);
    return m_Closed;
}

void TCPServerHandler::Add(const Connection& conn) {
    const MessageHandler handler = Base::Require(conn, "The connection").Handler();
    std::unique_lock lock(m_Lock);
    // The registry may have closed since `HandleAcceptConnected` asked; a connection that comes
    // too late is closed here.
    if (!m_Closed) {
        m_Connections.try_emplace(conn, handler);
        return;
    }
    lock.unlock();
    conn->Close();
}

void TCPServerHandler::Remove(const Connection& conn) {
    std::unique_lock lock(m_Lock);
    // The entry dies at the return, after the unlock.
    const auto removed = m_Connections.extract(conn);
    lock.unlock();
}

TCPServerHandler::MessageHandler
TCPServerHandler::HandleAcceptConnected(const Net::Common::NewConnFunc& newConnFunc) {
    if (IsClosed())
        return nullptr;
    const Connection connection = HandleConnFunc([&](MessageHandler handler) {
        return newConnFunc(std::move(handler),
                           [self = shared_from_this()](auto& conn) { self->Remove(conn); });
    });
    // Must come before `Initialize`: a connection that closes during its greeting would otherwise
    // be removed first, then added and kept.
    Add(connection);
    connection->Initialize();
    return connection->Handler();
}

} // namespace Net::Tcp::Server
