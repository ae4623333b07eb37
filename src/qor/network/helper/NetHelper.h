#pragma once

#include "base/Bytes.h"
#include "base/net/Address.h"

#include <array>
#include <atomic>

namespace Helper {

/// The wire's constants and byte order, and the finding of a server's address. Safe on any thread.
class NetHelper {
public:
    /// The width of a length field.
    static constexpr int PackHeadSize = 4;
    /// The least and the greatest value of a packet's length field, which counts flags, CRC and payload.
    static constexpr int MinPackLength = 5;
    static constexpr int MaxPackLength = 16 << 20;
    /// The longest message that every receiver takes in one packet when it travels uncompressed, as `CPack`
    /// sends it: encryption and the CRC keep its length, but a compressed block may be longer than its text.
    static constexpr int MaxMessageLength = MaxPackLength - MinPackLength;

    static constexpr std::uint8_t CCC_Crc = 0x20;
    static constexpr std::uint8_t CCC_Crypto = 0x40;
    static constexpr std::uint8_t CCC_Compress = 0x80;
    static constexpr std::uint8_t CCC_All = CCC_Crc | CCC_Crypto | CCC_Compress;

    /// The byte order of the wire. Both peers must agree; set it before connecting.
    static std::atomic<bool> NetBigEndian;

    /// These read in the wire's byte order, and throw IndexError for bytes outside `bytes`.
    static std::uint32_t ToUInt32(Base::ByteView bytes, int offset);
    static std::int32_t ToInt32(Base::ByteView bytes, int offset);
    static std::uint16_t ToUShort(Base::ByteView bytes, int offset);
    static std::int16_t ToShort(Base::ByteView bytes, int offset);
    static float ToFloat(Base::ByteView bytes, int offset);
    static bool ToBoolean(Base::ByteView bytes, int offset);

    static std::array<std::uint8_t, 4> ToBytes(std::int32_t value);
    /// Swapped when the wire is big-endian.
    static std::uint32_t GetTransferUInt(std::uint32_t value);

    /// The least power of two that is not below `a`. Throws OutOfRangeError above 2^30.
    static int NextPow2(int a);

    /// Throws OutOfRangeError for a number that is no port.
    static Base::EndPoint ToEndPoint(const Base::IpAddress& address, int port);

    /// A numeric address as it is, else the first that a look-up gives. Throws SocketError when that fails.
    static std::optional<Base::IpAddress> ParseIpAddressV6(const std::string& address);
    /// The same, but of several addresses it takes `FirstReachable`.
    static std::optional<Base::IpAddress> ParseIpAddressV6(const std::string& address, int port);
    /// Tries all for half a second each, then for 2 and then for 30 seconds, blocking meanwhile.
    static std::optional<Base::IpAddress> FirstReachable(std::span<const Base::IpAddress> addresses,
                                                         int port);

    /// Whether a TCP connect succeeds within `timeout` milliseconds.
    static bool Reachable(const Base::IpAddress& address, int port, int timeout);
    /// Whether listening on this port of the loopback address fails.
    static bool PortInUse(int port);
};

} // namespace Helper
