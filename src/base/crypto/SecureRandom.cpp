/*
 * Fills a caller's buffer or a new one with random bytes from OpenSSL, and hands a failed draw to
 * CheckCrypto.
 */
#include "base/crypto/SecureRandom.h"

#include "base/crypto/Check.h"

#include <openssl/rand.h>

namespace Base {

void FillSecureRandom(std::span<std::uint8_t> buffer) {
    Detail::CheckCrypto(buffer.empty() || RAND_bytes_ex(nullptr, buffer.data(), buffer.size(), 0) == 1,
                        "draw random bytes");
}

Bytes SecureRandomBytes(std::size_t count) {
    Bytes bytes(count);
    FillSecureRandom(bytes);
    return bytes;
}

} // namespace Base
