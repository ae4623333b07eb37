/*
 * Checks the arguments of a counter-mode transform and then runs bytes through its key stream. The
 * stream moves on with the bytes it is applied to, across calls, so data must be passed in order
 * and just once. Nothing here rewinds it.
 */
#include "qor/network/crypto/CounterModeCryptoTransform.h"

#include "base/text/Format.h"
#include "qor/network/helper/Slice.h"

namespace Crypto {

using namespace Base;
using Helper::Slice;

namespace {

// Runs while the first member is initialized, so the null check comes before the constructor reads
// the block size through the same pointer. For AES, whose block is 16 bytes, a 12-byte counter
// throws.
KeyStream MakeKeyStream(const BlockCipher* symmetricAlgorithm, ByteView key, ByteView counter) {
    if (!symmetricAlgorithm)
        throw ArgumentNullError("symmetricAlgorithm");
    if (!key.data())
        throw ArgumentNullError("key");
    if (!counter.data())
        throw ArgumentNullError("counter");
    if (counter.size() != symmetricAlgorithm->blockSize)
        throw ArgumentError(Format("Counter size must be same as block size (actual: {0}, expected: {1})",
                                   counter.size(), symmetricAlgorithm->blockSize));
    return {*symmetricAlgorithm, key, counter};
}

} // namespace

CounterModeCryptoTransform::CounterModeCryptoTransform(const BlockCipher* symmetricAlgorithm, ByteView key,
                                                       ByteView counter)
    : m_KeyStream(MakeKeyStream(symmetricAlgorithm, key, counter)),
      m_BlockSize(static_cast<int>(symmetricAlgorithm->blockSize)) {}

int CounterModeCryptoTransform::TransformBlock(ByteView input, int inputOffset, int count,
                                               std::span<std::uint8_t> output, int outputOffset) {
    // A count of 0 leaves the key stream where it was, and the offsets unchecked.
    if (count > 0)
        m_KeyStream.Apply(Slice(input, inputOffset, count), Slice(output, outputOffset, count));
    return count;
}

Bytes CounterModeCryptoTransform::TransformFinalBlock(ByteView input, int inputOffset, int count) {
    // Slicing first rejects a bad range before anything is allocated or any of the key stream is
    // used.
    Bytes output(Slice(input, inputOffset, count).size());
    TransformBlock(input, inputOffset, count, output, 0);
    return output;
}

} // namespace Crypto
