/*
 * Wraps zlib's streaming calls in a compressor that is fed in pieces and a decompressor that takes
 * its whole input at once. Both hand input to zlib through Feed, which keeps each step within its
 * 32-bit counters. A Deflater takes its Write calls first and then Finish, and the output is
 * complete only after that. Inflate loops until the stream ends and grows its buffer on the way.
 */
#include "base/archive/Deflate.h"

#include "base/Error.h"
#include "base/ScopeExit.h"

#include <algorithm>

#define ZLIB_CONST
#include <zlib.h>

namespace Base::Detail {
namespace {

constexpr std::size_t StepSize = 32 * 1024;
constexpr std::size_t LargestStep = 1 << 30; // zlib counts in 32 bits.
constexpr int MemoryLevel = 8;

int WindowBits(Framing framing) {
    // zlib reads the framing from this number: 16 more asks for a gzip header and trailer, a
    // negative value for neither.
    return framing == Framing::Gzip ? MAX_WBITS + 16 : -MAX_WBITS;
}

/// Offers `input` to the stream for one call of `run`, and drops from it what was taken.
template <class Run>
int Feed(z_stream& stream, ByteView& input, Run run) {
    const std::size_t offered = std::min(input.size(), LargestStep);
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(offered);
    const int status = run();
    input = input.subspan(offered - stream.avail_in);
    return status;
}

} // namespace

Deflater::Deflater(Bytes& output, Framing framing, int level)
    : m_Output(output), m_Stream(std::make_unique<z_stream>()) {
    if (level < Z_NO_COMPRESSION || level > Z_BEST_COMPRESSION)
        throw OutOfRangeError("level");
    if (deflateInit2(m_Stream.get(), level, Z_DEFLATED, WindowBits(framing), MemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
}

Deflater::~Deflater() {
    deflateEnd(m_Stream.get());
}

void Deflater::Write(ByteView bytes) {
    while (!bytes.empty())
        Feed(*m_Stream, bytes, [&] { return Step(Z_NO_FLUSH); });
}

void Deflater::Finish() {
    // deflate returns Z_OK while output is left for another chunk, and Z_STREAM_END once all of it
    // is out.
    while (Step(Z_FINISH) == Z_OK) {
    }
}

int Deflater::Step(int flush) {
    std::uint8_t chunk[StepSize];
    m_Stream->next_out = chunk;
    m_Stream->avail_out = StepSize;
    const int status = deflate(m_Stream.get(), flush);
    if (status == Z_STREAM_ERROR)
        throw InvalidOperationError("The compressed stream is already finished.");
    m_Output.insert(m_Output.end(), chunk, m_Stream->next_out);
    return status;
}

Bytes Inflate(ByteView input, Framing framing, std::uint64_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, WindowBits(framing)) != Z_OK)
        throw std::bad_alloc();
    const ScopeExit end([&] { inflateEnd(&stream); });

    Bytes output;
    std::size_t done = 0;
    while (true) {
        if (done == output.size()) {
            // One byte beyond the limit shows whether the content goes on.
            const auto wanted = std::clamp<std::uint64_t>(std::max<std::uint64_t>(done, input.size() * 4ULL),
                                                          StepSize, LargestStep);
            // A limit of 10 gives 11 bytes. With 1,000 bytes of input and a high limit the first
            // size is 32,769, and it then about doubles. `limit - done` cannot wrap, since a
            // larger `done` has already thrown below.
            const auto size = done + static_cast<std::size_t>(std::min(wanted, limit - done)) + 1;
            output.reserve(size);
            output.resize(size);
        }
        stream.next_out = output.data() + done;
        stream.avail_out = static_cast<uInt>(output.size() - done);
        const int status = Feed(stream, input, [&] { return inflate(&stream, Z_NO_FLUSH); });
        done = output.size() - stream.avail_out;

        // The buffer has room at each call, so Z_BUF_ERROR here means that the input ran out
        // before the stream ended.
        if (status != Z_OK && status != Z_STREAM_END)
            throw InvalidDataError("The compressed data is damaged or cut short.");
        if (done > limit)
            throw InvalidDataError("The compressed data holds more than " + std::to_string(limit) +
                                   " bytes.");
        if (status == Z_STREAM_END) {
            // Bytes after the end of raw data are ignored; whatever follows a gzip member must be
            // another member.
            if (framing == Framing::Raw || input.empty())
                break;
            inflateReset(&stream); // A gzip file is a series of members.
        }
    }
    output.resize(done);
    return output;
}

} // namespace Base::Detail
