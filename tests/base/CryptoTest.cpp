/*
 * Compares digests, checksums and signatures with those of the system's tools, zlib and OpenSSL,
 * rather than with stored results. Where a function can work in pieces, the pieces must give the
 * same result as the whole.
 */
#include "base/Error.h"
#include "base/crypto/Digest.h"
#include "base/crypto/Ed25519.h"
#include "base/crypto/SecureRandom.h"
#include "base/io/File.h"
#include "base/text/Text.h"
#include "support/Folders.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>

using namespace Base;
using namespace Testing;

TEST(CryptoTest, DigestsAgreeWithTheSystemTools) {
    const TemporaryFolder folder;
    const Bytes content = SecureRandomBytes(200'000);
    // Two draws of this length are equal only if the generator repeats itself.
    EXPECT_NE(content, SecureRandomBytes(content.size()));
    const std::string path = folder.Write("content", AsText(content));
    for (const auto& [kind, whole, tool] : {std::tuple{DigestKind::Md5, &Md5, "md5sum "},
                                            {DigestKind::Sha1, &Sha1, "sha1sum "},
                                            {DigestKind::Sha256, &Sha256, "sha256sum "}}) {
        // The tools print the digest, then spaces and the path, so the text before the first space
        // is the digest.
        const std::string expected = Split(RunCommand(tool + path).output, ' ')[0];
        EXPECT_EQ(ToHex(whole(content)), expected);
        EXPECT_EQ(ToHex(DigestOfFile(kind, path)), expected);
    }
    // The second argument carries the checksum on, and the empty piece between must not change it.
    // The value is the well-known CRC-32 of "123456789".
    EXPECT_EQ(Crc32(AsBytes("6789"), Crc32({}, Crc32(AsBytes("12345")))), 0xCBF43926);
}

TEST(CryptoTest, TheChecksumAgreesWithZlibAtEveryLengthAndStart) {
    Bytes content(5'000);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::ranges::generate(content, [&] { return static_cast<std::uint8_t>(random()); });
    const ByteView all(content);
    // Tests each size from 0 to 600, then steps of 397 (997, 1394 and so on), from starts with
    // different alignment.
    for (const std::size_t start : {0, 1, 7, 16, 63})
        for (std::size_t size = 0; size + start <= content.size(); size += size < 600 ? 1 : 397) {
            const ByteView piece = all.subspan(start, size);
            const auto expected = static_cast<std::uint32_t>(crc32_z(0x12345678, piece.data(), piece.size()));
            ASSERT_EQ(Crc32(piece, 0x12345678), expected) << start << " " << size;
        }
    EXPECT_EQ(Crc32(all.subspan(300), Crc32(all.first(300))), Crc32(all));
}

TEST(CryptoTest, SignsAsTheOpensslToolDoesAndRefusesForgeries) {
    const TemporaryFolder folder;
    const auto keys = Ed25519::GenerateKeys();
    const std::string key = folder.Write("key", keys.privateKey);
    // OpenSSL derives the public key from the private one, so equal text confirms both the pair
    // and its format.
    EXPECT_EQ(RunCommand("openssl pkey -pubout -in " + key).output, keys.publicKey);
    RunCommand("openssl pkeyutl -sign -rawin -inkey " + key + " -in " + folder.Write("text", "hello") +
               " -out " + folder / "signature");
    const Bytes signature = ReadAllBytes(folder / "signature");
    const ByteView message = AsBytes("hello");

    // Ed25519 signatures are deterministic, so two correct implementations give the same bytes for
    // one key and message.
    EXPECT_EQ(Ed25519::Sign(keys.privateKey, message), signature);
    EXPECT_TRUE(Ed25519::Verify(keys.publicKey, message, signature));
    EXPECT_FALSE(Ed25519::Verify(keys.publicKey, AsBytes("hellO"), signature));
    // A signature that does not fit, even an empty one, gives false; a key that cannot be used
    // throws, as the last two checks show.
    EXPECT_FALSE(Ed25519::Verify(keys.publicKey, message, {}));
    EXPECT_FALSE(Ed25519::Verify(Ed25519::GenerateKeys().publicKey, message, signature));
    EXPECT_THROW(Ed25519::Sign(keys.publicKey, message), InvalidDataError);
    EXPECT_THROW((void)Ed25519::Verify({}, message, signature), InvalidDataError);
}
