#pragma once

#include "qor/network/common/IHandlerMessage.h"
#include "qor/network/helper/NetHelper.h"

#include <chrono>

namespace Qor::Torsk {

/// One connected tool: each packet that it sends becomes a request to the `EvaluationService`. Any thread.
///
/// A process-wide table keeps every client, also after its connection has closed.
class EvaluationClient final : public Net::Common::IHandlerMessage,
                               public std::enable_shared_from_this<EvaluationClient> {
public:
    /// The bytes of the longest reply. A longer text is answered with an error that says so.
    static constexpr std::size_t MaxReplyLength = Helper::NetHelper::MaxMessageLength;
    /// How long a reply may wait for a tool that does not read it, and so how long it may hold the frame.
    /// Then the tool's connection closes, with an error in the log.
    static constexpr std::chrono::milliseconds ReplyTimeLimit{2000};

    /// Does nothing for an id that no client has.
    static void Send(std::string_view id, std::string_view text);
    void Send(std::string_view text);

    /// The peer's address, a colon and its port.
    const std::string& ID() const { return m_Id; }
    void SetID(std::string id) { m_Id = std::move(id); }

    void HandleInitialize(std::shared_ptr<Net::Common::IConnection> conn) override;
    void HandleConnected(bool v) override;
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> msg) override;
    void HandleDisconnected() override {}
    void HandleClose() override {}

private:
    std::string m_Id;
    std::shared_ptr<Net::Common::IConnection> m_Connection;
};

} // namespace Qor::Torsk
