/*
 * Listens on a port and starts a key exchange for each client it accepts. `Start` binds the socket
 * and gives it, with an `Acceptor`, to a background thread, which accepts until the socket is
 * closed. The acceptor holds copies of the server's handler, codec, key and flag, so neither the
 * thread nor an exchange needs the server itself. `m_Lock` guards what changes after construction;
 * `Stop` takes the listener away under it, then closes the handler without it. A null listener
 * marks a server that has been stopped.
 */
#include "qor/network/tcp/TCPServer.h"

#include "base/text/Format.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "qor/network/common/CPack.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/AesKeyIVRsa.h"
#include "qor/network/tcp/BackgroundThread.h"
#include "qor/network/tcp/IOCPConn.h"

#include <thread>

namespace Net::Tcp::Server {

using namespace Net::Common;
using namespace Net::Tcp::Common;
using Base::Format;
using Engine::Log;

/// All of a started server that its threads need. Key exchanges can outlive the server, so they hold this.
class TCPServer::Acceptor final : public IServer, public std::enable_shared_from_this<Acceptor> {
public:
    // Reads `m_CCCFlag` directly because `Start` holds the server's lock at this point; the
    // locking getter would deadlock.
    explicit Acceptor(const TCPServer& server)
        : m_Handler(server.m_Handler),
          m_Pack(server.m_Pack),
          m_RsaKey(server.m_RsaKey),
          m_CCCFlag(server.m_CCCFlag) {}

    std::shared_ptr<IPack> Pack() const override { return m_Pack; }

    // Ends when the listener is closed. While it is open, a failing accept is retried after 50 ms,
    // so at most about 20 times a second.
    void Run(SharedSocket& listener) const {
        while (!listener.IsClosed()) {
            try {
                AcceptOne(listener);
            } catch (const std::exception&) {
                // Out of descriptors or threads, most likely; trying again at once would only spin.
                if (!listener.IsClosed())
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

private:
    void AcceptOne(SharedSocket& listener) const {
        listener.Raw().WaitReadable(Base::Socket::NoLimit);
        Base::EndPoint peer;
        std::optional<Base::Socket> accepted = listener.Raw().Accept(&peer);
        // The wait can end without a client to accept, or because the server is stopping; a client
        // accepted that late is dropped.
        if (!accepted || listener.IsClosed())
            return;
        Log::Info(Format("NetServer ProcessAccept {0}:{1}", peer.address, peer.port));
        IOCPConn::Start(
            std::make_shared<AesKeyIVRsa>(std::make_shared<SharedSocket>(std::move(*accepted), peer),
                                          m_Handler, shared_from_this(), m_RsaKey, m_CCCFlag));
    }

    const std::shared_ptr<IHandlerServer> m_Handler;
    const std::shared_ptr<IPack> m_Pack;
    const std::string m_RsaKey;
    const std::uint8_t m_CCCFlag;
};

TCPServer::TCPServer(std::shared_ptr<IHandlerServer> handler, int listenPort, const std::string& rsaKey)
    : TCPServer(std::move(handler), Base::IpAddress::Any(), listenPort, rsaKey) {}

TCPServer::TCPServer(std::shared_ptr<IHandlerServer> handler, const Base::IpAddress& localIPAddress,
                     int listenPort, const std::string& rsaKey)
    : m_Handler(std::move(handler)),
      m_Pack(std::make_shared<CPack>()),
      m_RsaKey(rsaKey.empty() ? DefaultRsaKey() : rsaKey),
      m_EndPoint(Helper::NetHelper::ToEndPoint(localIPAddress, listenPort)) {
    if (!m_Handler)
        throw Base::ArgumentNullError("handler");
    // Tests the key that will really be used, whether passed in or taken from the setting.
    if (m_RsaKey.empty() || !Crypto::Rsa::CheckIsKey(m_RsaKey))
        throw Base::Error("RasKey error ");
    m_Socket = std::make_shared<SharedSocket>(localIPAddress.Version());
}

TCPServer::~TCPServer() {
    // An exception leaving a destructor would end the program.
    Engine::RunGuarded([&] { Stop(); });
}

std::string TCPServer::DefaultRsaKey() {
    return Engine::Application::Setting("DefaultRsaKey").value_or("");
}

std::shared_ptr<SharedSocket> TCPServer::Socket() const {
    std::lock_guard lock(m_Lock);
    return m_Socket;
}

bool TCPServer::Running() const {
    std::lock_guard lock(m_Lock);
    return m_Running;
}

Base::EndPoint TCPServer::EndPoint() const {
    std::lock_guard lock(m_Lock);
    return m_EndPoint;
}

std::uint8_t TCPServer::CCCFlag() const {
    std::lock_guard lock(m_Lock);
    return m_CCCFlag;
}

void TCPServer::Start(int backlog, std::uint8_t cccFlag) {
    std::unique_lock lock(m_Lock);
    if (m_Running)
        return;
    if (!m_Socket)
        throw Base::ObjectDisposedError("A stopped server cannot be started again.");
    // Must precede `Listen`, where the acceptor takes its copy.
    m_CCCFlag = cccFlag;
    // If this throws, `m_Running` is still false, so a later `Start` tries again with the fresh
    // socket that `Listen` leaves behind.
    Listen(backlog);
    m_Running = true;
    const Base::EndPoint local = m_EndPoint;
    lock.unlock();
    Log::Info(Format("TCP server start {0}:{1}, backlog: {2}", local.address, local.port, backlog));
}

void TCPServer::Listen(int backlog) {
    try {
        Base::Socket& socket = m_Socket->Raw();
        socket.SetReuseAddress(true);
        socket.Bind(m_EndPoint);
        socket.Listen(backlog);
        // Port 0 lets the system choose, say 50123, which can be read back only after binding.
        // Should the thread then fail to start, the next try asks for 50123 again.
        m_EndPoint = socket.LocalEndPoint();
        StartBackgroundThread("net accept", [acceptor = std::make_shared<Acceptor>(*this),
                                             listener = m_Socket] { acceptor->Run(*listener); });
    } catch (...) {
        // It may be bound by now, and no socket can be bound twice.
        m_Socket = std::make_shared<SharedSocket>(m_EndPoint.address.Version());
        throw;
    }
}

void TCPServer::Stop() {
    std::unique_lock lock(m_Lock);
    // Lets one of several callers through. A server that never ran returns here with its socket
    // kept, so it can still be started.
    if (!std::exchange(m_Running, false))
        return;
    // The closed listener ends the accept loop, and the null left behind makes a later `Start`
    // throw.
    IOCPConn::Close(std::exchange(m_Socket, nullptr));
    lock.unlock();
    Handler()->Close(); // By a pointer of its own: a handler may destroy the server meanwhile.
}

} // namespace Net::Tcp::Server
