/*
 * Runs the server against hand-made peers and real clients, and checks what each side sees when
 * packets, key offers, handlers, sends or stops go wrong. Most tests start a server, join a peer
 * through the key exchange, provoke one event, and then compare three records: the handler's call
 * letters, the queued network errors and the logged errors. A connection that ran normally reads
 * ICDX, and waiting for the hang-up or for queued errors comes before reading the records, as they
 * are written on other threads. Tests whose hooks use local variables must stop the server before
 * those go out of scope.
 */
#include "NetworkTest.h"
#include "base/text/Format.h"
#include "base/text/Text.h"
#include "qor/network/common/CPack.h"
#include "qor/network/tcp/AesKeyIV.h"
#include "support/Process.h"

#include <thread>

using namespace Base;
using namespace Net::Common;
using namespace Net::Tcp::Common;
using namespace Net::Tcp::Server;
using namespace Testing;
using namespace testing;
using Net::Tcp::Client::TCPClient;

namespace {

constexpr const char* ShutDownLine = "******* IOCP: remote host shut down connection";

class ServerTest : public NetworkTest {
protected:
    // Returns once the server's answer has been read, which may be before the handler has been
    // greeted. Tests that need the connection itself go through Served(index).
    RawPeer Join(const EndPoint& server) {
        RawPeer peer(server);
        peer.KeyAsClient(m_Keys.publicKey);
        return peer;
    }
};

TEST_F(ServerTest, ServesAForeignClientInBothByteOrders) {
    const EndPoint server = Serve();
    for (const bool isBigEndian : {false, true}) {
        Helper::NetHelper::NetBigEndian = isBigEndian;
        RawPeer peer = Join(server);
        // Five sizes times eight flag combinations make 40 packets on each connection, so the
        // packet number, which wraps after 31, wraps once in both directions. Each echo is read
        // before the next send, so neither side fills up.
        for (const std::size_t size : {0, 1, 441, 5000, 200'000}) {
            for (int flags = 0; flags < 0x100; flags += 0x20) {
                peer.Send(Pattern(size, flags), flags);
                ASSERT_TRUE(peer.Receive() == Pattern(size, flags)) << size << " " << flags;
            }
        }
        // The bool serves as the index: the little-endian peer is connection 0 and the big-endian
        // one is connection 1 of the same server.
        const auto served = Served(isBigEndian);
        EXPECT_EQ(served->Connection()->EndPoint(), peer.socket.LocalEndPoint());
        peer.socket.Close();
        EXPECT_THAT(AwaitQueued(1), ElementsAre("receive: ConnectionReset"));
        EXPECT_THAT(TakeErrors(), ElementsAre(ShutDownLine));
        EXPECT_EQ(served->Calls(), "ICDX");
    }
}

TEST_F(ServerTest, AnswersAnOfferWithTheKnownBytes) {
    Socket listener = Listen();
    // The listener's backlog completes this connect before Accept is called, so one thread can
    // play both ends.
    RawPeer peer(listener.LocalEndPoint());
    AesKeyIV::SendAesKeyIVAes(std::make_shared<SharedSocket>(*listener.Accept(), EndPoint{}),
                              FromHex("000102030405060708090a0b0c0d0e0f"),
                              FromHex("101112131415161718191a1b1c1d1e1f"));
    EXPECT_EQ(ToHex(peer.ReceiveBlock()), "1a8519a6557be652e9da8e43da4ef445");
}

TEST_F(ServerTest, ADamagedPacketClosesThatConnectionAlone) {
    // Each entry is a length, a byte of flags and number, a CRC and a payload, as
    // PeerCodec::Encode lays them out. The packet before it has number 0, so 1 is due, and the
    // first entry fails by repeating 0. In the third, 0x21 is the CRC flag with number 1, the
    // length 14 is 5 plus the nine digits, and their CRC-32 cbf43926 prints as -873187034 when
    // signed.
    const std::pair<const char*, const char*> cases[] = {
        {"050000000500000000", "Recv error idx 5   lidx1"},
        {"0500000001ffffffff", "Recv error crc32 -1   ncrc320"},
        {"0e0000002101000000313233343536373839", "Recv error crc32 1   ncrc32-873187034"},
        {"0400000001000000", "Recv error length 4"},
        {"0100000101", "Recv error length 16777217"},
        {"ffffffff01", "Recv error length 4294967295"},
        {"080000008100000000000000", "Recv Decode data null"},
        {"0a0000008100000000ffffffff00", "Recv Decode data null"},
        {"0b0000008100000000000000021041", "The LZ4 block is corrupt"},
        {"0b000000810000000000000040ffff", "The LZ4 block is corrupt"},
    };
    // The hook does nothing because an echo of "sound" would reach the peer as a byte and make
    // IsHungUpOn false.
    const EndPoint server = Serve([](Recorder&, char) {});
    RawPeer bystander = Join(server);
    const auto spared = Served(0);
    for (const auto& [hex, message] : cases) {
        SCOPED_TRACE(hex);
        RawPeer peer = Join(server);
        // Both packets go out in one write, so the damaged one may arrive together with a good
        // one, which must still be delivered.
        peer.socket.SendAll(FromHex(ToHex(peer.codec->Encode("sound", 0)) + hex));
        EXPECT_TRUE(peer.IsHungUpOn());
        EXPECT_THAT(AwaitQueued(1), ElementsAre(StartsWith(std::string("receive: ") + message)));
        EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith(message)));
        EXPECT_EQ(Served().back()->Calls(), "ICDX");
        EXPECT_THAT(Served().back()->Messages(), ElementsAre("sound"));
    }
    // Connection 0 was open through all the cases, so this shows that the failures did not spread
    // to it.
    spared->Send("still here");
    EXPECT_EQ(bystander.Receive(), "still here");
    m_Server->Stop();
}

TEST_F(ServerTest, ABadOfferClosesItsSocketAndMakesNoHandler) {
    Bytes shortKey;
    Crypto::Rsa::Encrypt(m_Keys.publicKey, Bytes(15), shortKey);
    // The lengths are little-endian: 88130000 is 0x1388, or 5000, and 00100000 is 4096 bytes,
    // hence 8192 hex digits. That one gets past the length check and fails in decryption instead.
    // The last entry decrypts properly, but to 15 bytes where a key has 16.
    const std::pair<std::string, const char*> cases[] = {
        {"ffffffff", "Invalid data length: -1"},
        {"88130000", "Invalid data length: 5000"},
        {"00000000", ShutDownLine},
        {"00100000" + std::string(8192, '1'), "Rsa Decrypt Error "},
        {"80000000" + std::string(256, '1'), "Rsa Decrypt Error "},
        {"80000000" + ToHex(shortKey), "Aes Key IV len error 15"},
    };
    const EndPoint server = Serve();
    for (const auto& [hex, message] : cases) {
        RawPeer peer(server);
        peer.socket.SendAll(FromHex(hex));
        EXPECT_TRUE(peer.IsHungUpOn());
        EXPECT_THAT(TakeErrors(), Contains(message));
    }
    // A handler is made after a successful exchange, so none of these offers may have produced
    // one.
    EXPECT_THAT(Served(), IsEmpty());
}

TEST_F(ServerTest, DeliversWhatCameJustBeforeAReset) {
    Semaphore wasReset(1);
    // The hook holds the connection inside its first message, so that the second message and the
    // reset are both sent before the handler returns. The recorder notes a message before calling
    // the hook, which is why the count is already 1 here and in the wait below.
    RawPeer peer = Join(Serve([&](Recorder& recorder, char call) {
        if (call == 'M' && recorder.MessageCount() == 1)
            wasReset.Wait();
    }));
    peer.Send("first");
    StepUntil([&] { return Served(0)->MessageCount() == 1; });
    peer.Send("last words");
    peer.Reset();
    wasReset.Release();

    EXPECT_THAT(AwaitQueued(2), ElementsAre("receive: ConnectionReset", "receive: ConnectionReset"));
    EXPECT_THAT(TakeErrors(), ElementsAre("****** IOCP receive error: ConnectionReset"));
    EXPECT_THAT(Served(0)->Messages(), ElementsAre("first", "last words"));
    EXPECT_EQ(Served(0)->Calls(), "ICDX");
    // The hook refers to the local semaphore, so the server has to be gone before this scope ends.
    Settle();
}

TEST_F(ServerTest, AHandlerThatThrowsOrClosesEndsItsConnectionInOrder) {
    for (const auto& [step, calls] : {std::pair{'I', "IDX"}, {'C', "ICDX"}, {'M', "ICDX"}}) {
        for (const bool throws : {true, false}) {
            SCOPED_TRACE(Format("{0} {1}", step, throws));
            RawPeer peer = Join(Serve([step, throws](Recorder& recorder, char call) {
                if (call == step && throws)
                    throw NullReferenceError("oops");
                // Closing again from within D checks that a nested close neither repeats a call
                // nor blocks.
                if (call == step || call == 'D')
                    recorder.Connection()->Close();
            }));
            // Two empty packets, numbered 0 and 1, arrive in one write. The message count of 1
            // below shows that the second is not delivered once the first has ended the
            // connection.
            if (step == 'M')
                peer.socket.SendAll(FromHex("050000000000000000050000000100000000"));
            EXPECT_TRUE(peer.IsHungUpOn());
            peer.socket.Close();
            Settle();
            EXPECT_EQ(Served().back()->Calls(), calls);
            EXPECT_EQ(Served().back()->MessageCount(), step == 'M');
            // A vector built with a bool as its size holds one entry when the handler threw and
            // none when it closed.
            EXPECT_EQ(AwaitQueued(0), std::vector<std::string>(throws, "receive: oops"));
            EXPECT_EQ(TakeErrors(), std::vector<std::string>(throws, "oops"));
        }
    }
}

TEST_F(ServerTest, AConnectionThatTheRegistryRefusesNeverStarts) {
    Socket listener = Listen();
    RawPeer peer(listener.LocalEndPoint());
    const auto recorder = std::make_shared<Recorder>();
    const auto connection =
        std::make_shared<TCPConnection>(std::make_shared<SharedSocket>(*listener.Accept(), EndPoint{}),
                                        recorder, std::make_shared<CPack>(), nullptr, Bytes(16), 0);
    const auto registry = std::make_shared<TCPServerHandler>();
    // With the registry closed first, the connection is refused: Initialize then makes no handler
    // call, and the peer sees the socket close although the connection object is still held here.
    registry->Close();
    registry->Add(connection);
    connection->Initialize();
    EXPECT_FALSE(connection->Running());
    EXPECT_EQ(recorder->Calls(), "");
    EXPECT_TRUE(peer.IsHungUpOn());
}

TEST_F(ServerTest, StopClosesConnectionsAndTurnsAwayLateExchanges) {
    const EndPoint server = Serve();
    RawPeer first = Join(server), second = Join(server), late(server);
    // Waits until the server has accepted the late socket, so that Stop finds it with its key
    // exchange still open.
    AwaitMessage(Format("NetServer ProcessAccept {0}", late.socket.LocalEndPoint()));
    for (RawPeer* peer : {&first, &second}) {
        peer->Send("running");
        peer->Receive();
    }
    Served(0)->Connection()->Initialize();
    m_Server->Start();
    m_Server->Stop();
    EXPECT_EQ(Served(0)->Calls() + Served(1)->Calls(), "ICDXICDX");
    EXPECT_THROW(m_Server->Start(), ObjectDisposedError);
    m_Server = nullptr;

    // This needs an answer, or ReceiveBlock would throw, so the exchange finishes even after the
    // server object was let go. The connection is then turned away without a handler, and the
    // count stays at two.
    late.KeyAsClient(m_Keys.publicKey);
    EXPECT_TRUE(first.IsHungUpOn() && second.IsHungUpOn() && late.IsHungUpOn());
    EXPECT_EQ(Served().size(), 2u);
    EXPECT_FALSE(Served(0)->Send("too late"));
    EXPECT_THAT(AwaitQueued(1), ElementsAre("send: Cannot send: the connection is closed."));
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(ServerTest, NeedsAPrivateKeyAndAFreePort) {
    const auto badKey = ThrowsMessage<Error>(StrEq("RasKey error "));
    EXPECT_THAT([&] { TCPServer::Create<Recorder>(0, m_Keys.publicKey); }, badKey);
    Engine::Application::Facts().settings.clear();
    EXPECT_THAT([] { TCPServer::Create<Recorder>(0, ""); }, badKey);

    Socket occupant = Listen();
    const EndPoint place = occupant.LocalEndPoint();
    TCPServer server(std::make_shared<TCPServerHandler>()->H<Recorder>(), place.address, place.port,
                     m_Keys.privateKey);
    // The port is taken at Start and not in the constructor. A failed Start logs no start line and
    // leaves the server able to start later, once the port is free.
    EXPECT_THROW(server.Start(), SocketError);
    EXPECT_FALSE(server.Running());
    occupant.Close();
    server.Start(16);
    EXPECT_THAT(TakeMessages(), ElementsAre(Format("TCP server start {0}, backlog: 16", place)));
    const RawPeer peer = Join(place);
    server.Stop();
    EXPECT_FALSE(Helper::NetHelper::PortInUse(place.port));
}

// Datagrams keep the bounds of each write, which a stream would hide.
TEST_F(ServerTest, SendWritesInSlicesOf200Bytes) {
    Socket receiver = Socket::Udp(), sender = Socket::Udp();
    receiver.Bind({IpAddress::Loopback()});
    sender.Connect(receiver.LocalEndPoint());
    const auto socket = std::make_shared<SharedSocket>(std::move(sender), EndPoint{});
    // 441 bytes plus 9 of length, flags and CRC make a packet of 450, which is written as 200, 200
    // and 50.
    Bytes bytes(441);
    std::make_shared<TCPConnection>(socket, nullptr, std::make_shared<CPack>(), nullptr, Bytes(16), 0)
        ->Send(bytes, 0, 441);
    for (const std::size_t size : {200, 200, 50})
        ASSERT_EQ(receiver.Receive(bytes).CountOrThrow(), size);
}

TEST_F(ServerTest, SendsFromManyThreadsStayWholeAndInOrderForASlowReader) {
    constexpr int Senders = 4, Count = 60;
    RawPeer peer = Join(Serve());
    const auto connection = Served(0)->Connection();
    // 8 MiB that the peer does not read yet keep the connection busy, so the messages of the
    // threads pile up behind it.
    const std::string flood = Pattern(8 << 20);
    connection->BeginSend(AsBytes(flood), 0, static_cast<int>(flood.size())); // Returns though nobody reads.

    const auto message = [](int sender, int number) { return ToText(sender) + Pattern(3000, number); };
    std::vector<std::jthread> senders;
    for (int sender = 0; sender < Senders; ++sender) {
        senders.emplace_back([&, sender] {
            for (int i = 0; i < Count; ++i) {
                // Every tenth message is sent with the waiting call and the others are posted, so
                // the order has to hold across both kinds. The text is a temporary, so its bytes
                // must have been taken by the time either call returns.
                if (i % 10 == 9)
                    EXPECT_TRUE(connection->Send(AsBytes(message(sender, i)), 0, 3001));
                else
                    connection->BeginSend(AsBytes(message(sender, i)), 0, 3001);
            }
        });
    }
    EXPECT_TRUE(peer.Receive() == flood);
    std::map<int, int> next;
    for (int i = 0; i < Senders * Count; ++i) {
        const std::string received = peer.Receive();
        // The first character names the sender, which works for up to ten of them. Order is
        // checked for each sender alone, since the threads may interleave freely.
        const int sender = received.at(0) - '0';
        EXPECT_TRUE(received == message(sender, next[sender]++));
    }
    // Joins the threads before the stop, which could otherwise make a waiting Send return false.
    senders.clear();
    m_Server->Stop();
}

TEST_F(ServerTest, CloseFreesSendsThatAreStuck) {
    RawPeer peer = Join(Serve());
    const auto served = Served(0);
    const Bytes flood(12 << 20);
    served->Connection()->BeginSend(flood, 0, static_cast<int>(flood.size()));
    // This send fails whether it is already waiting behind the flood or starts after the close, so
    // the test does not depend on which thread gets there first. Two threads close at once, and D
    // and X must still come just once.
    std::jthread stuck([&] { EXPECT_FALSE(served->Send("behind the flood")); });
    std::jthread rival([&] { served->Connection()->Close(); });
    served->Connection()->Close();
    EXPECT_THAT(AwaitQueued(2), ElementsAre(StartsWith("send: "), StartsWith("send: ")));
    AwaitCalls(*served, "ICDX");
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

TEST_F(ServerTest, ATimedSendGivesUpOnAPeerThatDoesNotReadAndCloses) {
    using namespace std::chrono;
    const EndPoint server = Serve();
    const Bytes flood(40 << 20); // More than the socket buffers of both ends hold.
    for (const bool isBehindAPostedSend : {false, true}) {
        SCOPED_TRACE(isBehindAPostedSend);
        RawPeer peer = Join(server);
        const auto served = Served(isBehindAPostedSend ? 1 : 0);
        if (isBehindAPostedSend)
            served->Connection()->BeginSend(flood, 0, static_cast<int>(flood.size()));
        // In the first round the flood itself is the timed send. In the second it is posted, and a
        // single byte runs out of time waiting behind it.
        const Bytes message = isBehindAPostedSend ? Bytes(1) : flood;

        const auto start = steady_clock::now();
        EXPECT_FALSE(served->Connection()->Send(message, 0, static_cast<int>(message.size()), 300ms));
        EXPECT_GE(steady_clock::now() - start, 300ms);
        EXPECT_LT(steady_clock::now() - start, 3s);
        AwaitCalls(*served, "ICDX");
        const std::size_t failures = isBehindAPostedSend ? 2 : 1; // The posted send fails as well.
        EXPECT_THAT(AwaitQueued(failures), Each(StartsWith("send: ")));
        // The reported size is that of the packet, 9 bytes more than the message: 10 for the
        // single byte and 41943049 for the flood.
        EXPECT_THAT(TakeErrors(),
                    Contains(EndsWith(Format("has not taken a packet of {0} bytes within 300 ms: "
                                             "TimedOut (10060)",
                                             message.size() + 9))));
    }
}

TEST_F(ServerTest, StopDuringKeyExchangesLeavesNoConnectionRunning) {
    for (std::size_t round = 0; round < 10; ++round) {
        const std::size_t before = Served().size();
        const EndPoint server = Serve();
        std::vector<std::shared_ptr<TCPClient>> clients;
        for (int i = 0; i < 12; ++i)
            clients.emplace_back(TCPClient::Create<Recorder>())->Connect("127.0.0.1", server.port, 0);
        // Each round waits for one more handler before stopping: round 0 stops after the first and
        // round 9 after the tenth of twelve. The stop thus falls at different points of the
        // remaining exchanges.
        StepUntil([&] { return Served().size() > before + round; });
        Settle(); // The clients are still there: only the server's stop can have ended their threads.
    }
    for (const auto& served : Served())
        EXPECT_THAT(served->Calls(), AnyOf("", "IDX", "ICDX"));
    // How many errors are logged depends on timing, so they are taken without being compared.
    TakeErrors();
}

TEST_F(ServerTest, HundredsOfClientsLoseAndReorderNothing) {
    constexpr std::size_t Clients = sizeof(void*) == 8 ? 500 : 50;
    constexpr std::size_t Count = 100;
    // Both ends of each connection live in this process, so 500 clients need at least 1000
    // descriptors.
    const Testing::ScopedLimit descriptors(RLIMIT_NOFILE, RLIM_INFINITY);

    const auto message = [](const Recorder& recorder, std::size_t number) {
        // The recorder's address makes each client's texts its own, so an echo delivered to the
        // wrong client is noticed as well as a lost or reordered one.
        return Format("{0} {1}", reinterpret_cast<std::uintptr_t>(&recorder), number);
    };
    const EndPoint server = Serve();
    std::vector<std::pair<std::shared_ptr<Recorder>, std::shared_ptr<TCPClient>>> clients;
    for (std::size_t i = 0; i < Clients; ++i) {
        // The sends start inside the C call itself. The recorder comes in as an argument, since a
        // hook that captured its shared pointer would keep it alive forever.
        const auto recorder = std::make_shared<Recorder>([message](Recorder& self, char call) {
            for (std::size_t number = 0; call == 'C' && number < Count; ++number)
                self.Send(message(self, number));
        });
        clients.emplace_back(recorder, TCPClient::Create(recorder))
            .second->Connect("127.0.0.1", server.port, 0);
    }
    for (const auto& [recorder, client] : clients) {
        StepUntil([&] { return recorder->MessageCount() >= Count; });
        for (std::size_t number = 0; const std::string& received : recorder->Messages())
            ASSERT_EQ(received, message(*recorder, number++));
    }
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // The server goes first, so each client sees the remote end shut down and logs that line once.
    Settle();
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(Clients), Each(ShutDownLine)));
    // Served(i) need not be the partner of client i, which does not matter as both must have the
    // same calls.
    for (std::size_t i = 0; i < Clients; ++i)
        ASSERT_EQ(clients[i].first->Calls() + Served(i)->Calls(), "ICDXICDX");
}

} // namespace
