#pragma once

#include "base/net/Socket.h"
#include "qor/log/LineAppender.h"

namespace Qor::Log {

struct LogUdpBuilder {
    std::int32_t GameID = 0;
    std::string ENV;
    std::string DeviceInfo; ///< Made from the device's name and id when the appender is created.
    std::string LaunchTime;
    std::int32_t MaxQueueSize = 200;
    std::string IP; ///< Numeric IPv4.
    std::int32_t Port = 32979;
    std::int32_t MTU = 1024; ///< Bytes of a line in one datagram; the header comes on top.
    std::int32_t PackBuffSize = 3 * 1024 * 1024;
    std::int32_t SizeBuffSize = 1200;

    void ForEachField(auto visit) {
        visit("GameID", GameID);
        visit("ENV", ENV);
        visit("DeviceInfo", DeviceInfo);
        visit("LaunchTime", LaunchTime);
        visit("MaxQueueSize", MaxQueueSize);
        visit("IP", IP);
        visit("Port", Port);
        visit("MTU", MTU);
        visit("PackBuffSize", PackBuffSize);
        visit("SizeBuffSize", SizeBuffSize);
    }
};

/// The appender "udp": sends each line to a sink, in the clear, as one datagram or several. The header and
/// the sink's address are fixed by the first line.
class LogUdp final : public LineAppender<LogUdpBuilder> {
public:
    using Builder = LogUdpBuilder;
    static constexpr std::string_view ClassName = "Qor.Log.LogUdp";

    static void Register();

    /// The last byte of the character that a cut before `index` would split; `index - 1` when it splits none.
    static std::size_t Utf8ByteAlignment(std::string_view buffer, std::size_t size, std::size_t index);

    LogUdp();
    ~LogUdp() override { StopThread(); }

    bool Create(LogAppenderContext& context) override;

private:
    void SendLogAction(const std::stop_token& stop);
    void CreateWriters(const Builder& settings);
    void PackAndSendData(const LogItem& item);

    // The worker's own.
    Base::Socket m_UdpClient;
    std::optional<Base::EndPoint> m_Remote;
    std::string m_FileInfo; ///< The header.
    std::string m_Line;
    std::string m_SendStream; ///< The header, then the piece being sent.
};

} // namespace Qor::Log
