/*
 * Swaps the byte order of 16-bit and 32-bit values: 0x1234 becomes 0x3412.
 */
#pragma once

#include <cstdint>

namespace Helper {

class BytesReverser {
public:
    static constexpr std::uint16_t ReverseBytes(std::uint16_t value) { return __builtin_bswap16(value); }
    static constexpr std::uint32_t ReverseBytes(std::uint32_t value) { return __builtin_bswap32(value); }
};

} // namespace Helper
