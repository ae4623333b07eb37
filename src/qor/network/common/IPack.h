#pragma once

#include "base/io/MemoryStream.h"
#include "qor/network/crypto/Aes.h"

namespace Net::Common {

/// A packet codec. Connections share it and call it from many threads, so all state of a direction (its
/// cipher and its sequence index) is handed in.
class IPack {
public:
    virtual ~IPack() = default;

    /// Appends one whole packet that carries the `size` bytes of `arr` from `offset`.
    virtual void Encode(Base::ByteView arr, Base::MemoryStream& output, int offset, int size,
                        Crypto::AesEncryptor& encryptor, int sidx, std::uint8_t cccflag) = 0;

    /// Appends the message of the packet whose flags are at `offset` and whose length field said `size`.
    /// Throws when the packet is damaged.
    virtual void Decode(Base::ByteView buffer, Base::MemoryStream& output, int offset, int size,
                        Crypto::AesDecryptor& decryptor, int ridx) = 0;
};

} // namespace Net::Common
