/*
 * Packs bytes into an LZ4 block behind a four-byte length, and unpacks them again. The length is
 * that of the original bytes, which the block does not record itself, so unpacking uses it both to
 * size the result and to check it.
 */
#include "qor/network/crypto/ZLib.h"

#include "qor/network/helper/NetHelper.h"
#include "qor/network/helper/Slice.h"

#include <lz4.h>

namespace Crypto {

using namespace Base;

namespace {

constexpr std::size_t LengthSize = 4;

} // namespace

Bytes ZLib::Zip(ByteView data, int offset, int len) {
    const std::string_view plain = AsText(Helper::SliceOrAll(data, offset, len));
    if (plain.size() > LZ4_MAX_INPUT_SIZE)
        throw OutOfRangeError("len");
    const int size = static_cast<int>(plain.size());
    // The worst case for incompressible input, so the compression below cannot run out of room.
    const int bound = LZ4_compressBound(size);

    Bytes packed(LengthSize + static_cast<std::size_t>(bound));
    // Highest byte first: a size of 300 is written as 0, 0, 1, 44.
    for (std::size_t i = 0; i < LengthSize; ++i)
        packed[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    char* block = reinterpret_cast<char*>(packed.data() + LengthSize);
    // Cuts off what the worst case reserved and the block did not need.
    packed.resize(LengthSize +
                  static_cast<std::size_t>(LZ4_compress_default(plain.data(), block, size, bound)));
    return packed;
}

std::optional<Bytes> ZLib::UnZip(ByteView data, int offset, int len) {
    const ByteView packed = Helper::SliceOrAll(data, offset, len);
    if (packed.size() < LengthSize)
        return std::nullopt;
    std::uint32_t length = 0;
    // Reverses the loop in `Zip`: 0, 0, 1, 44 gives 1 * 256 + 44 = 300.
    for (const std::uint8_t byte : packed.first(LengthSize))
        length = length << 8 | byte;
    // Must come before the allocation, which the announced length alone decides. Exactly 16 MiB
    // still passes.
    if (length > Helper::NetHelper::MaxPackLength)
        return std::nullopt;

    Bytes plain(length);
    const std::string_view block = AsText(packed.subspan(LengthSize));
    // A block that ends early is no error to the library: it gives the shorter count.
    if (LZ4_decompress_safe(block.data(), reinterpret_cast<char*>(plain.data()),
                            static_cast<int>(block.size()),
                            static_cast<int>(length)) != static_cast<int>(length))
        throw InvalidDataError("The LZ4 block is corrupt or does not have the announced length.");
    return plain;
}

} // namespace Crypto
