#include "qor/evaluator/remote/EvaluationClient.h"

#include "base/Immortal.h"
#include "base/text/Format.h"
#include "base/text/Unicode.h"
#include "engine/core/Log.h"
#include "qor/evaluator/remote/EvaluationService.h"

using namespace Base;

namespace Qor::Torsk {
namespace {

struct Clients {
    std::recursive_mutex mutex;
    OrderedMap<std::string, std::shared_ptr<EvaluationClient>> byId;
};

Clients& GetClients() {
    static Immortal<Clients> clients;
    return *clients;
}

} // namespace

void EvaluationClient::Send(std::string_view id, std::string_view text) {
    std::lock_guard lock(GetClients().mutex);
    if (const auto* client = GetClients().byId.Find(id))
        (*client)->Send(text);
}

void EvaluationClient::Send(std::string_view text) {
    std::string reply = ToValidUtf8(text);
    // The tool would refuse the packet and close: no later reply would reach it.
    if (reply.size() > MaxReplyLength)
        reply =
            Format("The result does not fit in one reply: it takes {0} bytes, and a reply holds at most {1}.",
                   reply.size(), MaxReplyLength);
    Require(m_Connection, "The connection")
        .Send(AsBytes(reply), 0, static_cast<int>(reply.size()), ReplyTimeLimit);
}

void EvaluationClient::HandleInitialize(std::shared_ptr<Net::Common::IConnection> conn) {
    const EndPoint peer = Require(conn, "The connection").EndPoint();
    m_Connection = std::move(conn);
    m_Id = Format("{0}:{1}", peer.address, peer.port);

    std::lock_guard lock(GetClients().mutex);
    GetClients().byId.Set(m_Id, shared_from_this());
}

void EvaluationClient::HandleConnected(bool) {
    Engine::Log::Info(m_Id + " connected");
}

void EvaluationClient::Handle(std::shared_ptr<Net::Common::PooledMemoryStream> msg) {
    EvaluationService::AddMessage(m_Id, ToValidUtf8(AsText(Require(msg, "The message").View())));
}

} // namespace Qor::Torsk
