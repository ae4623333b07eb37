#pragma once

#include "base/Event.h"
#include "base/net/Socket.h"

#include <thread>

namespace Qor::Torsk {

/// Hears the datagrams by which a desktop tool looks for devices, whether they are sent directly, broadcast
/// or multicast. It takes at most five a second.
///
/// `Start` and `Stop` are for the main thread. Handlers run on the detector's own, and may `Send`.
class UdpDetector final {
public:
    static constexpr std::string_view GroupCastAddress = "238.255.255.255";

    /// Throws `SocketError` when the port is taken or the group cannot be joined.
    UdpDetector(int localPort, int remotePort);
    ~UdpDetector() { Stop(); }

    Base::Event<const std::string&> MessageReceived;

    void Start();

    /// Waits for a running handler, and frees the port. A stopped detector cannot start again.
    void Stop();

    /// `ip` is a numeric address.
    void Send(std::string_view message, std::string_view ip, int port);

    int RemotePort() const { return m_RemotePort; }

    /// The device's IPv4 address: loopback only when it has no other, and empty when it has none.
    static std::string GetLocalIP();

private:
    void Listen(const std::stop_token& stop);
    std::string Receive(const std::stop_token& stop);

    Base::Socket m_UdpClient = Base::Socket::Udp();
    int m_RemotePort;
    std::jthread m_Thread;
};

} // namespace Qor::Torsk
