/*
 * Times CPack::Decode on an encrypted packet with a 16 KiB payload against OpenSSL decrypting the
 * same payload alone. Both sides start from the same packet and key, and check only the length of
 * the result, because the payload is arbitrary bytes with no expected plaintext.
 */
#include "qor/network/common/CPack.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/helper/NetHelper.h"
#include "support/Comparison.h"

#include <openssl/evp.h>

using namespace Base;
using namespace Net::Common;

namespace {

constexpr int PayloadSize = 16 << 10;
constexpr int HeadSize = Helper::NetHelper::MinPackLength;

const Bytes Key(16, 7);

/// From the flags on. Any bytes will do as ciphertext.
Bytes EncryptedPacket() {
    Bytes packet(HeadSize + PayloadSize);
    packet[0] = Helper::NetHelper::CCC_Crypto;
    return packet;
}

void DecodePackets(benchmark::State& state) {
    const Bytes packet = EncryptedPacket();
    Crypto::AesDecryptor decryptor(Key, Key);
    CPack pack;
    for (auto _ : state) {
        const ScratchStream message;
        pack.Decode(packet, *message, 0, HeadSize + PayloadSize, decryptor, 0);
        if (message->Length() != PayloadSize)
            return state.SkipWithError("The message has the wrong length.");
    }
}

void DecryptWithOpenSsl(benchmark::State& state) {
    const Bytes packet = EncryptedPacket();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Set up once: in counter mode the context carries its counter from one update to the next, so
    // the iterations decrypt one long stream. The mode adds no padding, so each update writes as
    // many bytes as it reads. The 16 bytes of Key serve as both key and IV.
    EVP_DecryptInit_ex(context.get(), EVP_aes_128_ctr(), nullptr, Key.data(), Key.data());
    Bytes message(PayloadSize);
    for (auto _ : state) {
        int written = 0;
        EVP_DecryptUpdate(context.get(), message.data(), &written, packet.data() + HeadSize, PayloadSize);
        if (written != PayloadSize)
            return state.SkipWithError("The message has the wrong length.");
    }
}

const Bench::Comparison decode("packet-decode", 2.0, &DecodePackets, &DecryptWithOpenSsl);

} // namespace
