#include "qor/network/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Module.h"
#include "qor/network/common/NetErrors.h"
#include "qor/network/tcp/TCPClient.h"
#include "qor/network/tcp/TCPServer.h"

namespace Net {

using Common::IConnection;
using Common::NetErrors;
using Helper::NetHelper;
using Tcp::Client::TCPClient;
using Tcp::Server::TCPServer;

// Whatever is registered can be read from afar through the evaluator, so the keys are left out.
void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterCoreModule();

    Base::Assembly& assembly = Base::Assembly::Define("Qor.Network");
    assembly.Interface<IConnection>("Net.Common.IConnection")
        .Property("Running", &IConnection::Running)
        .Method("Close", &IConnection::Close);
    assembly.Class<NetErrors>("Net.Common.NetErrors")
        .Property("I", &NetErrors::I)
        .Property("Active", &NetErrors::Active, &NetErrors::SetActive)
        .Method("CreateInstance", &NetErrors::CreateInstance)
        .Method("DestroyInstance", &NetErrors::DestroyInstance)
        .Method("TryGetErrors", &NetErrors::TryGetErrors)
        .Method("Clear", &NetErrors::Clear);
    assembly.Class<TCPClient>("Net.Tcp.Client.TCPClient")
        .Property("Running", &TCPClient::Running)
        .Property("Connected", &TCPClient::Connected)
        .Method("Connect",
                [](TCPClient& client, const std::string& ip, int port, int timeout) {
                    client.Connect(ip, port, timeout);
                },
                {"ip", "port", "timeout"})
        .Method("Close", &TCPClient::Close);
    assembly.Class<TCPServer>("Net.Tcp.Server.TCPServer")
        .Property("Running", &TCPServer::Running)
        .Method("Start", [](TCPServer& server) { server.Start(); })
        .Method("Stop", &TCPServer::Stop);
    assembly.StaticClass<NetHelper>("Helper.NetHelper").Method("PortInUse", &NetHelper::PortInUse, {"port"});
}

} // namespace Net
