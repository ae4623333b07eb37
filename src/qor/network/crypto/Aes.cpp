/*
 * Appends encrypted or decrypted bytes to a memory stream. Both directions share one routine,
 * since counter mode applies the same key stream either way.
 */
#include "qor/network/crypto/Aes.h"

#include "qor/network/helper/Slice.h"

namespace Crypto {

using namespace Base;

namespace {

// The stream is resized before its buffer is sliced, so that the span covers the new bytes. With
// position 5 and 16 bytes of input, the length becomes 21 and the output fills 5 to 20.
std::int64_t TransformInto(MemoryStream& output, CounterModeCryptoTransform& transform, ByteView input) {
    const std::size_t start = output.Position();
    output.SetLength(start + input.size());
    output.SetPosition(output.Length());
    return transform.TransformBlock(input, 0, static_cast<int>(input.size()), output.Buffer().subspan(start),
                                    0);
}

} // namespace

std::int64_t AesEncryptor::Encrypt(ByteView data, int offset, int len, MemoryStream& output) {
    return TransformInto(output, m_AesEncryptor, Helper::Slice(data, offset, len));
}

std::int64_t AesDecryptor::Decrypt(ByteView data, MemoryStream& output, int offset, int len) {
    return TransformInto(output, m_AesDecryptor, Helper::SliceOrAll(data, offset, len));
}

} // namespace Crypto
