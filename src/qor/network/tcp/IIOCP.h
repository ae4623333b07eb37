#pragma once

#include "qor/network/common/ReceiveState.h"
#include "qor/network/tcp/SharedSocket.h"

namespace Net::Tcp::Common {

using Net::Common::ReceiveState;

/// The reader of a socket, which `IOCPConn` drives from a thread of its own.
class IIOCP {
public:
    virtual ~IIOCP() = default;

    /// Null once closed.
    virtual std::shared_ptr<SharedSocket> Socket() const = 0;

    /// Sets where the first read goes.
    virtual void IOCPInitialize(ReceiveState& state) = 0;
    /// `len` bytes have come in at the state's position. Sets where the next read goes, or answers false to
    /// end the thread and leave the socket as it is.
    virtual bool IOCPReceived(int len, ReceiveState& state) = 0;
    /// May come when the reader has closed already.
    virtual void IOCPClose() = 0;
};

} // namespace Net::Tcp::Common
