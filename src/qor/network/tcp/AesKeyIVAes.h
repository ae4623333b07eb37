#pragma once

#include "qor/network/tcp/KeyReader.h"
#include "qor/network/tcp/SocketArgs.h"

namespace Net::Tcp::Common {

/// The client's side of the key exchange, once the offer is sent: reads the session key from the answer.
class AesKeyIVAes final : public KeyReader {
public:
    using Record = std::shared_ptr<Client::SocketArgs>;
    using ConnectedCallback = std::function<void(const Record&, Base::ByteView sessionKey)>;
    using CloseCallback = std::function<void(const Record&)>;

    AesKeyIVAes(Record socketArgs, ConnectedCallback handleConnected, CloseCallback handleClose,
                Base::Bytes clientKey);

    void IOCPClose() override;

private:
    bool ProcessBody(Base::ByteView body) override;

    const Record m_SocketArgs;
    const ConnectedCallback m_HandleConnected;
    const CloseCallback m_HandleClose;
    const Base::Bytes m_KeyIV;
};

} // namespace Net::Tcp::Common
