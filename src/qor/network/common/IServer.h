#pragma once

#include "qor/network/common/IConnection.h"

namespace Net::Common {

class IServer {
public:
    virtual ~IServer() = default;

    /// The codec that the server's connections share.
    virtual std::shared_ptr<IPack> Pack() const = 0;
};

/// Makes the connection for one accepted and keyed socket.
using NewConnFunc =
    std::function<std::shared_ptr<IConnection>(std::shared_ptr<IHandlerMessage>, CloseAction)>;

/// A server's registry of connections. It is called from many threads.
class IHandlerServer {
public:
    virtual ~IHandlerServer() = default;

    /// Closes every connection, and all that are added later.
    virtual void Close() = 0;
    virtual void Add(const std::shared_ptr<IConnection>& conn) = 0;
    virtual void Remove(const std::shared_ptr<IConnection>& conn) = 0;

    /// Makes, adds and starts a connection, and returns its handler. Null has the socket closed.
    virtual std::shared_ptr<IHandlerMessage> HandleAcceptConnected(const NewConnFunc& newConnFunc) = 0;
};

} // namespace Net::Common
