#pragma once

#include "qor/network/common/IHandlerMessage.h"

namespace Qor::Torsk {

/// One connected tool: each packet that it sends becomes a request to the `EvaluationService`. Any thread.
///
/// A process-wide table keeps every client, also after its connection has closed.
class EvaluationClient final : public Net::Common::IHandlerMessage,
                               public std::enable_shared_from_this<EvaluationClient> {
public:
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
