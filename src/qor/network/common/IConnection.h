#pragma once

#include "base/Bytes.h"
#include "base/net/Address.h"

#include <chrono>
#include <functional>

namespace Net::Common {

class IHandlerMessage;
class IPack;

/// A keyed connection as its handler sees it. Safe on any thread.
class IConnection {
public:
    virtual ~IConnection() = default;

    /// Only the first call counts. It waits for no other thread.
    virtual void Close() = 0;
    /// Greets the handler and starts to receive. Only the first call counts, and none after `Close`.
    virtual void Initialize() = 0;
    /// Sends one message, waiting for as long as the peer is behind. A failure is logged and queued in
    /// `NetErrors`, closes the connection and answers false.
    virtual bool Send(Base::ByteView buffer, int offset, int len) = 0;
    /// The same, but when the peer has not taken the whole packet within `limit` the send fails, and the
    /// connection closes, as after any other failure. The limit does not count the wait for another thread's
    /// send on this connection.
    virtual bool Send(Base::ByteView buffer, int offset, int len, std::chrono::milliseconds limit) = 0;

    /// Null once closed.
    virtual std::shared_ptr<IHandlerMessage> Handler() const = 0;
    virtual bool Running() const = 0;
    /// The peer's.
    virtual Base::EndPoint EndPoint() const = 0;
    virtual std::shared_ptr<IPack> Pack() const = 0;
};

/// Tells a connection's owner that it has closed.
using CloseAction = std::function<void(const std::shared_ptr<IConnection>&)>;

} // namespace Net::Common
