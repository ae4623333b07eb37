/*
 * Drives the TCP client through connecting, key exchange, messages and closing, against a bare
 * socket that plays the server or against the server from Serve. The client reports to a Recorder,
 * which keeps one letter per callback: a session that connects and ends reads ICDX, a background
 * connect that fails reads cX. A client is running before it is connected, because Connected turns
 * true only after the key exchange, whose server side AcceptAndKey performs.
 */
#include "NetworkTest.h"
#include "base/text/Format.h"
#include "qor/network/common/CPack.h"

#include <thread>

using namespace Base;
using namespace Net::Common;
using namespace Testing;
using namespace testing;
using namespace std::chrono_literals;
using Net::Tcp::Client::TCPClient;

namespace {

class ClientTest : public NetworkTest {
protected:
    void TearDown() override {
        // The client goes first, so that its session is over before the listener and the base
        // fixture are torn down.
        m_Client = nullptr;
        m_Listener.Close();
        NetworkTest::TearDown();
    }

    // The hook runs inside the recorder's callbacks, which lets a test reply or reconnect from
    // there. The fixture drops its hold on the earlier client here.
    void MakeClient(Recorder::Hook hook) {
        m_Recorder = std::make_shared<Recorder>(std::move(hook));
        m_Client = TCPClient::Create(m_Recorder);
    }

    int StartListening(int backlog = 16) {
        m_Listener = Listen(backlog);
        return m_Listener.LocalEndPoint().port;
    }

    RawPeer AcceptAndKey() {
        // The system completes TCP connects out of the backlog, so the client may have been
        // running for a while, waiting for the key exchange that follows.
        RawPeer peer(m_Listener.Accept().value());
        peer.KeyAsServer(m_Keys.privateKey);
        return peer;
    }

    std::shared_ptr<Recorder> m_Recorder = std::make_shared<Recorder>();
    std::shared_ptr<TCPClient> m_Client = TCPClient::Create(m_Recorder);
    Socket m_Listener;
};

TEST_F(ClientTest, TalksToAForeignServerHoweverItConnects) {
    const int port = StartListening();
    for (const bool async : {true, false}) {
        // Ties the byte order to the way of connecting, so two rounds cover both values of each.
        Helper::NetHelper::NetBigEndian = async;
        MakeClient(Echo);
        const auto semaphore = m_Client->Connect("127.0.0.1", port, m_Keys.publicKey, async, 0xE0, 60);
        EXPECT_TRUE(semaphore->Wait(1min));
        EXPECT_TRUE(m_Client->Running());
        EXPECT_FALSE(m_Client->Connected());

        RawPeer peer = AcceptAndKey();
        for (int i = 0; i < 40; ++i) { // The first follows the answer at once.
            // The flags go through the eight values from 0x00 to 0xE0 in steps of 0x20, five times
            // in 40 messages.
            peer.Send(Pattern(300, i), i % 8 * 0x20);
            ASSERT_EQ(peer.Receive(), Pattern(300, i));
        }
        EXPECT_TRUE(m_Client->Connected());
        // The first wait used up the signal that the connect was done. The next one comes when the
        // session ends.
        EXPECT_FALSE(semaphore->Wait(0ms));

        // Destroying the client must end the session just as Close does, with the callbacks made
        // before it returns.
        async ? m_Client->Close() : m_Client.reset();
        EXPECT_EQ(m_Recorder->Calls(), "ICDX");
        EXPECT_TRUE(semaphore->Wait(0ms));
        EXPECT_TRUE(peer.IsHungUpOn());
        EXPECT_THAT(TakeMessages(), Contains(Format("TCP client connecting 127.0.0.1:{0}", port)));
    }
}

TEST_F(ClientTest, ARefusedOrSlowConnectIsReportedAsATimeOut) {
    const int port = StartListening(0);
    const RawPeer fillsBacklog(m_Listener.LocalEndPoint());
    for (const bool isRefused : {false, true}) {
        MakeClient({});
        const auto semaphore = m_Client->Connect(isRefused ? "127.0.0.2" : "127.0.0.1", port, 1);
        AwaitCalls(*m_Recorder, "cX");
        EXPECT_TRUE(semaphore->Wait(0ms));
        EXPECT_FALSE(m_Client->Running());
        EXPECT_THAT(TakeErrors(),
                    ElementsAre(StartsWith("ConnectCallback exception:  "), HasSubstr("10060")));
        // Both failures report the same error code, and only the connect that ran out of time
        // leaves this message.
        EXPECT_EQ(std::ranges::count(TakeMessages(), "BeginConnect TimeOut"), !isRefused);
    }
}

TEST_F(ClientTest, WhatFailsAtOnceThrowsAndTellsNoHandler) {
    const int port = StartListening();
    const auto connect = [&](std::string host, std::string key) {
        return [=, this] { m_Client->Connect(host, port, key, false, 0, 0); };
    };
    // Passes the check for a public key, but so short a modulus has no room for the padded data.
    const std::string tinyKey = "<RSAKeyValue><Modulus>xQ==</Modulus><Exponent>Aw==</Exponent></RSAKeyValue>";
    EXPECT_THAT(connect(std::string("\0", 1), ""), ThrowsMessage<Error>(StartsWith("Unknown address: ")));
    EXPECT_THAT(connect("127.0.0.1", m_Keys.privateKey), ThrowsMessage<Error>(StrEq("RsaPub error ")));
    EXPECT_THAT(connect("127.0.0.2", ""), ThrowsMessage<SocketError>(HasSubstr("ConnectionRefused")));
    EXPECT_THAT(connect("127.0.0.1", tinyKey), ThrowsMessage<Error>(StrEq("Rsa Encrypt error")));
    EXPECT_THROW(m_Client->Connect("127.0.0.1", 65536, 0), OutOfRangeError);
    // Connecting draws on these settings: with them gone it fails at the key check.
    Engine::Application::Facts().settings.clear();
    EXPECT_THAT(connect("127.0.0.1", ""), ThrowsMessage<Error>(StrEq("RsaPub error ")));

    EXPECT_FALSE(m_Client->Running());
    EXPECT_EQ(m_Recorder->Calls(), "");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Cannot encrypt")));
}

TEST_F(ClientTest, AFailedKeyExchangeLeavesItRunningAndTellsNoHandler) {
    m_Client->Connect("127.0.0.1", StartListening(), 0);
    RawPeer peer(m_Listener.Accept().value());
    peer.ReceiveBlock();
    peer.SendBlock(Bytes(17));
    EXPECT_TRUE(peer.IsHungUpOn());
    // The client rejects the answer by its length and hangs up. Running still holds afterwards, so
    // it does not tell whether a session is usable, whereas Connected does.
    EXPECT_THAT(TakeErrors(), ElementsAre("Aes Key IV len error 17"));
    EXPECT_TRUE(m_Client->Running());
    EXPECT_FALSE(m_Client->Connected());
    EXPECT_EQ(m_Recorder->Calls(), "");
}

TEST_F(ClientTest, ANewConnectSupersedesOneThatHangs) {
    const int hangingPort = StartListening(0);
    const RawPeer fillsBacklog(m_Listener.LocalEndPoint());
    m_Client->Connect("127.0.0.1", hangingPort, 0);
    m_Client->Connect("127.0.0.1", Serve().port, 0);
    AwaitMessage("Close Last Connect");
    // The connect that hung leaves no letter, so the calls start with the second session.
    AwaitCalls(*m_Recorder, "IC");
    m_Recorder->Send("hello");
    StepUntil([&] { return m_Recorder->MessageCount() == 1; });
    m_Client->Close();
    AwaitErrors(1);
}

TEST_F(ClientTest, KeepsASessionBegunFromTheEndOfTheLast) {
    const int port = StartListening();
    for (const char step : {'D', 'X'}) {
        for (const bool peerCloses : {false, true}) {
            MakeClient([this, port, step](Recorder& recorder, char call) {
                // Limits the hook to the first session, whose calls end at four letters. Without
                // this, the D and X of the second session, its letters seven and eight, would
                // start a third.
                if (call == step && recorder.Calls().size() <= 4)
                    m_Client->Connect("127.0.0.1", port, 0);
            });
            m_Client->Connect("127.0.0.1", port, 0);
            RawPeer first = AcceptAndKey();
            AwaitCalls(*m_Recorder, "IC");
            peerCloses ? first.socket.Close() : m_Client->Close();
            AwaitCalls(*m_Recorder, "ICDX");

            RawPeer second = AcceptAndKey();
            AwaitCalls(*m_Recorder, "ICDXIC");
            EXPECT_TRUE(m_Client->Connected());
            m_Client->Close();
            AwaitCalls(*m_Recorder, "ICDXICDX");
            EXPECT_EQ(TakeErrors().size(), peerCloses);
        }
    }
}

TEST_F(ClientTest, UsesTheCodecThatWasSetBeforeConnecting) {
    struct FlagsOnly : IPack {
        void Encode(ByteView, MemoryStream& output, int, int, Crypto::AesEncryptor&, int,
                    std::uint8_t flags) override {
            // A little-endian length of 1 and the flags as the whole body, so the peer reads back
            // exactly what Connect was given.
            output.Write(Bytes{1, 0, 0, 0, flags});
        }
        void Decode(ByteView, MemoryStream&, int, int, Crypto::AesDecryptor&, int) override {}
    };
    m_Client->SetPack(std::make_shared<FlagsOnly>());
    m_Client->Connect("127.0.0.1", StartListening(), "", true, 0x60, 0);
    // Comes too late and is refused with an error. The flags byte received below shows that the
    // first codec stayed in place.
    m_Client->SetPack(std::make_shared<CPack>());
    EXPECT_THAT(TakeErrors(), ElementsAre("Please set before connect."));
    RawPeer peer = AcceptAndKey();
    AwaitCalls(*m_Recorder, "IC");
    m_Recorder->Send("anything");
    EXPECT_THAT(peer.ReceiveBlock(), ElementsAre(0x60));
    m_Client->Close();
}

TEST_F(ClientTest, ConnectingAndClosingFromManyThreadsEndsEverySessionOnce) {
    const int port = Serve().port;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 3; ++thread) {
        threads.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                m_Client->Connect("127.0.0.1", port, 0);
                std::this_thread::sleep_for(i * 1ms); // Moves the close through the stages of a connect.
                m_Client->Close();
            }
        });
    }
    threads.clear();
    Settle();
    const auto count = [&](char call) { return std::ranges::count(m_Recorder->Calls(), call); };
    // A connect that is closed or superseded early may never get as far as I, so the number of
    // sessions is not fixed. What must agree are the totals: one D and one X for each I.
    EXPECT_EQ(count('D'), count('I'));
    EXPECT_EQ(count('X'), count('I'));
    EXPECT_FALSE(m_Client->Running());
    TakeErrors();
}

} // namespace
