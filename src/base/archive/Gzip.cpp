/*
 * Compresses and unpacks whole buffers in gzip framing; the compressed result is complete only
 * after Finish, which flushes the stream and writes its trailer.
 */
#include "base/archive/Gzip.h"

#include "base/archive/Deflate.h"

namespace Base {

Bytes GzipCompress(ByteView bytes, int level) {
    Bytes compressed;
    Detail::Deflater deflater(compressed, Detail::Framing::Gzip, level);
    deflater.Write(bytes);
    deflater.Finish();
    return compressed;
}

Bytes GzipDecompress(ByteView compressed, std::uint64_t limit) {
    return Detail::Inflate(compressed, Detail::Framing::Gzip, limit);
}

} // namespace Base
