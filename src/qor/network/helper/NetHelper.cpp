/*
 * Converts numbers between memory and the wire's byte order, and probes addresses and ports by
 * opening sockets. The multi-byte reads load raw bytes after a bounds check and then swap them if
 * `NetBigEndian` is set; signed and float reads go through the unsigned ones. The flag is read
 * anew at each conversion, so changing it in mid-connection would garble what follows. Choosing an
 * address relies on trial connects that block the caller.
 */
#include "qor/network/helper/NetHelper.h"

#include "base/net/Socket.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/network/helper/BytesReverser.h"

#include <bit>
#include <cstring>

namespace Helper {

using namespace Base;
using namespace std::chrono;

namespace {

// The conversions swap only for a big-endian wire, which is right only where memory is
// little-endian.
static_assert(std::endian::native == std::endian::little);

template <class T>
T Load(ByteView bytes, int offset) {
    // The sign is tested first, as a negative offset would turn into a huge unsigned one. Reading
    // 4 bytes at 5 of 8 throws, since 9 > 8.
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > bytes.size())
        throw IndexError(Format("Cannot read {0} bytes at {1} of {2}.", sizeof(T), offset, bytes.size()));
    T value;
    // Copied rather than read through a cast pointer, as the offset need not be aligned for `T`.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

bool TryConnect(const EndPoint& remote, milliseconds limit) {
    try {
        Socket::Tcp(remote.address.Version()).Connect(remote, limit);
        return true;
    } catch (const SocketError& error) {
        // Running out of time is an expected answer of a probe; other socket errors are logged.
        // Either way the address counts as unreachable.
        if (error.Code() != SocketErrorCode::TimedOut)
            Engine::Log::Exception();
        return false;
    }
}

} // namespace

std::atomic<bool> NetHelper::NetBigEndian = false;

std::uint32_t NetHelper::ToUInt32(ByteView bytes, int offset) {
    return GetTransferUInt(Load<std::uint32_t>(bytes, offset));
}

std::int32_t NetHelper::ToInt32(ByteView bytes, int offset) {
    return static_cast<std::int32_t>(ToUInt32(bytes, offset));
}

std::uint16_t NetHelper::ToUShort(ByteView bytes, int offset) {
    const auto value = Load<std::uint16_t>(bytes, offset);
    return NetBigEndian ? BytesReverser::ReverseBytes(value) : value;
}

std::int16_t NetHelper::ToShort(ByteView bytes, int offset) {
    return static_cast<std::int16_t>(ToUShort(bytes, offset));
}

float NetHelper::ToFloat(ByteView bytes, int offset) {
    // The swap happens on the integer, before the bits are taken as a float. On a big-endian wire,
    // 3F 80 00 00 reads as 1.0.
    return std::bit_cast<float>(ToUInt32(bytes, offset));
}

bool NetHelper::ToBoolean(ByteView bytes, int offset) {
    return Load<std::uint8_t>(bytes, offset) != 0;
}

std::array<std::uint8_t, 4> NetHelper::ToBytes(std::int32_t value) {
    // 300 becomes 2C 01 00 00, or 00 00 01 2C on a big-endian wire.
    return std::bit_cast<std::array<std::uint8_t, 4>>(GetTransferUInt(static_cast<std::uint32_t>(value)));
}

std::uint32_t NetHelper::GetTransferUInt(std::uint32_t value) {
    return NetBigEndian ? BytesReverser::ReverseBytes(value) : value;
}

int NetHelper::NextPow2(int a) {
    // The next power, 2^31, would not fit an `int`. Below the limit, 5 gives 8, 8 stays 8, and 0
    // or less gives 1.
    if (a > 1 << 30)
        throw OutOfRangeError("a");
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(a, 1))));
}

EndPoint NetHelper::ToEndPoint(const IpAddress& address, int port) {
    // Checked before the cast, which would turn 65536 into port 0.
    if (!std::in_range<std::uint16_t>(port))
        throw OutOfRangeError("port");
    return {address, static_cast<std::uint16_t>(port)};
}

std::optional<IpAddress> NetHelper::ParseIpAddressV6(const std::string& address) {
    return ResolveHost(address).front();
}

std::optional<IpAddress> NetHelper::ParseIpAddressV6(const std::string& address, int port) {
    const std::vector<IpAddress> addresses = ResolveHost(address);
    // A single address is returned untried, so a result does not prove that the server answers.
    return addresses.size() == 1 ? addresses.front() : FirstReachable(addresses, port);
}

std::optional<IpAddress> NetHelper::FirstReachable(std::span<const IpAddress> addresses, int port) {
    // Each round tries all addresses before the timeout grows, so one silent address does not hold
    // up a quick one for long. Two silent addresses take up to 2 * 32.5 = 65 seconds.
    for (const int timeout : {500, 2000, 30000}) {
        for (const IpAddress& address : addresses) {
            if (Reachable(address, port, timeout))
                return address;
        }
    }
    return std::nullopt;
}

bool NetHelper::Reachable(const IpAddress& address, int port, int timeout) {
    const auto start = steady_clock::now();
    // `ToEndPoint` runs outside the `try` of `TryConnect`, so a bad port throws instead of passing
    // for unreachable.
    const bool isReachable = TryConnect(ToEndPoint(address, port), milliseconds(timeout));
    Engine::Log::Info(Format("Reachable : {0}:{1} {2} in {3}ms timeout {4}ms", address, port, isReachable,
                             floor<milliseconds>(steady_clock::now() - start).count(), timeout));
    return isReachable;
}

bool NetHelper::PortInUse(int port) {
    try {
        Socket listener = Socket::Tcp();
        listener.SetReuseAddress(true); // Or connections that have just ended would count as a use.
        listener.Bind(ToEndPoint(IpAddress::Loopback(), port));
        listener.Listen(1);
        return false;
    } catch (const Error&) {
        return true;
    }
}

} // namespace Helper
