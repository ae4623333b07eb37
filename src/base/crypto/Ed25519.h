#pragma once

#include "base/Bytes.h"

#include <string>

/// Signatures, with keys as the PEM text that the openssl tool reads and writes. Safe on any thread.
/// A key that is not an unencrypted Ed25519 key of the right half throws InvalidDataError.
namespace Base::Ed25519 {

inline constexpr std::size_t SignatureSize = 64;

struct KeyPair {
    std::string privateKey;
    std::string publicKey;
};

KeyPair GenerateKeys();
std::string PublicKeyOf(std::string_view privateKey);

Bytes Sign(std::string_view privateKey, ByteView message);

/// False for a signature that is wrong or malformed.
[[nodiscard]] bool Verify(std::string_view publicKey, ByteView message, ByteView signature);

} // namespace Base::Ed25519
