#pragma once

#include "base/Semaphore.h"
#include "qor/network/common/IConnection.h"
#include "qor/network/tcp/SharedSocket.h"

namespace Net::Tcp::Client {

/// The record of one attempt of a client, and of the session that comes of it. The attempt's threads hold it,
/// so one that finishes late meets its own closed record and never a newer session. Safe on any thread.
class SocketArgs {
public:
    explicit SocketArgs(std::shared_ptr<Common::SharedSocket> socket) : m_Socket(std::move(socket)) {}

    /// Null once closed.
    std::shared_ptr<Common::SharedSocket> Socket() const;
    /// Whether it is keyed and not closed.
    bool IsConnected() const;

    /// Released when the TCP connect succeeds, and when the record closes.
    const std::shared_ptr<Base::Semaphore>& Semaphore() const { return m_Semaphore; }

    /// Marks it keyed. False when it has closed meanwhile.
    bool Attach(std::shared_ptr<Net::Common::IConnection> connection);
    /// Only the first call counts.
    void Close();

private:
    const std::shared_ptr<Base::Semaphore> m_Semaphore = std::make_shared<Base::Semaphore>(1024);
    mutable std::mutex m_Lock;
    std::shared_ptr<Common::SharedSocket> m_Socket;
    std::shared_ptr<Net::Common::IConnection> m_Connection;
};

} // namespace Net::Tcp::Client
