#pragma once

#include "qor/network/common/IServer.h"
#include "qor/network/tcp/KeyReader.h"

namespace Net::Tcp::Common {

/// The server's side of the key exchange: reads the offer, answers it, and has the registry make a
/// connection.
class AesKeyIVRsa final : public KeyReader {
public:
    AesKeyIVRsa(std::shared_ptr<SharedSocket> socket, std::shared_ptr<Net::Common::IHandlerServer> handler,
                std::shared_ptr<const Net::Common::IServer> server, std::string rsaKey, std::uint8_t cccFlag);

    void IOCPClose() override;

private:
    bool ProcessBody(Base::ByteView body) override;

    const std::shared_ptr<Net::Common::IHandlerServer> m_Handler;
    const std::shared_ptr<const Net::Common::IServer> m_Server;
    const std::string m_RsaKey;
    const std::uint8_t m_CCCFlag;
};

} // namespace Net::Tcp::Common
