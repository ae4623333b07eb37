/*
 * Wraps the system's socket calls, turning end points into native addresses on the way in and
 * errno values into SocketErrorCode on the way out. Set-up calls go through Check, which throws,
 * while single sends and receives go through ResultOf, which returns the error. Waiting with a
 * limit is done by Wait, which polls for what a Countdown has left; Connect, SendAll and
 * WaitReadable are built on it. The m_Blocking flag mirrors the descriptor's mode, and ResultOf
 * needs it to tell a time-out from a call that would block.
 */
#include "base/net/Socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Base {
namespace {

using namespace std::chrono;

/// An address as system calls take it and fill it in.
struct NativeAddress {
    NativeAddress() = default;
    explicit NativeAddress(const EndPoint& point) { size = point.ToNative(storage); }

    sockaddr* Get() { return reinterpret_cast<sockaddr*>(&storage); }
    EndPoint ToEndPoint() { return EndPoint::FromNative(Get()).value_or(EndPoint{}); }

    sockaddr_storage storage{};
    // Starts as the whole room, which is what calls that write an address must be told. The
    // constructor from an end point lowers it to the bytes in use.
    socklen_t size = sizeof storage;
};

/// What is left of a limit, as `poll` takes it.
class Countdown {
public:
    explicit Countdown(Socket::Duration limit) : m_Limit(limit) {}

    int Milliseconds() const {
        if (m_Limit.count() < 0)
            return -1;
        // Elapsed time is rounded down, so what is left is rounded up and a wait does not end
        // early: with a limit of 250 ms and 100.7 ms gone, 150 is returned. Once the limit has
        // passed the clamp gives 0, because a negative number would make poll wait for ever.
        const auto left = m_Limit - floor<milliseconds>(steady_clock::now() - m_Start);
        return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
    }

private:
    Socket::Duration m_Limit;
    steady_clock::time_point m_Start = steady_clock::now();
};

// Reads errno, so nothing that could change it may run between the system call and this check.
int Check(int result, std::string_view what) {
    if (result < 0)
        throw SocketError::FromErrno(what, errno);
    return result;
}

int Open(IpVersion version, int type) {
    return Check(::socket(version == IpVersion::V4 ? AF_INET : AF_INET6, type | SOCK_CLOEXEC, 0),
                 "Cannot open a socket");
}

template <class Value>
void SetOption(int socket, int level, int option, const Value& value) {
    Check(::setsockopt(socket, level, option, &value, sizeof value), "Cannot set a socket option");
}

// 2500 ms becomes 2 s and 500000 µs. A negative limit becomes zero, which the system takes as no
// time-out at all.
timeval ToTimeout(Socket::Duration limit) {
    const std::int64_t total = std::clamp<std::int64_t>(limit.count(), 0, INT_MAX);
    return {static_cast<time_t>(total / 1000), static_cast<suseconds_t>(total % 1000 * 1000)};
}

bool Wait(int socket, short event, const Countdown& countdown) {
    if (socket < 0) // `poll` would skip it and sleep out the limit.
        throw SocketError::FromErrno("Cannot wait on a socket", EBADF);
    pollfd request{.fd = socket, .events = event};
    // The time left is worked out inside the lambda, so a poll that is repeated after a signal
    // gets the rest of the limit and not the whole of it. An error or hang-up also makes the count
    // positive; the caller's next call on the socket then reports it.
    return Check(RetryInterrupted([&] { return ::poll(&request, 1, countdown.Milliseconds()); }),
                 "Cannot wait on a socket") > 0;
}

/// 0 or an errno value. The socket is non-blocking.
int ConnectWithin(int socket, NativeAddress remote, Socket::Duration limit) {
    if (::connect(socket, remote.Get(), remote.size) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    if (!Wait(socket, POLLOUT, Countdown(limit)))
        return ETIMEDOUT;
    // Writable means that the attempt has ended, not that it succeeded. SO_ERROR holds the
    // outcome: 0, or an errno value such as ECONNREFUSED.
    int failure = 0;
    socklen_t size = sizeof failure;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 ? failure : errno;
}

} // namespace

std::size_t SocketResult::CountOrThrow() const {
    if (!Succeeded())
        throw SocketError(error);
    return count;
}

Socket::Socket(int number) : m_Descriptor(number) {}

Socket Socket::Tcp(IpVersion version) {
    return Socket(Open(version, SOCK_STREAM));
}

Socket Socket::Udp(IpVersion version) {
    return Socket(Open(version, SOCK_DGRAM));
}

void Socket::Bind(const EndPoint& local) {
    // Built before the call, since building a string may allocate and so disturb errno before
    // Check reads it.
    const std::string what = "Cannot bind to " + local.ToString();
    NativeAddress address(local);
    Check(::bind(Number(), address.Get(), address.size), what);
}

void Socket::Listen(int backlog) {
    Check(::listen(Number(), backlog), "Cannot listen");
}

std::optional<Socket> Socket::Accept(EndPoint* peer) {
    while (true) {
        // Made afresh on each round, because accept4 overwrites the size with the length of the
        // address it stored.
        NativeAddress address;
        const int number = ::accept4(Number(), address.Get(), &address.size, SOCK_CLOEXEC);
        if (number >= 0) {
            if (peer)
                *peer = address.ToEndPoint();
            return Socket(number);
        }
        if (errno == EAGAIN)
            return std::nullopt;
        if (errno != EINTR && errno != ECONNABORTED) // A peer that gave up is no fault of the listener.
            throw SocketError::FromErrno("Cannot accept a connection", errno);
    }
}

void Socket::Connect(const EndPoint& remote, Duration limit) {
    const bool blocking = m_Blocking;
    // A blocking connect could not be held to the limit, so the socket is non-blocking for the
    // attempt. The earlier mode comes back only after success.
    SetBlocking(false);
    if (const int failure = ConnectWithin(Number(), NativeAddress(remote), limit))
        throw SocketError::FromErrno("Cannot connect to " + remote.ToString(), failure);
    SetBlocking(blocking);
}

EndPoint Socket::LocalEndPoint() const {
    NativeAddress address;
    Check(::getsockname(Number(), address.Get(), &address.size), "Cannot read the local address");
    return address.ToEndPoint();
}

EndPoint Socket::RemoteEndPoint() const {
    NativeAddress address;
    Check(::getpeername(Number(), address.Get(), &address.size), "Cannot read the peer's address");
    return address.ToEndPoint();
}

// Must directly follow the system call, as it reads errno. EAGAIN becomes TimedOut on a blocking
// socket and WouldBlock on a non-blocking one.
SocketResult Socket::ResultOf(std::ptrdiff_t count) const {
    if (count >= 0)
        return {static_cast<std::size_t>(count)};
    // The system reports a blocking call's time-out as if the call would block.
    return {0, SocketErrorFromErrno(errno == EAGAIN && m_Blocking ? ETIMEDOUT : errno)};
}

SocketResult Socket::Send(ByteView bytes) {
    return ResultOf(
        RetryInterrupted([&] { return ::send(Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }));
}

void Socket::SendAll(ByteView bytes, Duration limit) {
    // One countdown serves the whole loop, so slow progress does not extend the limit.
    const Countdown countdown(limit);
    while (!bytes.empty()) {
        // MSG_DONTWAIT keeps even a blocking socket from waiting here; all waiting is left to
        // Wait, which knows the limit. If 6000 of 10000 bytes are taken, the next round offers the
        // other 4000, and Wait is reached once the system has no room. MSG_NOSIGNAL turns a
        // SIGPIPE into EPIPE.
        const ssize_t count = ::send(Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count >= 0)
            bytes = bytes.subspan(static_cast<std::size_t>(count));
        else if (errno != EAGAIN && errno != EINTR)
            throw SocketError::FromErrno("Cannot send", errno);
        else if (!Wait(Number(), POLLOUT, countdown))
            throw SocketError::FromErrno("Cannot send", ETIMEDOUT);
    }
}

SocketResult Socket::Receive(std::span<std::uint8_t> buffer) {
    return ResultOf(RetryInterrupted([&] { return ::recv(Number(), buffer.data(), buffer.size(), 0); }));
}

SocketResult Socket::SendTo(ByteView datagram, const EndPoint& remote) {
    NativeAddress address(remote);
    return ResultOf(RetryInterrupted([&] {
        return ::sendto(Number(), datagram.data(), datagram.size(), MSG_NOSIGNAL, address.Get(),
                        address.size);
    }));
}

SocketResult Socket::ReceiveFrom(std::span<std::uint8_t> buffer, EndPoint& sender) {
    NativeAddress address;
    iovec room{buffer.data(), buffer.size()};
    // recvmsg is used because its msg_flags tell when a datagram was cut. The result then carries
    // both the error and the count of bytes that did fit.
    msghdr message{.msg_name = address.Get(), .msg_namelen = address.size, .msg_iov = &room, .msg_iovlen = 1};
    SocketResult result = ResultOf(RetryInterrupted([&] { return ::recvmsg(Number(), &message, 0); }));
    sender = address.ToEndPoint();
    if (message.msg_flags & MSG_TRUNC)
        result.error = SocketErrorCode::MessageTooLong;
    return result;
}

bool Socket::WaitReadable(Duration limit) const {
    return Wait(Number(), POLLIN, Countdown(limit));
}

void Socket::Shutdown() noexcept {
    // It reports an error for a socket that is not connected, but still wakes those who wait.
    ::shutdown(Number(), SHUT_RDWR);
}

void Socket::SetBlocking(bool blocking) {
    int nonBlocking = blocking ? 0 : 1;
    Check(::ioctl(Number(), FIONBIO, &nonBlocking), "Cannot set the blocking mode");
    // Changed only after the system call has succeeded, so that the flag and the descriptor agree.
    m_Blocking = blocking;
}

void Socket::SetNoDelay(bool enabled) {
    // The explicit int matters: deduced from the argument, Value would be bool, and the system
    // expects an option the size of an int.
    SetOption<int>(Number(), IPPROTO_TCP, TCP_NODELAY, enabled);
}

void Socket::SetReuseAddress(bool enabled) {
    SetOption<int>(Number(), SOL_SOCKET, SO_REUSEADDR, enabled);
}

void Socket::SetBroadcast(bool enabled) {
    SetOption<int>(Number(), SOL_SOCKET, SO_BROADCAST, enabled);
}

void Socket::SetReceiveTimeout(Duration limit) {
    SetOption(Number(), SOL_SOCKET, SO_RCVTIMEO, ToTimeout(limit));
}

void Socket::SetSendTimeout(Duration limit) {
    SetOption(Number(), SOL_SOCKET, SO_SNDTIMEO, ToTimeout(limit));
}

// The requests of each family, rather than MCAST_JOIN_GROUP: a group_req holds a sockaddr_storage, whose
// alignment differs between 32-bit and 64-bit programs, and qemu-arm does not translate it.
void Socket::JoinMulticastGroup(const IpAddress& group) {
    if (group.Version() == IpVersion::V4) {
        // The interface fields stay zero, which leaves the choice of interface to the system. View
        // gives 4 bytes here and 16 in the other branch, just what each memcpy reads.
        ip_mreqn request{};
        std::memcpy(&request.imr_multiaddr, group.View().data(), sizeof request.imr_multiaddr);
        SetOption(Number(), IPPROTO_IP, IP_ADD_MEMBERSHIP, request);
    } else {
        ipv6_mreq request{};
        std::memcpy(&request.ipv6mr_multiaddr, group.View().data(), sizeof request.ipv6mr_multiaddr);
        SetOption(Number(), IPPROTO_IPV6, IPV6_JOIN_GROUP, request);
    }
}

} // namespace Base
