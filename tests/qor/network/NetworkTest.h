#pragma once

#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/common/NetErrors.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/TCPClient.h"
#include "qor/network/tcp/TCPConnection.h"
#include "qor/network/tcp/TCPServer.h"
#include "support/EngineTest.h"

namespace Testing {

/// Text that compresses a little and differs from seed to seed.
std::string Pattern(std::size_t size, int seed = 0);

/// The packet format written a second time, as a foreign peer would have it.
class PeerCodec {
public:
    explicit PeerCodec(Base::ByteView key) : m_Out(Base::Aes, key, key), m_In(Base::Aes, key, key) {}

    Base::Bytes Encode(std::string_view message, int flags);
    /// Takes what follows the length field, and expects neither CRC nor compression.
    std::string Decode(Base::ByteView packet);

private:
    Base::KeyStream m_Out;
    Base::KeyStream m_In;
    int m_Sent = 0;
    int m_Received = 0;
};

/// A peer on a plain socket.
class RawPeer {
public:
    explicit RawPeer(const Base::EndPoint& server);
    explicit RawPeer(Base::Socket accepted);

    void KeyAsClient(const std::string& publicKey);
    void KeyAsServer(const std::string& privateKey);

    void SendBlock(Base::ByteView body);
    /// What follows the next length field.
    Base::Bytes ReceiveBlock();
    void Send(std::string_view message, int flags = 0) { socket.SendAll(codec->Encode(message, flags)); }
    std::string Receive() { return codec->Decode(ReceiveBlock()); }

    /// Whether the stream ends without another byte.
    bool IsHungUpOn();
    void Reset();

    Base::Socket socket;
    std::optional<PeerCodec> codec;
};

/// Notes its calls as letters: I, C (c for false), D and X (close). `hook` follows each, and M for a message.
class Recorder : public Net::Common::IHandlerMessage {
public:
    using Hook = std::function<void(Recorder&, char call)>;

    explicit Recorder(Hook hook = {}) : m_Hook(std::move(hook)) {}

    std::string Calls() const;
    std::vector<std::string> Messages() const;
    std::size_t MessageCount() const;
    std::shared_ptr<Net::Tcp::Common::TCPConnection> Connection() const;
    bool Send(std::string_view message) const;
    void EchoLast() const;

    void HandleInitialize(std::shared_ptr<Net::Common::IConnection> conn) override;
    void HandleConnected(bool v) override { Note(v ? 'C' : 'c'); }
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> msg) override;
    void HandleDisconnected() override { Note('D'); }
    void HandleClose() override { Note('X'); }

private:
    void Note(char call);

    const Hook m_Hook;
    mutable std::mutex m_Mutex;
    std::string m_Calls;
    std::vector<std::string> m_Messages;
    std::shared_ptr<Net::Tcp::Common::TCPConnection> m_Connection;
};

/// Has a key pair in the settings and an error queue. The test fails when threads or descriptors outlast it.
class NetworkTest : public EngineTest {
protected:
    NetworkTest();
    void TearDown() override;

    static void Echo(Recorder& recorder, char call);
    static Base::Socket Listen(int backlog = 16);

    /// Starts `m_Server` on loopback, with a `Recorder` for each connection.
    Base::EndPoint Serve(Recorder::Hook hook = Echo);
    std::vector<std::shared_ptr<Recorder>> Served() const;
    /// Waits for the connection of this number to have been greeted.
    std::shared_ptr<Recorder> Served(std::size_t index) const;

    static void AwaitCalls(const Recorder& recorder, std::string_view calls);
    /// Wait for that many, and take all there are. A queued error reads "send: " or "receive: " and its text.
    std::vector<std::string> AwaitErrors(std::size_t count);
    std::vector<std::string> AwaitQueued(std::size_t count);
    void AwaitMessage(std::string_view line);
    /// Stops the server, and waits for threads and descriptors to be back at their first count.
    void Settle();

    const Crypto::RsaKeyPair m_Keys = Crypto::Rsa::GenerateKeyPair();
    std::shared_ptr<Net::Tcp::Server::TCPServer> m_Server;

private:
    std::pair<std::ptrdiff_t, std::ptrdiff_t> m_FirstUse;
    std::vector<std::string> m_Queued;
    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<Recorder>> m_Served;
};

} // namespace Testing
