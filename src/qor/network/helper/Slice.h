#pragma once

#include "base/Error.h"

#include <span>

namespace Helper {

/// The `count` bytes from `offset`. Throws OutOfRangeError unless they all lie within `bytes`.
template <class Byte>
std::span<Byte> Slice(std::span<Byte> bytes, int offset, int count) {
    const auto start = static_cast<std::size_t>(offset);
    if (offset < 0 || start > bytes.size())
        throw Base::OutOfRangeError("offset");
    if (count < 0 || static_cast<std::size_t>(count) > bytes.size() - start)
        throw Base::OutOfRangeError("count");
    return bytes.subspan(start, static_cast<std::size_t>(count));
}

/// As `Slice`, but a negative count stands for the length of all the bytes, and so needs offset 0.
template <class Byte>
std::span<Byte> SliceOrAll(std::span<Byte> bytes, int offset, int count) {
    return count < 0 && offset == 0 ? bytes : Slice(bytes, offset, count);
}

} // namespace Helper
