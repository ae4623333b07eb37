#include "base/crypto/Digest.h"

#include "base/crypto/Check.h"
#include "base/io/File.h"

#include <openssl/evp.h>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Base {
namespace {

using Detail::CheckCrypto;

// Fetched once: looking an algorithm up costs more than digesting a short text.
const EVP_MD* Algorithm(DigestKind kind) {
    static const EVP_MD* const algorithms[] = {EVP_MD_fetch(nullptr, "MD5", nullptr),
                                               EVP_MD_fetch(nullptr, "SHA1", nullptr),
                                               EVP_MD_fetch(nullptr, "SHA256", nullptr)};
    return algorithms[static_cast<int>(kind)];
}

Bytes DigestOf(DigestKind kind, ByteView bytes) {
    Digest digest(kind);
    digest.Update(bytes);
    return digest.Finish();
}

#if defined(__x86_64__)
/// Moves a lane of the checksum's remainder on by the distance that `by` stands for, its low half multiplied
/// by the one constant and its high half by the other, and adds the bytes that it lands on.
[[gnu::target("pclmul"), gnu::always_inline]] inline __m128i Fold(__m128i lane, __m128i by, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(lane, by, 0x00), _mm_clmulepi64_si128(lane, by, 0x11)), next);
}

/// Takes the whole 64-byte blocks from the front of `bytes`, of which there must be one at least, and gives
/// the checksum's register after them, `state` being the register before, both as they stand rather than
/// inverted. Four lanes of 16 bytes are each folded 64 bytes on per step by carry-less multiplication, which
/// keeps the multipliers busy where zlib's tables take a few bytes at a time through dependent lookups. Each
/// constant is x to the power 544, 480, 160 or 96, modulo the checksum's polynomial, with its bits reversed
/// and then shifted left by one, as the reflected order of the register asks.
[[gnu::target("pclmul")]] std::uint32_t FoldBlocks(ByteView& bytes, std::uint32_t state) {
    const auto load = [](const std::uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i byFour = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i byOne = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);

    const std::uint8_t* at = bytes.data();
    const std::uint8_t* const end = at + bytes.size() / 64 * 64;
    __m128i a = _mm_xor_si128(load(at), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i b = load(at + 16);
    __m128i c = load(at + 32);
    __m128i d = load(at + 48);
    for (at += 64; at != end; at += 64) {
        a = Fold(a, byFour, load(at));
        b = Fold(b, byFour, load(at + 16));
        c = Fold(c, byFour, load(at + 32));
        d = Fold(d, byFour, load(at + 48));
    }
    a = Fold(Fold(Fold(a, byOne, b), byOne, c), byOne, d);
    bytes = bytes.subspan(static_cast<std::size_t>(end - bytes.data()));

    // What is left leaves the register as those 16 bytes would, read into a cleared one.
    std::uint8_t left[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(left), a);
    return ~static_cast<std::uint32_t>(crc32_z(0xFFFFFFFF, left, sizeof left));
}

bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul");
    return can;
}
#endif

} // namespace

Digest::Digest(DigestKind kind) : m_Context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    CheckCrypto(m_Context && EVP_DigestInit_ex(m_Context.get(), Algorithm(kind), nullptr) == 1,
                "start a digest");
}

void Digest::Update(ByteView bytes) {
    CheckCrypto(EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size()) == 1, "update a digest");
}

Bytes Digest::Finish() {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    CheckCrypto(EVP_DigestFinal_ex(m_Context.get(), digest, &size) == 1, "finish a digest");
    CheckCrypto(EVP_DigestInit_ex(m_Context.get(), nullptr, nullptr) == 1, "restart a digest");
    return {digest, digest + size};
}

Bytes Md5(ByteView bytes) {
    return DigestOf(DigestKind::Md5, bytes);
}

Bytes Sha1(ByteView bytes) {
    return DigestOf(DigestKind::Sha1, bytes);
}

Bytes Sha256(ByteView bytes) {
    return DigestOf(DigestKind::Sha256, bytes);
}

Bytes DigestOfFile(DigestKind kind, const std::string& path) {
    Digest digest(kind);
    File(path, FileMode::Read).ReadToEnd([&](ByteView chunk) { digest.Update(chunk); });
    return digest.Finish();
}

std::uint32_t Crc32(ByteView bytes, std::uint32_t soFar) {
#if defined(__x86_64__)
    // Below this, setting up the lanes and reducing them costs about what zlib takes for the whole.
    constexpr std::size_t WorthFolding = 256;
    if (bytes.size() >= WorthFolding && CanFold())
        soFar = ~FoldBlocks(bytes, ~soFar);
#endif
    // zlib takes a null pointer as a request to start over.
    return bytes.empty() ? soFar : static_cast<std::uint32_t>(crc32_z(soFar, bytes.data(), bytes.size()));
}

} // namespace Base
