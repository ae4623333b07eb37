#pragma once

#include "qor/network/common/IHandlerMessage.h"
#include "qor/network/common/IServer.h"

#include <mutex>
#include <unordered_map>

namespace Net::Tcp::Server {

/// The standard registry: gives each connection a new handler of one type, and holds both until the
/// connection closes. Make it in a `shared_ptr`. Safe on any thread once `HandleConnFunc` is set.
class TCPServerHandler final : public Net::Common::IHandlerServer,
                               public std::enable_shared_from_this<TCPServerHandler> {
public:
    using Connection = std::shared_ptr<Net::Common::IConnection>;
    using MessageHandler = std::shared_ptr<Net::Common::IHandlerMessage>;
    using ConnectionMaker = std::function<Connection(MessageHandler)>;

    /// Has each connection served by a new `T`, which is made off the main thread.
    template <std::derived_from<Net::Common::IHandlerMessage> T>
    std::shared_ptr<TCPServerHandler> H() {
        HandleConnFunc = [](const ConnectionMaker& make) { return make(std::make_shared<T>()); };
        return shared_from_this();
    }

    void Close() override;
    void Add(const Connection& conn) override;
    void Remove(const Connection& conn) override;
    MessageHandler HandleAcceptConnected(const Net::Common::NewConnFunc& newConnFunc) override;

    /// Makes a handler, passes it to the maker and returns the maker's connection.
    std::function<Connection(const ConnectionMaker&)> HandleConnFunc;

private:
    bool IsClosed() const;

    mutable std::mutex m_Lock; // Never held while a connection closes or a handler is destroyed.
    bool m_Closed = false;
    std::unordered_map<Connection, MessageHandler> m_Connections;
};

} // namespace Net::Tcp::Server
