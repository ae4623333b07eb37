/*
 * Tests TCP, UDP and address handling over real sockets, with nearly all traffic on the loopback.
 * The TCP fixture builds a connected pair for each IP version, and its tests then send, time out
 * or close on either end. A helper turns thrown socket errors into codes, so they can be compared
 * like the codes that receiving and sending return.
 */
#include "base/net/Socket.h"
#include "support/OwnNetwork.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Base;
using namespace std::chrono_literals;
using enum SocketErrorCode;

namespace {

// Port 0 lets the system pick a free port, so parallel runs don't collide; callers read the choice
// back from LocalEndPoint.
Socket Bound(Socket socket, IpAddress address = IpAddress::Loopback()) {
    socket.Bind({address, 0});
    return socket;
}

// Returns Success if nothing is thrown. Exceptions other than SocketError pass through and fail
// the test.
SocketErrorCode FailureOf(const std::function<void()>& action) {
    try {
        action();
        return Success;
    } catch (const SocketError& error) {
        return error.Code();
    }
}

class TcpTest : public testing::TestWithParam<IpVersion> {
protected:
    void SetUp() override {
        const IpAddress loopback = IpAddress::Loopback(GetParam());
        if (std::ranges::count(InterfaceAddresses(), loopback) == 0 && GetParam() == IpVersion::V6)
            GTEST_SKIP() << "This machine has no IPv6 loopback.";
        m_Listener = Bound(Socket::Tcp(GetParam()), loopback);
        m_Listener.Listen(4);
        m_Client = Socket::Tcp(GetParam());
        // Connects before Accept is called, on one thread: the system completes the connection and
        // queues it for the listener.
        m_Client.Connect(m_Listener.LocalEndPoint(), 30s);
        m_Server = m_Listener.Accept().value();
    }

    Socket m_Listener, m_Client, m_Server;
    Bytes m_Buffer = Bytes(50'000);
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, TcpTest, testing::Values(IpVersion::V4, IpVersion::V6),
                         [](const auto& test) { return test.index == 0 ? "V4" : "V6"; });

TEST_P(TcpTest, CarriesMoreThanItsBuffersHoldAndThenEnds) {
    EXPECT_EQ(m_Server.RemoteEndPoint(), m_Client.LocalEndPoint());
    Bytes sent(8'000'000), received;
    // The pattern repeats every 251 bytes, a prime, so a lost or doubled block of 50,000 bytes
    // would shift it visibly.
    std::ranges::generate(sent, [next = 0]() mutable { return next++ % 251; });
    // Sending needs its own thread, since SendAll waits for the reader once the system's buffers
    // are full. Shutdown then makes Receive return 0, which ends the loop below.
    const std::jthread sender([&] {
        m_Client.SendAll(sent);
        m_Client.Shutdown();
    });
    while (const std::size_t count = m_Server.Receive(m_Buffer).CountOrThrow())
        received.insert(received.end(), m_Buffer.data(), m_Buffer.data() + count);
    // Compared inside EXPECT_TRUE so that a failure doesn't print millions of bytes.
    EXPECT_TRUE(received == sent);
}

TEST_P(TcpTest, NamesEachFailure) {
    EXPECT_FALSE(m_Client.WaitReadable(1ms));
    m_Client.SetReceiveTimeout(1ms);
    EXPECT_EQ(m_Client.Receive(m_Buffer).error, TimedOut);
    m_Client.SetBlocking(false);
    EXPECT_EQ(m_Client.Receive(m_Buffer).error, WouldBlock);
    // Nobody reads on the other end, so 64 MB can't be taken in and the deadline must end the
    // call.
    EXPECT_EQ(FailureOf([&] { m_Client.SendAll(Bytes(64'000'000), 5ms); }), TimedOut);

    // The server closes with unread bytes waiting, which makes TCP send a reset in place of an
    // orderly end.
    m_Server.Close();
    ASSERT_TRUE(m_Client.WaitReadable(30s));
    EXPECT_EQ(m_Client.Receive(m_Buffer).error, ConnectionReset);
    EXPECT_EQ(m_Client.Send(m_Buffer).error, ShutDown);

    const EndPoint taken = m_Listener.LocalEndPoint();
    EXPECT_EQ(FailureOf([&] { Socket::Tcp(GetParam()).Bind(taken); }), AddressInUse);
    // Bound but never listening: the port stays reserved, so no other program can take it and
    // accept the connection.
    const Socket deaf = Bound(Socket::Tcp(GetParam()), taken.address);
    EXPECT_EQ(FailureOf([&] { Socket::Tcp(GetParam()).Connect(deaf.LocalEndPoint()); }), ConnectionRefused);
}

TEST(SocketTest, DatagramsNameTheirSenderAndShutdownWakesAReader) {
    Socket sender = Bound(Socket::Udp()), receiver = Bound(Socket::Udp());
    Bytes buffer(4);
    EndPoint from;
    // "too long" has eight bytes for a buffer of four: the first four arrive along with the
    // sender, and the rest is reported as lost.
    for (const auto& [text, error] : {std::pair{"ping", Success}, {"too long", MessageTooLong}}) {
        sender.SendTo(AsBytes(text), receiver.LocalEndPoint()).CountOrThrow();
        EXPECT_EQ(receiver.ReceiveFrom(buffer, from).error, error);
        EXPECT_EQ(AsText(buffer), std::string_view(text, 4));
        EXPECT_EQ(from, sender.LocalEndPoint());
    }
    // Without the wake-up by Shutdown this thread would wait forever, and the test would hang when
    // joining it.
    const std::jthread reader([&] { EXPECT_EQ(receiver.ReceiveFrom(buffer, from).count, 0u); });
    receiver.Shutdown();
}

TEST(SocketTest, BroadcastAndMulticastArrive) {
    if (!Testing::InOwnNetwork())
        return;
    const IpAddress group = IpAddress::Parse("239.1.2.3");
    // Bound to any address, because Linux doesn't hand group or broadcast datagrams to a socket
    // bound to the loopback address.
    Socket sender = Socket::Udp(), receiver = Bound(Socket::Udp(), IpAddress::Any());
    // The system refuses to send to a broadcast address until this is allowed.
    sender.SetBroadcast(true);
    receiver.JoinMulticastGroup(group);
    receiver.SetReceiveTimeout(30s);
    for (const IpAddress& target : {group, IpAddress::Broadcast()}) {
        Bytes buffer(8);
        sender.SendTo(AsBytes("hi"), {target, receiver.LocalEndPoint().port}).CountOrThrow();
        EXPECT_EQ(receiver.Receive(buffer).count, 2u);
    }
}

TEST(SocketTest, ParsesAndResolvesAddresses) {
    EXPECT_EQ((EndPoint{IpAddress::Parse("0:0::1"), 80}.ToString()), "[::1]:80");
    for (const char* text : {"", "1.2.3.256", "localhost", ":::"})
        EXPECT_FALSE(IpAddress::TryParse(text)) << text;
    EXPECT_TRUE(ResolveHost("localhost").front().IsLoopback());
    // The explicit length keeps the zero byte and the x. A C resolver would stop at the zero and
    // wrongly find localhost.
    EXPECT_EQ(FailureOf([] { ResolveHost(std::string("localhost\0x", 11)); }), HostNotFound);
}
