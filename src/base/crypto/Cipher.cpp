/*
 * Runs a block cipher as a key stream through OpenSSL. The context that the constructor sets up
 * holds the position in the stream, so successive `Apply` calls must follow the order of the data.
 */
#include "base/crypto/Cipher.h"

#include "base/Error.h"
#include "base/crypto/Check.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <climits>

namespace Base {

using Detail::CheckCrypto;

KeyStream::KeyStream(const BlockCipher& cipher, ByteView key, ByteView counter)
    : m_Context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
    // A 16-byte key with the name AES asks for "AES-128-CTR".
    const EVP_CIPHER* mode =
        EVP_get_cipherbyname(fmt::format("{}-{}-CTR", cipher.name, key.size() * 8).c_str());
    if (!mode)
        throw ArgumentError(fmt::format("{} takes no key of {} bytes.", cipher.name, key.size()), "key");
    // OpenSSL gets only a pointer to the counter and reads a whole block from it.
    if (counter.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(mode)))
        throw ArgumentError("The counter must be one block.", "counter");
    CheckCrypto(m_Context &&
                    EVP_EncryptInit_ex(m_Context.get(), mode, nullptr, key.data(), counter.data()) == 1,
                "set up a cipher");
}

void KeyStream::Apply(ByteView input, std::span<std::uint8_t> output) {
    if (input.size() != output.size() || input.size() > INT_MAX)
        throw OutOfRangeError("input");
    // Counter mode holds no bytes back, so this count needs no look and no final call follows.
    int written = 0;
    CheckCrypto(EVP_EncryptUpdate(m_Context.get(), output.data(), &written, input.data(),
                                  static_cast<int>(input.size())) == 1,
                "run a cipher");
}

} // namespace Base
