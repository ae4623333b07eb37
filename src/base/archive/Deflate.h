#pragma once

#include "base/Bytes.h"

struct z_stream_s;

// What ZIP and gzip share.
namespace Base::Detail {

enum class Framing { Raw, Gzip };

/// Compresses onto the end of `output`, which must outlive it.
class Deflater {
public:
    Deflater(Bytes& output, Framing framing, int level);
    ~Deflater();

    void Write(ByteView bytes);
    void Finish();

private:
    int Step(int flush);

    Bytes& m_Output;
    std::unique_ptr<z_stream_s> m_Stream;
};

/// Throws InvalidDataError when the input is damaged or holds more than `limit` bytes. Memory is taken as
/// content appears, so the limit itself may come from outside.
Bytes Inflate(ByteView input, Framing framing, std::uint64_t limit);

} // namespace Base::Detail
