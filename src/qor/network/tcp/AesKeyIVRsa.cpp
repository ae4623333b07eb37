/*
 * Decrypts the client's offer, makes a session key, sends it back under the client's key and gives
 * the handler a factory for the connection. The offer is checked before anything is sent or made.
 */
#include "qor/network/tcp/AesKeyIVRsa.h"

#include "engine/core/Log.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/AesKeyIV.h"
#include "qor/network/tcp/IOCPConn.h"
#include "qor/network/tcp/TCPConnection.h"

namespace Net::Tcp::Common {

using namespace Net::Common;

AesKeyIVRsa::AesKeyIVRsa(std::shared_ptr<SharedSocket> socket, std::shared_ptr<IHandlerServer> handler,
                         std::shared_ptr<const IServer> server, std::string rsaKey, std::uint8_t cccFlag)
    : KeyReader(std::move(socket)),
      m_Handler(std::move(handler)),
      m_Server(std::move(server)),
      m_RsaKey(std::move(rsaKey)),
      m_CCCFlag(cccFlag) {}

void AesKeyIVRsa::IOCPClose() {
    // Leaves the member null, so a second call closes nothing and the receive loop finds no
    // socket.
    IOCPConn::Close(std::exchange(m_Socket, nullptr));
}

bool AesKeyIVRsa::ProcessBody(Base::ByteView body) {
    Base::Bytes clientKey;
    if (!Crypto::Rsa::Decrypt(m_RsaKey, body, clientKey)) {
        Engine::Log::Error("Rsa Decrypt Error ");
        return false;
    }
    if (!CheckKey(clientKey))
        return false;

    const Base::Bytes sessionKey = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVAes(m_Socket, clientKey, sessionKey);
    // The factory holds its own socket, pack and session key, so it does not depend on this
    // reader, whose thread ends after this message.
    const NewConnFunc newConnection = [socket = m_Socket, pack = Base::Require(m_Server, "The server").Pack(),
                                       sessionKey, flags = m_CCCFlag](auto handler, auto close) {
        return std::make_shared<TCPConnection>(socket, std::move(handler), pack, std::move(close), sessionKey,
                                               flags);
    };
    // Null from the handler counts as a refusal: the false answer makes the base class close the
    // socket.
    return Base::Require(m_Handler, "The registry").HandleAcceptConnected(newConnection) != nullptr;
}

} // namespace Net::Tcp::Common
