#pragma once

#include "base/Bytes.h"

#include <array>
#include <optional>
#include <string>

struct sockaddr;
struct sockaddr_storage;

namespace Base {

enum class IpVersion { V4, V6 };

/// An IPv4 or IPv6 address; 0.0.0.0 by default.
class IpAddress {
public:
    static IpAddress Any(IpVersion version = IpVersion::V4);
    static IpAddress Loopback(IpVersion version = IpVersion::V4);
    static IpAddress Broadcast();

    /// Takes the numeric forms only; see `ResolveHost` for names.
    static std::optional<IpAddress> TryParse(std::string_view text);
    /// Throws ConversionError.
    static IpAddress Parse(std::string_view text);

    IpVersion Version() const { return m_Version; }
    /// 4 or 16 bytes, in network order.
    ByteView View() const { return ByteView(m_Bytes).first(m_Version == IpVersion::V4 ? 4 : 16); }
    bool IsLoopback() const;
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;

private:
    friend struct EndPoint;

    IpVersion m_Version = IpVersion::V4;
    std::array<std::uint8_t, 16> m_Bytes{};
    std::uint32_t m_Scope = 0; // The interface of a link-local IPv6 address.
};

struct EndPoint {
    IpAddress address;
    std::uint16_t port = 0;

    /// "127.0.0.1:80" or "[::1]:80".
    std::string ToString() const;

    /// Nothing for null or for a family other than IPv4 and IPv6.
    static std::optional<EndPoint> FromNative(const sockaddr* native);
    /// Returns how many bytes of `native` count.
    std::uint32_t ToNative(sockaddr_storage& native) const;

    bool operator==(const EndPoint&) const = default;
};

/// At least one address for a name or a numeric address, the best first. Blocks. Throws SocketError.
std::vector<IpAddress> ResolveHost(const std::string& host);

std::string HostName();

/// Of the interfaces that are up, loopback included.
std::vector<IpAddress> InterfaceAddresses();

} // namespace Base
