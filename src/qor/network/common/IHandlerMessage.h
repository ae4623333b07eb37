#pragma once

#include "qor/network/common/IConnection.h"
#include "qor/network/common/PooledMemoryStream.h"

namespace Net::Common {

/// What the game implements to hear of a connection. The calls come in the order below, and on the
/// transport's threads, so a handler must not touch engine objects. What one throws ends the connection.
class IHandlerMessage {
public:
    virtual ~IHandlerMessage() = default;

    /// The handler may keep the connection, which lets go of the handler when it closes.
    virtual void HandleInitialize(std::shared_ptr<IConnection> conn) = 0;
    /// A client whose connect fails gets only this, with false, and `HandleClose`.
    virtual void HandleConnected(bool v) = 0;
    /// One message at a time, in order. Another thread that closes does not wait for this call.
    virtual void Handle(std::shared_ptr<PooledMemoryStream> msg) = 0;
    /// This and `HandleClose` come once, on the thread that closes; if the first two calls are still under
    /// way then, they follow on that thread instead.
    virtual void HandleDisconnected() = 0;
    virtual void HandleClose() = 0;
};

} // namespace Net::Common
