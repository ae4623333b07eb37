/*
 * Checks jumps and counts against the bytes at hand and decodes packed numbers, throwing before
 * the position can pass the end.
 */
#include "base/io/BinaryReader.h"

#include "base/Error.h"

#include <algorithm>

namespace Base {

void BinaryReader::Seek(std::uint64_t position) {
    if (position > m_Bytes.size())
        ThrowPastEnd();
    m_Position = static_cast<std::size_t>(position);
}

std::uint32_t BinaryReader::ReadPacked() {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint32_t byte = Read<std::uint8_t>();
        // The fifth byte has room for four bits, and this limit also refuses its continuation bit,
        // so the loop ends here at the latest.
        if (shift == 28 && byte > 0x0F)
            throw InvalidDataError("A packed number has more than 32 bits.");
        value |= (byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

std::size_t BinaryReader::CheckCount(std::int64_t count, std::size_t itemSize) const {
    // Dividing, unlike count * itemSize, cannot overflow: with 10 bytes left and items of 4, the
    // most is 2.
    if (count < 0 || static_cast<std::uint64_t>(count) > Remaining() / std::max<std::size_t>(itemSize, 1))
        throw InvalidDataError("The count " + std::to_string(count) +
                               " does not fit the bytes that are left.");
    return static_cast<std::size_t>(count);
}

void BinaryReader::ThrowPastEnd() {
    throw InvalidDataError("The data ends too early.");
}

} // namespace Base
