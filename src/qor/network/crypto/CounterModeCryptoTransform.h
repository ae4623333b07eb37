#pragma once

#include "base/crypto/Cipher.h"

namespace Crypto {

/// Turns a block cipher into a stream: bytes come out the same however they are divided among calls, and
/// transforming twice restores them. One thread at a time.
class CounterModeCryptoTransform {
public:
    /// The counter must be one block. A view of nothing counts as a missing argument.
    CounterModeCryptoTransform(const Base::BlockCipher* symmetricAlgorithm, Base::ByteView key,
                               Base::ByteView counter);

    int InputBlockSize() const { return m_BlockSize; }
    int OutputBlockSize() const { return m_BlockSize; }
    bool CanTransformMultipleBlocks() const { return true; }
    bool CanReuseTransform() const { return false; }

    /// Takes any count and returns it. The output may be the very bytes of the input.
    int TransformBlock(Base::ByteView input, int inputOffset, int count, std::span<std::uint8_t> output,
                       int outputOffset);
    /// Resets nothing: the key stream runs on.
    Base::Bytes TransformFinalBlock(Base::ByteView input, int inputOffset, int count);

    /// Does nothing; the transform stays usable.
    void Dispose() {}

private:
    Base::KeyStream m_KeyStream;
    int m_BlockSize;
};

} // namespace Crypto
