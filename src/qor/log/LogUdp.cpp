#include "qor/log/LogUdp.h"

#include "base/text/Format.h"
#include "base/text/Unicode.h"
#include "engine/core/Application.h"
#include "qor/log/LogManager.h"
#include "qor/log/SerializeUtil.h"

#include <utility>

using namespace Base;

namespace Qor::Log {
namespace {

constexpr std::chrono::milliseconds SocketTimeout{2000};

std::string DeviceInfo() {
    constexpr std::size_t IdLength = 3;
    const Engine::HostFacts& facts = Engine::Application::Facts();
    const std::u16string id = ToUtf16(facts.deviceId);
    if (id.size() < IdLength)
        throw OutOfRangeError("deviceId", "The device's id has fewer than three characters.");
    return facts.deviceName + "_" + FromUtf16(id.substr(id.size() - IdLength));
}

std::size_t Capacity(std::int32_t setting) {
    return static_cast<std::size_t>(std::max(setting, 0));
}

} // namespace

void LogUdp::Register() {
    LogManager::RegisterAppender<LogUdp>();
}

std::size_t LogUdp::Utf8ByteAlignment(std::string_view buffer, std::size_t size, std::size_t index) {
    constexpr std::size_t MostContinuationBytes = 3;
    const std::size_t limit = std::min(size, index + MostContinuationBytes);
    while (index < limit && (static_cast<std::uint8_t>(buffer.at(index)) & 0xC0) == 0x80)
        ++index;
    return index - 1;
}

LogUdp::LogUdp() : LineAppender(ClassName), m_UdpClient(Socket::Udp()) {
    m_UdpClient.Bind({IpAddress::Any(), 0});
    m_UdpClient.SetSendTimeout(SocketTimeout);
    m_UdpClient.SetReceiveTimeout(SocketTimeout);
}

bool LogUdp::Create(LogAppenderContext& context) {
    LineAppender::Create(context);
    Builder settings = *Settings();
    settings.DeviceInfo = DeviceInfo();
    Publish(std::move(settings));
    StartNewThread([this](const std::stop_token& stop) { SendLogAction(stop); });
    return true;
}

void LogUdp::SendLogAction(const std::stop_token& stop) {
    bool isFailing = false;
    while (m_Queue.WaitForSignal(stop)) {
        while (const std::optional<HeldItem> item = stop.stop_requested() ? std::nullopt : m_Queue.TryPop()) {
            try {
                PackAndSendData(**item);
                isFailing = false;
            } catch (...) {
                // Only once: the report is itself a line that cannot be sent.
                if (!std::exchange(isFailing, true))
                    Engine::Log::Exception();
            }
        }
    }
}

void LogUdp::CreateWriters(const Builder& settings) {
    if (m_FileInfo.empty()) {
        m_FileInfo = Format("{0}/{1}/{2}/{3}.log^^^", settings.GameID, settings.ENV, settings.DeviceInfo,
                            settings.LaunchTime);
        m_Line.reserve(Capacity(settings.PackBuffSize));
        m_SendStream.reserve(Capacity(settings.SizeBuffSize));
        m_SendStream = m_FileInfo;
    }
    if (!m_Remote) {
        if (!std::in_range<std::uint16_t>(settings.Port))
            throw OutOfRangeError("Port");
        m_Remote = {IpAddress::Parse(settings.IP), static_cast<std::uint16_t>(settings.Port)};
    }
}

void LogUdp::PackAndSendData(const LogItem& item) {
    const auto settings = Settings();
    if (settings->MTU <= 0)
        throw OutOfRangeError("MTU");
    CreateWriters(*settings);

    m_Line.clear();
    SerializeUtil::Serialize(m_Line, item, true);
    for (std::size_t begin = 0, end = 0; begin < m_Line.size(); begin = end) {
        end = Utf8ByteAlignment(m_Line, m_Line.size(),
                                std::min(begin + Capacity(settings->MTU), m_Line.size())) +
              1;
        m_SendStream.resize(m_FileInfo.size());
        m_SendStream.append(m_Line, begin, end - begin);
        m_UdpClient.SendTo(AsBytes(m_SendStream), *m_Remote).CountOrThrow();
    }
}

} // namespace Qor::Log
