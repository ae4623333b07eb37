/*
 * Sends the two messages of a key exchange: the client key encrypted with RSA, and the session key
 * encrypted with AES under that client key. Both go out as a length followed by the body.
 */
#include "qor/network/tcp/AesKeyIV.h"

#include "base/crypto/SecureRandom.h"
#include "engine/core/Log.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/crypto/Aes.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/helper/NetHelper.h"

namespace Net::Tcp::Common {

using namespace Base;

namespace {

// The length is in the wire's byte order and leaves out its own four bytes: a body of 128 bytes
// takes 132 on the wire.
void SendWithLength(SharedSocket& socket, ByteView body) {
    socket.Raw().SendAll(Helper::NetHelper::ToBytes(static_cast<std::int32_t>(body.size())));
    socket.Raw().SendAll(body);
}

} // namespace

Bytes AesKeyIV::GenKeyIV() {
    return SecureRandomBytes(Size);
}

void AesKeyIV::SendAesKeyIVRsa(const std::shared_ptr<SharedSocket>& socket, std::string_view publicKey,
                               ByteView clientKey) {
    // Returns without throwing, so the caller learns of an unsent key only from the log.
    if (!socket || !socket->Connected()) {
        Engine::Log::Error(socket ? "Socket is not connected" : "Null socket");
        return;
    }
    Bytes offer;
    if (!Crypto::Rsa::Encrypt(publicKey, clientKey, offer)) {
        // Closed before throwing, so that no connection stays open without its key exchange.
        socket->Close();
        throw Error("Rsa Encrypt error");
    }
    SendWithLength(*socket, offer);
}

void AesKeyIV::SendAesKeyIVAes(const std::shared_ptr<SharedSocket>& socket, ByteView clientKey,
                               ByteView sessionKey) {
    if (!socket || !socket->Connected())
        return;
    const Net::Common::ScratchStream answer;
    Crypto::AesEncryptor(clientKey, clientKey)
        .Encrypt(sessionKey, 0, static_cast<int>(sessionKey.size()), *answer);
    SendWithLength(*socket, answer->View());
}

} // namespace Net::Tcp::Common
