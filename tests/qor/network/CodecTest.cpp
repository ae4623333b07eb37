/*
 * Checks the wire format of packets and the crypto below it, measured against published vectors,
 * fixed bytes, a separate PeerCodec and Python. A packet consists of a four-byte length, a byte of
 * flags, four more bytes and the body, and the length counts what follows it. On the receiving
 * side SplitPack cuts the stream into packets, and CPack decodes each of them, given the packet's
 * number modulo 31. The tests of keys at the end cover how they are told apart and how data is
 * padded.
 */
#include "NetworkTest.h"
#include "base/text/Base64.h"
#include "base/text/Text.h"
#include "qor/network/common/CPack.h"
#include "qor/network/common/ReceivePools.h"
#include "qor/network/crypto/Crc.h"
#include "qor/network/crypto/ZLib.h"
#include "support/AllocationCounter.h"
#include "support/Process.h"

#include <regex>

using namespace Base;
using namespace Crypto;
using namespace Net::Common;
using namespace Testing;
using namespace testing;
using Helper::NetHelper;
using Net::Tcp::Common::TCPConnection;

namespace {

// Serves as key and as start counter alike, which works because its 16 bytes are also the block
// size that a counter must have.
const Bytes SessionKey = FromHex("101112131415161718191a1b1c1d1e1f");

/// The receiving half of a connection, without the socket.
struct Decoder {
    // Copies no more than the state has room for, then leaves it to SplitPack to find the complete
    // packets and to update position and room for the next round. An unfinished packet waits in
    // the buffer for later pieces.
    void Feed(ByteView bytes, std::size_t pieceSize = SIZE_MAX) {
        while (!bytes.empty()) {
            const std::size_t count =
                std::min({bytes.size(), pieceSize, static_cast<std::size_t>(state->room)});
            std::ranges::copy(bytes.first(count), state->buffer.begin() + state->position);
            bytes = bytes.subspan(count);
            TCPConnection::SplitPack(static_cast<int>(count), *state,
                                     [&](ByteView buffer, int offset, int size) {
                                         MemoryStream message;
                                         // The number of messages so far is the number of this
                                         // packet. It runs from 0 to 30 and starts again.
                                         CPack().Decode(buffer, message, offset, size, decryptor,
                                                        static_cast<int>(messages.size() % 31));
                                         messages.emplace_back(AsText(message.View()));
                                     });
        }
    }

    std::unique_ptr<ReceiveState> state = SocketAsyncEventArgsPool::Get();
    AesDecryptor decryptor{SessionKey, SessionKey};
    std::vector<std::string> messages;
};

using CodecTest = NetworkTest;

TEST_F(CodecTest, CounterModeMatchesThePublishedVectorHoweverItIsFed) {
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    Bytes text = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    CounterModeCryptoTransform transform(&Aes, key, FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"));
    // The pieces of 3, 20 and 9 bytes make up the 32 and cross the block border at 16 in the
    // middle of a piece, so unused keystream has to carry over. The count of -2 is handed back and
    // consumes nothing.
    for (const auto [offset, count] : {std::pair{0, 3}, {3, -2}, {3, 20}, {23, 9}})
        EXPECT_EQ(transform.TransformBlock(text, offset, count, text, offset), count);
    EXPECT_EQ(ToHex(text), "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff");

    const Bytes zeros(16);
    // The counter wraps from all ones to zero, so the second block is the encryption of a zero
    // counter. Its first bytes, 7d f7, turn up again below, where a fresh encryptor starts at
    // zero.
    CounterModeCryptoTransform wrapping(&Aes, key, Bytes(16, 0xFF));
    wrapping.TransformFinalBlock(zeros, 0, 16);
    EXPECT_EQ(ToHex(wrapping.TransformFinalBlock(zeros, 0, 16)), "7df76b0c1ab899b33e42f047b91b546f");

    MemoryStream output(ToBytes("12345 and the rest"));
    output.SetPosition(5);
    EXPECT_EQ(AesEncryptor(key, zeros).Encrypt(zeros, 4, 2, output), 2);
    // Encrypt writes at the stream's position and cuts off what lay behind it: 5 old bytes and 2
    // new ones remain.
    EXPECT_EQ(ToHex(output.View()), "31323334357df7");
    EXPECT_EQ(output.Position(), 7u);
}

TEST_F(CodecTest, RefusesBadKeysAndRanges) {
    const Bytes& key = SessionKey;
    const auto make = [](const BlockCipher* cipher, Bytes secret, Bytes counter) {
        return [=] { CounterModeCryptoTransform(cipher, secret, counter); };
    };
    // The arguments are checked in order, so with all three missing the first one is named.
    EXPECT_THAT(make(nullptr, {}, {}), ThrowsMessage<ArgumentNullError>(HasSubstr("symmetricAlgorithm")));
    EXPECT_THAT(make(&Aes, {}, {}), ThrowsMessage<ArgumentNullError>(HasSubstr("key")));
    EXPECT_THAT(make(&Aes, key, {}), ThrowsMessage<ArgumentNullError>(HasSubstr("counter")));
    EXPECT_THAT(
        make(&Aes, key, Bytes(15)),
        ThrowsMessage<ArgumentError>("Counter size must be same as block size (actual: 15, expected: 16)"));
    EXPECT_THAT(make(&Aes, Bytes(17), key), Throws<ArgumentError>());

    MemoryStream output;
    // The data has 16 bytes. 10 + 7 ends one past them, offset 17 lies outside even with a length
    // of 0, and 1 + INT_MAX overflows an int, so a check must not simply add the two.
    for (const auto [offset, length] : {std::pair{1, -1}, {-1, 2}, {10, 7}, {17, 0}, {1, INT_MAX}}) {
        EXPECT_THROW(AesDecryptor(key, key).Decrypt(key, output, offset, length), OutOfRangeError);
        EXPECT_THROW(ZLib::Zip(key, offset, length), OutOfRangeError);
        EXPECT_THROW(ZLib::UnZip(key, offset, length), OutOfRangeError);
    }
}

TEST_F(CodecTest, DecodesKnownPackets) {
    Decoder decoder;
    // The length 0a = 10 covers the flags, 4 bytes and a body of 5. The low five bits of the flag
    // bytes 40, 01, e2 and 83 hold the packet numbers 0 to 3, and the high three bits are the
    // flags proper.
    decoder.Feed(FromHex("0a0000004000000000868d53015e"
                         "0a000000010000000031202b2032"
                         "0f000000e21fd087655569d6df4a9aa7ddfbf7"
                         "0a00000083000000000000000000"));
    EXPECT_THAT(decoder.messages, ElementsAre("1 + 2", "1 + 2", "1 + 2", ""));
    // A length of -1 means up to the end, here from offset 2. 0xCBF43926 is the well-known CRC-32
    // check value for 123456789.
    EXPECT_EQ(Crc::Crc32(AsBytes("..123456789"), 2, -1), static_cast<std::int32_t>(0xCBF43926));
    // The output opens with the unpacked size in big-endian order: 0x3e8 = 1000.
    EXPECT_THAT(ToHex(ZLib::Zip(Bytes(1000), 0, -1)), StartsWith("000003e8"));
}

TEST_F(CodecTest, DecodesEveryFlagSetInBothByteOrdersHoweverTheStreamIsCut) {
    for (const bool isBigEndian : {false, true}) {
        NetHelper::NetBigEndian = isBigEndian;
        PeerCodec peer(SessionKey);
        Bytes stream;
        std::vector<std::string> messages;
        // With 9 bytes in front of the body, 4087 fills the first buffer of 4096 exactly and 4088
        // needs a larger one. Six sizes with eight flag sets make 48 packets, so the packet number
        // also wraps.
        for (const std::size_t size : {0, 1, 17, 4087, 4088, 70'000}) {
            for (int flags = 0; flags < 0x100; flags += 0x20)
                std::ranges::copy(peer.Encode(messages.emplace_back(Pattern(size, flags)), flags),
                                  std::back_inserter(stream));
        }
        for (const std::size_t pieceSize : {1, 7, 4096, 1 << 20}) {
            Decoder decoder;
            decoder.Feed(stream, pieceSize);
            // EXPECT_EQ would print messages of up to 70,000 bytes when it fails.
            EXPECT_TRUE(decoder.messages == messages) << pieceSize << " " << isBigEndian;
        }
    }
}

TEST_F(CodecTest, GrowsTheBufferOnlyForAPacketThatDoesNotFit) {
    // A packet of 4096 bytes still fits the first buffer. For one that does not, the buffer grows
    // to the next power of two above its size: 4097 gives 8192, but 8192 gives 16384.
    for (const auto [packetSize, bufferSize] : {std::pair{4096u, 4096u}, {4097, 8192}, {8192, 16384}}) {
        Decoder decoder;
        decoder.Feed(PeerCodec(SessionKey).Encode(Pattern(packetSize - 9), 0), 100);
        EXPECT_EQ(decoder.state->buffer.size(), bufferSize);
    }
}

TEST_F(CodecTest, EncryptsThreePacketsInTenAndSetsNoOtherFlag) {
    AesEncryptor encryptor(SessionKey, SessionKey);
    PeerCodec peer(SessionKey);
    int encrypted = 0;
    for (int i = 0; i < 10'000; ++i) {
        MemoryStream packet;
        CPack().Encode(AsBytes("..abc.."), packet, 2, 3, encryptor, i % 31, 0xE0);
        // 8 = 1 + 4 + 3, so the body is as long as the text although 0xE0 permits all three flags.
        ASSERT_EQ(ToHex(packet.View().first(4)), "08000000");
        ASSERT_EQ(peer.Decode(packet.View().subspan(4)), "abc");
        encrypted += (packet.View()[4] & 0x40) != 0;
    }
    // With a chance of 30 percent the standard deviation is sqrt(10,000 * 0.3 * 0.7), about 46
    // packets, so 300 leaves a wide margin.
    EXPECT_NEAR(encrypted, 3000, 300);
}

TEST_F(CodecTest, DecodesIntoPooledStreamsWithoutAllocating) {
    PeerCodec peer(SessionKey);
    const Bytes packet = peer.Encode(Pattern(16'384), 0x60);
    AesDecryptor decryptor(SessionKey, SessionKey);
    const auto decodeMany = [&] {
        for (int i = 0; i < 200; ++i)
            CPack().Decode(packet, *ScratchStream(), 4, static_cast<int>(packet.size()) - 4, decryptor, 0);
    };
    // A first round may allocate while pooled streams are created and grow. Only the second is
    // held to zero.
    decodeMany();
    EXPECT_EQ(CountAllocations(decodeMany), 0u);
}

TEST_F(CodecTest, TellsPublicFromPrivateKeysAndNeverQuotesThem) {
    const auto& [publicKey, privateKey] = m_Keys;
    const std::string partial = std::regex_replace(privateKey, std::regex("<DQ>.*</DQ>"), "");
    // An unknown element, a line break and the leading AAAA must change nothing: the key still
    // counts as public and still encrypts to 128 bytes below.
    const std::string padded =
        std::regex_replace(publicKey, std::regex("<Modulus>"), "<Note/><Modulus>\n AAAA ");
    // An element counts when it is there, whatever it holds.
    const auto replace = [](const std::string& key, const char* pattern, const char* by) {
        return std::regex_replace(key, std::regex(pattern), by);
    };
    // Each case gives the key, whether it counts as public and whether as private. A private key
    // that lacks an element, or a public one with a private element added, is neither.
    const std::tuple<std::string, bool, bool> cases[] = {
        {publicKey, true, false},
        {privateKey, false, true},
        {partial, false, false},
        {padded, true, false},
        {"<RSAKeyValue/>", false, false},
        {"<Other/>", false, false},
        {replace(publicKey, "</RSAKeyValue>", "<P/></RSAKeyValue>"), false, false},
        {replace(publicKey, "<Modulus>.*</Modulus>", "<Modulus></Modulus>"), true, false},
        {replace(privateKey, "<D>.*</D>", "<D/>"), false, true},
        {replace(privateKey, "<P>.*</P>", "<P> </P>"), false, true},
        {"<RSAKeyValue><Modulus/><Exponent/></RSAKeyValue>", true, false},
    };
    for (const auto& [text, isPublic, isPrivate] : cases) {
        EXPECT_EQ(Rsa::CheckIsPub(text), isPublic);
        EXPECT_EQ(Rsa::CheckIsKey(text), isPrivate);
    }
    EXPECT_THAT([] { Rsa::CheckIsKey("<RSAKeyValue><D>secret"); },
                ThrowsMessage<InvalidDataError>(Not(HasSubstr("secret"))));
    // This text is well-formed XML but bad base64, so it fails at a later stage than the one
    // above. Neither message may repeat key material.
    EXPECT_THAT([] { Rsa::CheckIsKey("<RSAKeyValue><D>secret!!</D></RSAKeyValue>"); },
                ThrowsMessage<ConversionError>(Not(HasSubstr("secret"))));

    Bytes ciphertext, plain;
    ASSERT_TRUE(Rsa::Encrypt(padded, SessionKey, ciphertext));
    EXPECT_EQ(ciphertext.size(), 128u);
    EXPECT_TRUE(Rsa::Decrypt(privateKey, ciphertext, plain));
    EXPECT_EQ(plain, SessionKey);
    // plain still holds the session key from the call before, so the failing call has to empty it.
    EXPECT_FALSE(Rsa::Decrypt(publicKey, ciphertext, plain));
    EXPECT_THAT(plain, IsEmpty());
    EXPECT_FALSE(Rsa::Encrypt("<Other/>", SessionKey, plain));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Cannot decrypt"), HasSubstr("Invalid XML RSA key.")));
}

// Python's integers and its own base64 undo the padding, so nothing of ours checks itself.
TEST_F(CodecTest, PadsWithOaepOverSha1) {
    Bytes ciphertext;
    ASSERT_TRUE(Rsa::Encrypt(m_Keys.publicKey, SessionKey, ciphertext));
    // The dash makes Python read its program from standard input, with the key and the ciphertext
    // as arguments. Quoting END keeps the shell from expanding anything in the program. A failed
    // assert prints nothing to standard output, so the comparison below fails too.
    const CommandResult result =
        RunCommand("/usr/bin/python3 - '" + m_Keys.privateKey + "' " + ToBase64(ciphertext) +
                   R"( <<'END'
import base64, hashlib, sys, xml.etree.ElementTree as xml
number = lambda text: int.from_bytes(base64.b64decode(text), "big")
key = {child.tag: number(child.text) for child in xml.fromstring(sys.argv[1])}
assert key["P"] * key["Q"] == key["Modulus"] and key["InverseQ"] * key["Q"] % key["P"] == 1
assert key["DP"] == key["D"] % (key["P"] - 1) and key["DQ"] == key["D"] % (key["Q"] - 1)
def unmask(data, seed):
    mask = b"".join(hashlib.sha1(seed + i.to_bytes(4, "big")).digest() for i in range(6))
    return bytes(a ^ b for a, b in zip(data, mask))
block = pow(number(sys.argv[2]), key["D"], key["Modulus"]).to_bytes(128, "big")
body = unmask(block[21:], unmask(block[1:21], block[21:]))
assert body[:20] == hashlib.sha1().digest()
print(body[20:].lstrip(b"\0").hex())
END
)");
    // The block of 128 bytes is one leading byte, 20 of masked seed and 107 of masked body, for
    // which six SHA-1 digests give 120 bytes of mask. Behind the hash of the empty label and the
    // zero padding, the byte 01 marks where the message starts.
    EXPECT_EQ(result.output, "01" + ToHex(SessionKey) + "\n");
}

} // namespace
