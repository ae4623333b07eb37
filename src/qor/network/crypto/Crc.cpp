/*
 * Computes a CRC-32 over a checked range.
 */
#include "qor/network/crypto/Crc.h"

#include "base/crypto/Digest.h"
#include "qor/network/helper/Slice.h"

namespace Crypto {

std::int32_t Crc::Crc32(Base::ByteView bytes, int offset, int len) {
    // Checks `offset` even for a negative `len`, because `subspan` below does not.
    const Base::ByteView range = Helper::Slice(bytes, offset, std::max(len, 0));
    return static_cast<std::int32_t>(
        Base::Crc32(len < 0 ? bytes.subspan(static_cast<std::size_t>(offset)) : range));
}

} // namespace Crypto
