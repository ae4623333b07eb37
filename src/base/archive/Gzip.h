#pragma once

#include "base/Bytes.h"

namespace Base {

/// `level` runs from 0 (none) to 9 (smallest). No time or name is stored.
Bytes GzipCompress(ByteView bytes, int level = 6);

/// Throws InvalidDataError when the data is damaged or holds more than `limit` bytes.
Bytes GzipDecompress(ByteView compressed, std::uint64_t limit);

} // namespace Base
