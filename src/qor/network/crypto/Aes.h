#pragma once

#include "base/io/MemoryStream.h"
#include "qor/network/crypto/CounterModeCryptoTransform.h"

namespace Crypto {

/// AES in counter mode for one direction of a connection; `iv` is the first counter. One thread at a time.
class AesEncryptor {
public:
    AesEncryptor(Base::ByteView key, Base::ByteView iv) : m_AesEncryptor(&Base::Aes, key, iv) {}

    /// Writes at the position of `output`, which then ends behind the new bytes. Returns their count. `data`
    /// must not lie in `output`.
    std::int64_t Encrypt(Base::ByteView data, int offset, int len, Base::MemoryStream& output);

private:
    CounterModeCryptoTransform m_AesEncryptor;
};

/// Undoes an `AesEncryptor` of the same key and `iv`, for as long as it is given all of that one's bytes.
class AesDecryptor {
public:
    AesDecryptor(Base::ByteView key, Base::ByteView iv) : m_AesDecryptor(&Base::Aes, key, iv) {}

    /// Writes as `Encrypt` does. A negative `len` means the whole of `data`.
    std::int64_t Decrypt(Base::ByteView data, Base::MemoryStream& output, int offset, int len);

private:
    CounterModeCryptoTransform m_AesDecryptor;
};

} // namespace Crypto
