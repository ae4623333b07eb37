/*
 * Checks pooled streams and socket buffers, the queue of network errors, byte conversions and the
 * search for a reachable address. The pools, the error instance and the byte order are shared
 * state, so what one step leaves behind is where the next begins, and the order of the calls
 * matters. The address checks need a local listener and read back what the probes log.
 */
#include "NetworkTest.h"
#include "base/text/Text.h"
#include "qor/network/common/ReceivePools.h"

#include <thread>

using namespace Base;
using namespace Net::Common;
using namespace testing;
using Helper::NetHelper;

namespace {

using SupportTest = Testing::NetworkTest;

TEST_F(SupportTest, PoolsHandOutEachThingOnceAndClean) {
    for (int round = 0; round < 200; ++round) {
        const auto first = MemoryStreamPool::Get();
        const auto second = MemoryStreamPool::Get();
        ASSERT_NE(first, second);
        first->Write(AsBytes("used"));
        // Two threads release the same stream. Were it stored twice, the pool would hold first,
        // first, second, and the second Get below would return first again.
        std::thread rival([&] { MemoryStreamPool::Release(first); });
        MemoryStreamPool::Release(first);
        rival.join();
        MemoryStreamPool::Release(second);
        ASSERT_EQ(MemoryStreamPool::Get(), first);
        ASSERT_EQ(MemoryStreamPool::Get(), second);
        ASSERT_EQ(first->Length() + first->Position(), 0u);
    }

    auto state = SocketAsyncEventArgsPool::Get();
    const std::uint8_t* buffer = state->buffer.data();
    state->error = SocketErrorCode::TimedOut;
    state->ReadFrom(9);
    SocketAsyncEventArgsPool::Release(std::move(state));
    BufferManager::Push(Bytes(8192));
    state = SocketAsyncEventArgsPool::Get();
    EXPECT_EQ(state->buffer.data(), buffer);
    EXPECT_EQ(state->room, 4096);
    EXPECT_EQ(state->error, SocketErrorCode::Success);
}

TEST_F(SupportTest, ErrorsAreQueuedOnlyForAListenerWhichMayAddMore) {
    const auto errors = NetErrors::I();
    errors->SetErrorCallback(nullptr);
    errors->PushReceiveError(SocketErrorCode::HostDown);
    std::vector<SocketErrorCode> seen;
    errors->SetErrorCallback([&](const NetError& error) {
        seen.push_back(error.Error);
        errors->PushError(SocketErrorCode::ShutDown, true);
    });
    errors->SetActive(false);
    errors->PushReceiveError(SocketErrorCode::NetworkDown);
    errors->SetActive(true);
    errors->PushReceiveError(SocketErrorCode::TimedOut);
    // A call hands over what was queued when it began: first TimedOut, whose callback queues
    // ShutDown, then that ShutDown, whose callback queues another. Draining until the queue is
    // empty would not end.
    errors->TryGetErrors();
    errors->TryGetErrors();
    EXPECT_THAT(seen, ElementsAre(SocketErrorCode::TimedOut, SocketErrorCode::ShutDown));

    errors->PushReceiveError(SocketErrorCode::TimedOut);
    errors->SetErrorCallback([&](const NetError&) {
        // The callback still uses its capture after destroying the instance, so it must outlive
        // the instance. One run takes seen from two entries to one.
        NetErrors::DestroyInstance();
        seen.pop_back();
    });
    errors->TryGetErrors();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(NetErrors::I(), nullptr);
}

TEST_F(SupportTest, NumbersFollowTheWireOrder) {
    // In little endian the four bytes from offset 0 read 0xBFC00000, which is -1.5, and the two
    // from offset 2 read 0xBFC0, which is 49088 - 65536 = -16448.
    const Bytes bytes = FromHex("0000c0bf0000");
    EXPECT_EQ(NetHelper::ToFloat(bytes, 0), -1.5f);
    EXPECT_EQ(NetHelper::ToShort(bytes, 2), -16448);
    EXPECT_EQ(ToHex(NetHelper::ToBytes(1)), "01000000");
    NetHelper::NetBigEndian = true;
    EXPECT_EQ(NetHelper::ToUInt32(bytes, 2), 0xC0BF0000);
    EXPECT_EQ(NetHelper::ToUShort(bytes, 2), 0xC0BF);
    EXPECT_EQ(ToHex(NetHelper::ToBytes(1)), "00000001");
    EXPECT_THROW(NetHelper::ToInt32(bytes, 3), IndexError);
    EXPECT_THROW(NetHelper::ToBoolean(bytes, -1), IndexError);
    for (const auto [number, power] : {std::pair{-3, 1}, {0, 1}, {5, 8}, {8, 8}, {1 << 30, 1 << 30}})
        EXPECT_EQ(NetHelper::NextPow2(number), power);
}

TEST_F(SupportTest, PicksTheAddressThatAnswers) {
    Socket listener = Listen();
    const int port = listener.LocalEndPoint().port;
    const IpAddress silent = IpAddress::Parse("127.0.0.2");
    EXPECT_EQ(NetHelper::ParseIpAddressV6("127.0.0.2", port), silent);
    EXPECT_THAT(TakeMessages(), IsEmpty());

    EXPECT_EQ(NetHelper::FirstReachable(std::array{silent, IpAddress::Loopback()}, port),
              IpAddress::Loopback());
    EXPECT_THAT(TakeMessages(),
                ElementsAre(MatchesRegex("Reachable : 127.0.0.2:[0-9]+ False in [0-9]+ms timeout 500ms"),
                            HasSubstr(" True in ")));
    // With nobody answering, the list is tried again with longer timeouts. The port refuses at
    // once, so the 30 seconds do not pass. One refusal above and three here make four errors.
    EXPECT_EQ(NetHelper::FirstReachable(std::array{silent}, port), std::nullopt);
    EXPECT_THAT(TakeMessages(), ElementsAre(EndsWith(" 500ms"), EndsWith(" 2000ms"), EndsWith(" 30000ms")));
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(4), Each(HasSubstr("ConnectionRefused"))));

    EXPECT_TRUE(NetHelper::PortInUse(port));
    listener.Close();
    EXPECT_FALSE(NetHelper::PortInUse(port));
}

} // namespace
