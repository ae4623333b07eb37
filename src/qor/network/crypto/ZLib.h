#pragma once

#include "base/Bytes.h"

#include <optional>

namespace Crypto {

/// The form of a compressed payload: the original length, always big-endian, and one LZ4 block. Despite the
/// name, zlib plays no part. A negative `len` means the whole of `data`.
class ZLib {
public:
    static Base::Bytes Zip(Base::ByteView data, int offset, int len);

    /// Nothing when the length is missing or above that of the largest packet. Throws InvalidDataError when
    /// the block is corrupt or yields another length.
    static std::optional<Base::Bytes> UnZip(Base::ByteView data, int offset, int len);
};

} // namespace Crypto
