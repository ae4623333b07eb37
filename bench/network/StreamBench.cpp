/*
 * Times 16 MiB sent over loopback through a TCPClient and TCPServer against the same amount
 * through bare sockets. On the first side a Counter at each end takes the callbacks, and the
 * receiver's semaphore ends an iteration once its packets have arrived. On the bare side a reader
 * thread drains the socket in paced reads while the benchmark thread sends small slices, and
 * joining that thread ends the iteration.
 */
#include "engine/core/Log.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/TCPClient.h"
#include "qor/network/tcp/TCPServer.h"
#include "support/Comparison.h"

#include <thread>

using namespace Base;
using namespace Net::Common;
using namespace Net::Tcp::Server;
using namespace std::chrono_literals;
using Helper::NetHelper;

namespace {

// A packet's size counts its head, so both sides move the same bytes, and two packets fill one read.
constexpr std::size_t PacketSize = 16 << 10;
constexpr int MessageSize = PacketSize - NetHelper::PackHeadSize - NetHelper::MinPackLength;
// 16 MiB / 16 KiB = 1024 packets an iteration.
constexpr std::size_t PacketCount = (16 << 20) / PacketSize;
constexpr std::size_t SliceSize = 200;
constexpr std::size_t ReadSize = 32 << 10;

struct Counter : IHandlerMessage {
    void HandleInitialize(std::shared_ptr<IConnection> conn) override { connection = std::move(conn); }
    void HandleConnected(bool) override { connected.Release(); }
    void Handle(std::shared_ptr<PooledMemoryStream> msg) override {
        // The count runs on across iterations, so the semaphore is released at 1024, 2048 and so
        // on, once for each batch. A message of another length is not counted, which leaves the
        // wait to time out.
        if (msg->Length() == MessageSize && ++received % PacketCount == 0)
            receivedAll.Release();
        MemoryStreamPool::Release(std::move(msg));
    }
    void HandleDisconnected() override {}
    void HandleClose() override {}

    std::shared_ptr<IConnection> connection;
    std::size_t received = 0;
    Semaphore connected{1};
    Semaphore receivedAll{1};
};

void StreamThroughConnection(benchmark::State& state) {
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Nothing);
    const Crypto::RsaKeyPair keys = Crypto::Rsa::GenerateKeyPair();
    const auto sender = std::make_shared<Counter>();
    const auto receiver = std::make_shared<Counter>();
    const auto registry = std::make_shared<TCPServerHandler>();
    registry->HandleConnFunc = [receiver](const auto& make) { return make(receiver); };
    // Port 0 lets the system pick a free port, which the client reads back from EndPoint after
    // Start.
    TCPServer server(registry, IpAddress::Loopback(), 0, keys.privateKey);
    server.Start();
    const auto client = Net::Tcp::Client::TCPClient::Create(sender);
    client->Connect("127.0.0.1", server.EndPoint().port, keys.publicKey, 0);
    // HandleConnected releases the semaphore whatever its argument says, so the connection itself
    // is checked too.
    if (!sender->connected.Wait(1min) || !sender->connection)
        return state.SkipWithError("The client did not connect.");

    const Bytes message(MessageSize, 1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < PacketCount; ++i)
            sender->connection->Send(message, 0, MessageSize);
        if (!receiver->receivedAll.Wait(1min))
            return state.SkipWithError("Packets were lost.");
    }
}

void ReadWithPauses(Socket& socket) {
    Bytes buffer(ReadSize);
    // The pause stands in the loop's step, so it follows each read, the last one included. With at
    // most 32 KiB a read, 16 MiB takes at least 512 reads and thus 512 pauses.
    for (std::size_t left = PacketCount * PacketSize; left > 0; std::this_thread::sleep_for(1ms)) {
        const std::size_t count = socket.Receive(buffer).CountOrThrow();
        if (count == 0)
            throw IoError("The stream ended early.");
        left -= count;
    }
}

void StreamThroughBareSockets(benchmark::State& state) {
    Socket listener = Socket::Tcp();
    listener.Bind({IpAddress::Loopback()});
    listener.Listen(1);
    Socket sender = Socket::Tcp();
    sender.SetNoDelay(true);
    // The backlog completes the connection before Accept is called, so one thread can play both
    // ends.
    sender.Connect(listener.LocalEndPoint());
    Socket receiver = listener.Accept().value();

    const Bytes packet(PacketSize, 1);
    for (auto _ : state) {
        // Starts before the sends, which would block once the socket buffers were full. Its
        // destructor joins at the end of the iteration, so the time covers the last read.
        const std::jthread reader([&] { ReadWithPauses(receiver); });
        for (std::size_t i = 0; i < PacketCount; ++i) {
            // 16384 bytes make 81 slices of 200 and a last one of 184, hence the min.
            for (std::size_t start = 0; start < PacketSize; start += SliceSize)
                sender.SendAll(ByteView(packet).subspan(start, std::min(SliceSize, PacketSize - start)));
        }
    }
}

const Bench::Comparison stream("tcp-stream", 1.25, &StreamThroughConnection, &StreamThroughBareSockets);

} // namespace
