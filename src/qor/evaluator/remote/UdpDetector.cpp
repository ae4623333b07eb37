#include "qor/evaluator/remote/UdpDetector.h"

#include "base/text/Format.h"
#include "base/text/Unicode.h"
#include "engine/core/Log.h"
#include "qor/network/helper/NetHelper.h"

#include <condition_variable>

using namespace Base;
using Engine::Log;
using Helper::NetHelper;

namespace Qor::Torsk {
namespace {

constexpr std::chrono::milliseconds PauseAfterDatagram{200};
constexpr std::size_t LargestDatagram = 65536;

void Pause(const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, PauseAfterDatagram, [] { return false; });
}

/// Many devices cannot resolve their own name.
std::vector<IpAddress> HostAddresses() {
    try {
        return ResolveHost(HostName());
    } catch (const SocketError&) {
        return {};
    }
}

} // namespace

UdpDetector::UdpDetector(int localPort, int remotePort) : m_RemotePort(remotePort) {
    m_UdpClient.Bind(NetHelper::ToEndPoint(IpAddress::Any(), localPort));
    m_UdpClient.JoinMulticastGroup(IpAddress::Parse(GroupCastAddress));
    m_UdpClient.SetBroadcast(true);
    Log::Info(Format("Udp detector joined multicast group: {0}", GroupCastAddress));
}

void UdpDetector::Start() {
    if (m_Thread.joinable())
        return;
    Log::Info(Format("Udp detector start: {0}", m_UdpClient.LocalEndPoint()));
    m_Thread = std::jthread([this](const std::stop_token& stop) { Listen(stop); });
}

void UdpDetector::Stop() {
    if (m_Thread.joinable()) {
        m_Thread.request_stop();
        m_UdpClient.Shutdown();
        m_Thread.join();
    }
    m_UdpClient.Close();
}

void UdpDetector::Send(std::string_view message, std::string_view ip, int port) {
    m_UdpClient.SendTo(AsBytes(message), NetHelper::ToEndPoint(IpAddress::Parse(ip), port)).CountOrThrow();
    Log::Info(Format("Send: {0}", message));
}

std::string UdpDetector::GetLocalIP() {
    std::vector<IpAddress> addresses = HostAddresses();
    std::ranges::copy(InterfaceAddresses(), std::back_inserter(addresses));
    std::erase_if(addresses, [](const IpAddress& address) { return address.Version() != IpVersion::V4; });
    if (addresses.empty())
        return {};
    const auto outward = std::ranges::find_if_not(addresses, &IpAddress::IsLoopback);
    return (outward == addresses.end() ? addresses.front() : *outward).ToString();
}

void UdpDetector::Listen(const std::stop_token& stop) {
    for (; !stop.stop_requested(); Pause(stop)) {
        try {
            MessageReceived.Raise(Receive(stop));
        } catch (...) {
            Log::Error(MessageOf());
        }
    }
}

std::string UdpDetector::Receive(const std::stop_token& stop) {
    Bytes datagram(LargestDatagram);
    EndPoint sender;
    const SocketResult result = m_UdpClient.ReceiveFrom(datagram, sender);
    // A shut-down socket reads as an empty datagram.
    if (stop.stop_requested())
        throw ObjectDisposedError("The discovery socket has been closed.");
    return ToValidUtf8(AsText(ByteView(datagram).first(result.CountOrThrow())));
}

} // namespace Qor::Torsk
