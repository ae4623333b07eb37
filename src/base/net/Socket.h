#pragma once

#include "base/io/Descriptor.h"
#include "base/net/Address.h"
#include "base/net/SocketError.h"

#include <chrono>

namespace Base {

/// What one send or receive did. Success with no bytes, though there was room, is the end of a TCP stream.
struct [[nodiscard]] SocketResult {
    std::size_t count = 0;
    SocketErrorCode error = SocketErrorCode::Success;

    bool Succeeded() const { return error == SocketErrorCode::Success; }
    /// Throws SocketError after a failure.
    std::size_t CountOrThrow() const;
};

/// A TCP or UDP socket, blocking until told otherwise.
///
///     Socket socket = Socket::Tcp(server.address.Version());
///     socket.Connect(server, 3s);
///     socket.SendAll(request);
///     const SocketResult result = socket.Receive(buffer);
///
/// Single sends and receives return their errors; all else throws SocketError. No call raises a signal or is
/// cut short by one. Threads may send, receive, poll and shut down at the same time, but `Close` must have
/// the socket to itself: to stop a thread that waits on it, call `Shutdown`, join, and only then close.
class Socket {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration NoLimit{-1};

    Socket() = default;
    static Socket Tcp(IpVersion version = IpVersion::V4);
    static Socket Udp(IpVersion version = IpVersion::V4);

    bool IsOpen() const { return m_Descriptor.IsOpen(); }
    /// For waiting on many sockets at once.
    int Number() const { return m_Descriptor.Number(); }

    /// Port 0 takes a free one; `LocalEndPoint` tells which.
    void Bind(const EndPoint& local);
    void Listen(int backlog);
    /// The new socket is blocking. Nothing when no peer waits (non-blocking) or the receive time-out passes.
    /// `peer` gets the address, which `RemoteEndPoint` no longer tells once the peer has reset the
    /// connection.
    std::optional<Socket> Accept(EndPoint* peer = nullptr);
    /// Waits in either mode. After a failure the socket is good only for closing.
    void Connect(const EndPoint& remote, Duration limit = NoLimit);

    EndPoint LocalEndPoint() const;
    EndPoint RemoteEndPoint() const;

    /// May take only some of the bytes.
    SocketResult Send(ByteView bytes);
    /// Waits for room in either mode. `limit` is for the whole of the bytes; the send time-out does not
    /// apply.
    void SendAll(ByteView bytes, Duration limit = NoLimit);
    SocketResult Receive(std::span<std::uint8_t> buffer);

    SocketResult SendTo(ByteView datagram, const EndPoint& remote);
    /// A datagram that does not fit is cut and reported as `MessageTooLong`.
    SocketResult ReceiveFrom(std::span<std::uint8_t> buffer, EndPoint& sender);

    /// Whether the next such call will not block, which is also so after an error or the end of the stream.
    bool WaitReadable(Duration limit) const;
    bool WaitWritable(Duration limit) const;
    /// How many bytes can be received at once.
    std::size_t Available() const;

    /// Ends both directions and wakes those who wait: a receive gives no bytes, `Accept` throws.
    void Shutdown() noexcept;
    void Close() noexcept { m_Descriptor.Close(); }

    void SetBlocking(bool blocking);
    void SetNoDelay(bool enabled);
    void SetReuseAddress(bool enabled);
    void SetBroadcast(bool enabled);
    /// A blocking call then fails with `TimedOut`. Zero or `NoLimit` waits for ever.
    void SetReceiveTimeout(Duration limit);
    void SetSendTimeout(Duration limit);
    /// On the interface that the system routes the group to.
    void JoinMulticastGroup(const IpAddress& group);

private:
    explicit Socket(int number);

    SocketResult ResultOf(std::ptrdiff_t count) const;

    Descriptor m_Descriptor;
    bool m_Blocking = true;
};

} // namespace Base
