#pragma once

#include "qor/network/tcp/IIOCP.h"

namespace Net::Tcp::Common {

/// Reads one message of the key exchange and not a byte more, so that the packets behind it stay in the
/// socket for the connection. Hand it to `IOCPConn::Start`; only that thread uses it from then on.
class KeyReader : public IIOCP {
public:
    std::shared_ptr<SharedSocket> Socket() const final { return m_Socket; }
    void IOCPInitialize(ReceiveState& state) final;
    bool IOCPReceived(int len, ReceiveState& state) final;

protected:
    explicit KeyReader(std::shared_ptr<SharedSocket> socket) : m_Socket(std::move(socket)) {}

    /// Answers false to have the reader closed.
    virtual bool ProcessBody(Base::ByteView body) = 0;

    /// Logs a key of the wrong length.
    static bool CheckKey(Base::ByteView key);

    std::shared_ptr<SharedSocket> m_Socket;

private:
    enum class ReadState { Head, Body };

    bool BeginBody(ReceiveState& state);

    ReadState m_ReadState = ReadState::Head;
};

} // namespace Net::Tcp::Common
