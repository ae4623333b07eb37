#pragma once

#include "qor/network/tcp/IIOCP.h"

namespace Net::Tcp::Common {

/// The receive loop: one background thread for each reader.
class IOCPConn {
public:
    /// The thread keeps the reader alive until it answers false or its socket closes.
    static void Start(std::shared_ptr<IIOCP> reader);

    /// Closes the state's owner, once. For the state's own thread, which returns it to its pool at the end.
    static void Close(ReceiveState& state);
    /// Takes null.
    static void Close(const std::shared_ptr<SharedSocket>& socket);

    /// Queue a receive error in `NetErrors`. Success and would-block are none.
    static void PushError(Base::SocketErrorCode error);
    static void PushError(std::exception_ptr exception);

private:
    static void ReceiveThread(IIOCP& reader, ReceiveState& state);
};

} // namespace Net::Tcp::Common
