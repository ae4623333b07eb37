#pragma once

#include "qor/network/tcp/SharedSocket.h"

namespace Net::Tcp::Common {

/// The keys and the two messages of the exchange that opens every connection. A key also serves as its own
/// first counter, hence the name.
class AesKeyIV {
public:
    static constexpr std::size_t Size = 16;

    static Base::Bytes GenKeyIV();
    static bool Check(Base::ByteView keyIV) { return keyIV.size() == Size; }

    /// The client's offer. Logs a socket that is missing or not connected. When the key cannot be encrypted,
    /// closes the socket and throws.
    static void SendAesKeyIVRsa(const std::shared_ptr<SharedSocket>& socket, std::string_view publicKey,
                                Base::ByteView clientKey);
    /// The server's answer. Does nothing for a socket that is missing or not connected.
    static void SendAesKeyIVAes(const std::shared_ptr<SharedSocket>& socket, Base::ByteView clientKey,
                                Base::ByteView sessionKey);
};

} // namespace Net::Tcp::Common
