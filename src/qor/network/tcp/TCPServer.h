#pragma once

#include "qor/network/helper/NetHelper.h"
#include "qor/network/tcp/SharedSocket.h"
#include "qor/network/tcp/TCPServerHandler.h"

namespace Net::Tcp::Server {

/// Listens on one port, agrees a key with each client and hands it to the registry.
///
///     auto server = TCPServer::Create<Player>(7000, privateKey);
///     server->Start();
///
/// Any client that has the public key gets in. Safe on any thread, the handlers' calls included. Destroying
/// it stops it, and a stopped server cannot start again.
class TCPServer final : public Net::Common::IServer {
public:
    /// An empty `rsaKey` means `DefaultRsaKey`. Throws unless it is a whole private key.
    TCPServer(std::shared_ptr<Net::Common::IHandlerServer> handler, const Base::IpAddress& localIPAddress,
              int listenPort, const std::string& rsaKey);
    /// On every IPv4 address.
    TCPServer(std::shared_ptr<Net::Common::IHandlerServer> handler, int listenPort,
              const std::string& rsaKey);
    ~TCPServer() override;

    /// A server on every IPv4 address that gives each connection a new `T`.
    template <std::derived_from<Net::Common::IHandlerMessage> T>
    static std::shared_ptr<TCPServer> Create(int listenPort, const std::string& rsaKey = {}) {
        return std::make_shared<TCPServer>(std::make_shared<TCPServerHandler>()->H<T>(), listenPort, rsaKey);
    }

    /// The package's setting of this name, or empty.
    static std::string DefaultRsaKey();

    std::shared_ptr<Net::Common::IPack> Pack() const override { return m_Pack; }
    std::shared_ptr<Net::Common::IHandlerServer> Handler() const { return m_Handler; }
    const std::string& RsaKey() const { return m_RsaKey; }
    /// The listening socket; null once stopped.
    std::shared_ptr<Common::SharedSocket> Socket() const;
    bool Running() const;
    /// Port 0 gives way to the chosen port at `Start`.
    Base::EndPoint EndPoint() const;
    std::uint8_t CCCFlag() const;

    /// Does nothing while running. Throws SocketError when the port cannot be had; it may then be tried
    /// again.
    void Start(int backlog = 1024, std::uint8_t cccFlag = Helper::NetHelper::CCC_All);
    /// Closes the port and every connection.
    void Stop();

private:
    class Acceptor;

    void Listen(int backlog);

    const std::shared_ptr<Net::Common::IHandlerServer> m_Handler;
    const std::shared_ptr<Net::Common::IPack> m_Pack;
    const std::string m_RsaKey;

    mutable std::mutex m_Lock;
    Base::EndPoint m_EndPoint;
    std::shared_ptr<Common::SharedSocket> m_Socket;
    std::uint8_t m_CCCFlag = Helper::NetHelper::CCC_All;
    bool m_Running = false;
};

} // namespace Net::Tcp::Server
