/*
 * Converts IP addresses and end points between text, the classes' own bytes and the system's
 * sockaddr forms, and asks the system for the addresses of a host or of this machine. Text goes
 * through TryParse, and addresses from the system through EndPoint::FromNative. Address bytes stay
 * in network order throughout; only the port is swapped, in FromNative and ToNative. Lists that
 * come from the system are gathered with AddOnce, which keeps their order and drops repeats.
 */
#include "base/net/Address.h"

#include "base/ScopeExit.h"
#include "base/net/SocketError.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace Base {
namespace {

// FromNative gives nothing for null or for a family that is not IP, so such entries are skipped
// here and callers need no test. Equality includes the scope: fe80::1 on two interfaces counts as
// two addresses.
void AddOnce(std::vector<IpAddress>& addresses, const sockaddr* native) {
    const auto point = EndPoint::FromNative(native);
    if (point && std::ranges::count(addresses, point->address) == 0)
        addresses.push_back(point->address);
}

// Copies instead of casting, because the pointer need not be aligned for Native. The caller must
// have checked the family, since sizeof(Native) bytes are read.
template <class Native>
Native Load(const sockaddr* native) {
    Native copy;
    std::memcpy(&copy, native, sizeof copy);
    return copy;
}

template <class Native>
std::uint32_t Store(Native native, sockaddr_storage& storage) {
    std::memcpy(&storage, &native, sizeof native);
    return sizeof native;
}

} // namespace

IpAddress IpAddress::Any(IpVersion version) {
    return Parse(version == IpVersion::V4 ? "0.0.0.0" : "::");
}

IpAddress IpAddress::Loopback(IpVersion version) {
    return Parse(version == IpVersion::V4 ? "127.0.0.1" : "::1");
}

IpAddress IpAddress::Broadcast() {
    return Parse("255.255.255.255");
}

std::optional<IpAddress> IpAddress::TryParse(std::string_view text) {
    const bool isV4 = text.find(':') == text.npos;
    // All bytes start at zero and an IPv4 address fills just the first four, so the defaulted
    // comparison of all sixteen still works.
    IpAddress address;
    address.m_Version = isV4 ? IpVersion::V4 : IpVersion::V6;
    if (text.find('\0') != text.npos ||
        inet_pton(isV4 ? AF_INET : AF_INET6, std::string(text).c_str(), address.m_Bytes.data()) != 1)
        return std::nullopt;
    return address;
}

IpAddress IpAddress::Parse(std::string_view text) {
    if (const auto address = TryParse(text))
        return *address;
    throw ConversionError(fmt::format("\"{}\" is not an IP address.", text));
}

bool IpAddress::IsLoopback() const {
    return m_Version == IpVersion::V4 ? m_Bytes[0] == IN_LOOPBACKNET : *this == Loopback(IpVersion::V6);
}

// The scope is not written, so a link-local IPv6 address loses its interface when the text is
// parsed again.
std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN]{};
    inet_ntop(m_Version == IpVersion::V4 ? AF_INET : AF_INET6, m_Bytes.data(), text, sizeof text);
    return text;
}

std::string EndPoint::ToString() const {
    const std::string host = address.ToString();
    return fmt::format("{}:{}", address.Version() == IpVersion::V4 ? host : "[" + host + "]", port);
}

std::optional<EndPoint> EndPoint::FromNative(const sockaddr* native) {
    if (!native || (native->sa_family != AF_INET && native->sa_family != AF_INET6))
        return std::nullopt;
    IpAddress address;
    if (native->sa_family == AF_INET) {
        const auto v4 = Load<sockaddr_in>(native);
        std::memcpy(address.m_Bytes.data(), &v4.sin_addr, sizeof v4.sin_addr);
        return EndPoint{address, ntohs(v4.sin_port)};
    }
    const auto v6 = Load<sockaddr_in6>(native);
    std::memcpy(address.m_Bytes.data(), &v6.sin6_addr, sizeof v6.sin6_addr);
    address.m_Version = IpVersion::V6;
    address.m_Scope = v6.sin6_scope_id;
    return EndPoint{address, ntohs(v6.sin6_port)};
}

std::uint32_t EndPoint::ToNative(sockaddr_storage& native) const {
    if (address.Version() == IpVersion::V4) {
        sockaddr_in v4{.sin_family = AF_INET, .sin_port = htons(port)};
        std::memcpy(&v4.sin_addr, address.m_Bytes.data(), sizeof v4.sin_addr);
        return Store(v4, native);
    }
    sockaddr_in6 v6{.sin6_family = AF_INET6, .sin6_port = htons(port), .sin6_scope_id = address.m_Scope};
    std::memcpy(&v6.sin6_addr, address.m_Bytes.data(), sizeof v6.sin6_addr);
    return Store(v6, native);
}

std::vector<IpAddress> ResolveHost(const std::string& host) {
    if (const auto address = IpAddress::TryParse(host))
        return {*address};

    std::vector<IpAddress> addresses;
    // Naming one socket type keeps getaddrinfo from listing each address once per type. The family
    // stays unspecified, so both IPv4 and IPv6 are found.
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (host.find('\0') == host.npos && getaddrinfo(host.c_str(), nullptr, &hints, &first) == 0) {
        // Set up only after success, when there is a list to free.
        const ScopeExit release([&] { freeaddrinfo(first); });
        for (const addrinfo* found = first; found; found = found->ai_next)
            AddOnce(addresses, found->ai_addr);
    }
    if (addresses.empty())
        throw SocketError(SocketErrorCode::HostNotFound, "Cannot look up " + host);
    return addresses;
}

std::string HostName() {
    char name[256]{};
    // A name that is cut short may come without its terminator; the last zero byte, held back
    // here, ends it.
    if (gethostname(name, sizeof name - 1) != 0)
        throw SocketError::FromErrno("Cannot read the host name", errno);
    return name;
}

std::vector<IpAddress> InterfaceAddresses() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        throw SocketError::FromErrno("Cannot list the network interfaces", errno);
    const ScopeExit release([&] { freeifaddrs(first); });
    std::vector<IpAddress> addresses;
    for (const ifaddrs* found = first; found; found = found->ifa_next) {
        if (found->ifa_flags & IFF_UP)
            AddOnce(addresses, found->ifa_addr);
    }
    return addresses;
}

} // namespace Base
