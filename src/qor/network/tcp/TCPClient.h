#pragma once

#include "base/Semaphore.h"
#include "qor/network/common/IClient.h"
#include "qor/network/common/IHandlerMessage.h"
#include "qor/network/common/IPack.h"

namespace Net::Tcp::Client {

class SocketArgs;

/// Holds one session with a server at a time, and reports each to the same handler.
///
///     auto client = TCPClient::Create<Lobby>();
///     client->Connect("lobby.example.com", 7000, 5);
///
/// Safe on any thread, the handler's calls included. Dropping the last pointer to it ends the session.
class TCPClient final : public Net::Common::IClient, public std::enable_shared_from_this<TCPClient> {
public:
    static std::shared_ptr<TCPClient> Create(std::shared_ptr<Net::Common::IHandlerMessage> handler);

    template <std::derived_from<Net::Common::IHandlerMessage> T>
    static std::shared_ptr<TCPClient> Create() {
        return Create(std::make_shared<T>());
    }

    ~TCPClient() override;

    /// The package's setting of this name, or empty.
    static std::string DefaultRsaPub();

    std::shared_ptr<Net::Common::IHandlerMessage> Handler() const { return m_Handler; }
    /// From `Connect` to the end of the session. A failed key exchange leaves it true and tells no handler.
    bool Running() const;
    /// Whether the session is keyed and can carry messages.
    bool Connected() const;

    /// These are of the latest `Connect`.
    Base::EndPoint RemoteEndPoint() const { return CurrentOptions().remote; }
    std::string RsaPub() const { return CurrentOptions().rsaPub; }
    std::uint8_t CCCFlag() const { return CurrentOptions().cccFlag; }

    std::shared_ptr<Net::Common::IPack> Pack() const { return CurrentOptions().pack; }
    /// Refused with an error line while `Running`.
    void SetPack(std::shared_ptr<Net::Common::IPack> pack);

    /// Ends the previous session and begins another. Looking up a host name blocks; an unknown host or an
    /// unusable key throws. An empty `pub` means `DefaultRsaPub`.
    ///
    /// With `async`, the TCP connect may take `timeout` seconds (0 or less: no limit), and its failure goes
    /// to the handler. Without, it blocks and throws. The semaphore is released when the TCP connect has
    /// ended either way; `HandleConnected` tells when the key exchange has too.
    std::shared_ptr<Base::Semaphore> Connect(const std::string& ip, int port, const std::string& pub,
                                             bool async, std::uint8_t cccFlag, int timeout);
    std::shared_ptr<Base::Semaphore> Connect(const std::string& ip, int port, const std::string& pub,
                                             int timeout);
    std::shared_ptr<Base::Semaphore> Connect(const std::string& ip, int port, int timeout);

    void Close();

private:
    class Attempt;

    struct Options {
        Base::EndPoint remote;
        std::string rsaPub;
        std::uint8_t cccFlag = 0;
        std::shared_ptr<Net::Common::IPack> pack;
    };

    explicit TCPClient(std::shared_ptr<Net::Common::IHandlerMessage> handler);

    Options CurrentOptions() const;
    Attempt Begin(Options options);

    const std::shared_ptr<Net::Common::IHandlerMessage> m_Handler;

    mutable std::mutex m_Lock; // Never held while a record closes, since the handler may then connect anew.
    Options m_Options;
    std::shared_ptr<SocketArgs> m_SocketArgs;
};

} // namespace Net::Tcp::Client
