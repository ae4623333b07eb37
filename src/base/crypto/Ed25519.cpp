/*
 * Makes Ed25519 keys, signs and verifies, with keys passed in and out as PEM text. Signing,
 * verifying and deriving the public key each parse their key through `ReadKey`, and the first two
 * then hand it to `Begin` for a context. Nothing is kept between calls, so each one pays for
 * parsing its key again.
 */
#include "base/crypto/Ed25519.h"

#include "base/Error.h"
#include "base/crypto/Check.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace Base::Ed25519 {
namespace {

using Detail::CheckCrypto;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Stream = std::unique_ptr<BIO, decltype(&BIO_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Without this, an encrypted key would make OpenSSL prompt on the terminal.
int RefusePassword(char*, int, int, void*) {
    // A negative length makes the read fail, so an encrypted key ends in the InvalidDataError of
    // `ReadKey`.
    return -1;
}

// `read` decides which half of the key the text must hold.
Key ReadKey(std::string_view text, decltype(&PEM_read_bio_PUBKEY) read) {
    const Stream stream(BIO_new_mem_buf(text.data(), static_cast<int>(text.size() & INT_MAX)), BIO_free);
    Key key(stream ? read(stream.get(), nullptr, RefusePassword, nullptr) : nullptr, EVP_PKEY_free);
    // The exception below carries its own text, and an entry left in OpenSSL's queue could pass
    // for the reason of a later failure.
    ERR_clear_error();
    // The PEM readers accept keys of other algorithms too, such as RSA.
    if (!key || !EVP_PKEY_is_a(key.get(), "ED25519"))
        throw InvalidDataError("The text is not the Ed25519 key that is needed, in PEM form.");
    return key;
}

template <class Write>
std::string WrittenText(Write write) {
    const Stream stream(BIO_new(BIO_s_mem()), BIO_free);
    CheckCrypto(stream && write(stream.get()) == 1, "write a key");
    char* text = nullptr;
    const long size = BIO_get_mem_data(stream.get(), &text);
    // `text` points into the stream's memory, so it is copied before the stream is freed.
    return {text, static_cast<std::size_t>(size)};
}

// No digest is named because Ed25519 does its own hashing. The context holds its own reference to
// the key, so callers may pass a temporary.
Context Begin(const Key& key, decltype(&EVP_DigestSignInit) begin) {
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    CheckCrypto(context && begin(context.get(), nullptr, nullptr, nullptr, key.get()) == 1, "use a key");
    return context;
}

} // namespace

KeyPair GenerateKeys() {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    CheckCrypto(key != nullptr, "generate a key");
    const auto writePrivate = [&](BIO* stream) {
        // The null cipher writes the key unencrypted, which `PublicKeyOf` needs to read it back.
        return PEM_write_bio_PrivateKey(stream, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    };
    const std::string privateKey = WrittenText(writePrivate);
    return {privateKey, PublicKeyOf(privateKey)};
}

std::string PublicKeyOf(std::string_view privateKey) {
    const Key key = ReadKey(privateKey, PEM_read_bio_PrivateKey);
    return WrittenText([&](BIO* stream) { return PEM_write_bio_PUBKEY(stream, key.get()); });
}

Bytes Sign(std::string_view privateKey, ByteView message) {
    const Context context = Begin(ReadKey(privateKey, PEM_read_bio_PrivateKey), EVP_DigestSignInit);
    Bytes signature(SignatureSize);
    // Holds the room available going in and the length written coming out.
    std::size_t size = signature.size();
    CheckCrypto(EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) == 1,
                "sign");
    return signature;
}

bool Verify(std::string_view publicKey, ByteView message, ByteView signature) {
    const Context context = Begin(ReadKey(publicKey, PEM_read_bio_PUBKEY), EVP_DigestVerifyInit);
    const int result =
        EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size());
    ERR_clear_error();
    // A mismatch gives 0 and other failures may give a negative number, so only 1 counts as valid.
    return result == 1;
}

} // namespace Base::Ed25519
