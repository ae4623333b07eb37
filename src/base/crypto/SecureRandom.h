#pragma once

#include "base/Bytes.h"

namespace Base {

/// Bytes fit for keys. Safe on any thread.
void FillSecureRandom(std::span<std::uint8_t> buffer);
Bytes SecureRandomBytes(std::size_t count);

} // namespace Base
