/*
 * Decrypts the server's answer with the key the client offered, checks its length and passes it to
 * the connected callback. When either fails the check or the callback is not reached, the base
 * class closes the reader, which ends in the close callback.
 */
#include "qor/network/tcp/AesKeyIVAes.h"

#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/crypto/Aes.h"

namespace Net::Tcp::Common {

AesKeyIVAes::AesKeyIVAes(Record socketArgs, ConnectedCallback handleConnected, CloseCallback handleClose,
                         Base::Bytes clientKey)
    : KeyReader(Base::Require(socketArgs, "The record").Socket()),
      m_SocketArgs(std::move(socketArgs)),
      m_HandleConnected(std::move(handleConnected)),
      m_HandleClose(std::move(handleClose)),
      m_KeyIV(std::move(clientKey)) {}

void AesKeyIVAes::IOCPClose() {
    m_Socket = nullptr;
    m_HandleClose(m_SocketArgs);
}

bool AesKeyIVAes::ProcessBody(Base::ByteView body) {
    const Net::Common::ScratchStream sessionKey;
    Crypto::AesDecryptor(m_KeyIV, m_KeyIV).Decrypt(body, *sessionKey, 0, -1);
    if (!CheckKey(sessionKey->View()))
        return false;
    // The view points into the local scratch stream, so the callback must not keep it.
    m_HandleConnected(m_SocketArgs, sessionKey->View());
    return true;
}

} // namespace Net::Tcp::Common
