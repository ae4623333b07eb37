#pragma once

#include "base/crypto/RsaKey.h"

#include <string>

namespace Crypto {

struct RsaKeyPair {
    std::string publicKey;  ///< For clients.
    std::string privateKey; ///< For the server alone.
};

/// RSA with OAEP padding, for keys written as "RSAKeyValue" XML. Safe on any thread. No error or log line
/// quotes a key.
class Rsa {
public:
    /// A failure is logged, leaves `result` empty and answers false.
    static bool Encrypt(std::string_view publicKey, Base::ByteView data, Base::Bytes& result);
    static bool Decrypt(std::string_view privateKey, Base::ByteView data, Base::Bytes& result);

    /// Whether the text has the elements of a public key and none of a private one. These look at which
    /// elements there are, not at what they hold: an empty one counts. Throws for malformed XML or base64.
    static bool CheckIsPub(std::string_view key);
    /// Whether the text has all the elements of a private key. Throws likewise.
    static bool CheckIsKey(std::string_view key);

    /// A new pair, as the settings "DefaultRsaPub" and "DefaultRsaKey" take it.
    static RsaKeyPair GenerateKeyPair(int bits = 1024);
};

class RsaExtention {
public:
    /// Throws when the text is not a key.
    static void fromXmlString(Base::RsaKey& rsa, std::string_view xmlString);
};

} // namespace Crypto
