#pragma once

#include "base/Bytes.h"

#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace Base {

enum class DigestKind { Md5, Sha1, Sha256 };

/// A digest of bytes that arrive in pieces. One thread at a time.
///
///     Digest digest(DigestKind::Sha256);
///     digest.Update(chunk);
///     const std::string text = ToHex(digest.Finish());
class Digest {
public:
    explicit Digest(DigestKind kind);

    void Update(ByteView bytes);
    /// Returns the digest and starts over.
    Bytes Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_Context;
};

Bytes Md5(ByteView bytes);
Bytes Sha1(ByteView bytes);
Bytes Sha256(ByteView bytes);

/// Reads the file in pieces. Throws IoError.
Bytes DigestOfFile(DigestKind kind, const std::string& path);

/// The checksum of ZIP and gzip. Pass the result for the bytes so far to continue it.
std::uint32_t Crc32(ByteView bytes, std::uint32_t soFar = 0);

} // namespace Base
