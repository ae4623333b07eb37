#pragma once

#include "base/Bytes.h"

namespace Crypto {

class Crc {
public:
    /// The standard CRC-32, as a signed number. A negative `len` means all the bytes from `offset` on.
    static std::int32_t Crc32(Base::ByteView bytes, int offset, int len);
};

} // namespace Crypto
