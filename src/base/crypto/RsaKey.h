#pragma once

#include "base/Bytes.h"

#include <memory>

struct evp_pkey_st;

namespace Base {

/// The numbers of an RSA key, big-endian. A public key has only the first two.
struct RsaNumbers {
    Bytes modulus;
    Bytes exponent;
    Bytes p;
    Bytes q;
    Bytes dp;
    Bytes dq;
    Bytes inverseQ;
    Bytes d;
};

/// Encrypts and decrypts short messages under OAEP padding with SHA-1. Empty until `Import`; after that it
/// is safe on any thread. Every failure throws an Error, which never tells of the key.
class RsaKey {
public:
    /// A new private key.
    static RsaNumbers Generate(int bits);

    void Import(const RsaNumbers& numbers);

    Bytes Encrypt(ByteView message) const;
    Bytes Decrypt(ByteView ciphertext) const;

private:
    std::shared_ptr<evp_pkey_st> m_Key;
};

} // namespace Base
