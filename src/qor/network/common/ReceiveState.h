#pragma once

#include "base/Bytes.h"
#include "base/net/SocketError.h"

namespace Net::Tcp::Common {
class IIOCP;
}

namespace Net::Common {

/// What one receive thread reads into.
struct ReceiveState {
    Base::Bytes buffer;
    int position = 0; ///< Where the next read goes.
    int room = 0;     ///< How much it may take.
    Base::SocketErrorCode error = Base::SocketErrorCode::Success;
    std::shared_ptr<Tcp::Common::IIOCP> owner;

    /// Lets reads fill the buffer from `start` to its end.
    void ReadFrom(int start) {
        position = start;
        room = static_cast<int>(buffer.size()) - start;
    }
};

} // namespace Net::Common
