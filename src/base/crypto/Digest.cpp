#include "base/crypto/Digest.h"

#include "base/crypto/Check.h"
#include "base/io/File.h"

#include <openssl/evp.h>
#include <zlib.h>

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
    // zlib takes a null pointer as a request to start over.
    return bytes.empty() ? soFar : static_cast<std::uint32_t>(crc32_z(soFar, bytes.data(), bytes.size()));
}

} // namespace Base
