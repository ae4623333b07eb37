#pragma once

#include "base/Bytes.h"

#include <memory>

struct evp_cipher_ctx_st;

namespace Base {

/// Names a block cipher. The length of the key picks its strength.
struct BlockCipher {
    std::string_view name;
    std::size_t blockSize;
};

inline constexpr BlockCipher Aes{"AES", 16};

/// A block cipher in counter mode. The counter is one big-endian number that wraps round, and the key stream
/// runs on from call to call. One thread at a time.
class KeyStream {
public:
    /// Throws ArgumentError for a key that the cipher does not take or a counter that is not one block.
    KeyStream(const BlockCipher& cipher, ByteView key, ByteView counter);

    /// Encrypts or decrypts. `output` is as long as `input`, and either the same bytes or apart from them.
    void Apply(ByteView input, std::span<std::uint8_t> output);

private:
    std::unique_ptr<evp_cipher_ctx_st, void (*)(evp_cipher_ctx_st*)> m_Context;
};

} // namespace Base
