/*
 * Generates, imports and uses RSA keys, which travel as separate big-endian numbers. One table,
 * `Numbers`, ties each OpenSSL parameter name to its field, and both directions walk it:
 * `Generate` copies numbers out of a new key, and `Import` builds a key from them by way of
 * `ToParameters`. Encryption and decryption share `RunPadded`, so their padding settings cannot
 * drift apart.
 */
#include "base/crypto/RsaKey.h"

#include "base/Error.h"
#include "base/crypto/Check.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace Base {
namespace {

using Detail::CheckCrypto;

// The function that frees the object is part of the type; it is not called for a null pointer, so
// a failed OpenSSL call can be wrapped first and checked later.
template <auto Free, class T>
auto Own(T* pointer) {
    return std::unique_ptr<T, decltype(Free)>(pointer, Free);
}

constexpr std::pair<const char*, Bytes RsaNumbers::*> Numbers[] = {
    {OSSL_PKEY_PARAM_RSA_N, &RsaNumbers::modulus},
    {OSSL_PKEY_PARAM_RSA_E, &RsaNumbers::exponent},
    {OSSL_PKEY_PARAM_RSA_FACTOR1, &RsaNumbers::p},
    {OSSL_PKEY_PARAM_RSA_FACTOR2, &RsaNumbers::q},
    {OSSL_PKEY_PARAM_RSA_EXPONENT1, &RsaNumbers::dp},
    {OSSL_PKEY_PARAM_RSA_EXPONENT2, &RsaNumbers::dq},
    {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &RsaNumbers::inverseQ},
    {OSSL_PKEY_PARAM_RSA_D, &RsaNumbers::d},
};

// Empty numbers are left out, so a public key yields just the modulus and the exponent.
auto ToParameters(const RsaNumbers& numbers) {
    const auto builder = Own<OSSL_PARAM_BLD_free>(OSSL_PARAM_BLD_new());
    std::vector<std::shared_ptr<BIGNUM>> values; // The builder only points to them.
    for (const auto& [name, member] : Numbers) {
        const Bytes& bytes = numbers.*member;
        if (bytes.empty())
            continue;
        BIGNUM* value = BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr);
        // Owned before the check, so a throw still frees it, and wiped on release because it may
        // be a secret part of the key.
        values.emplace_back(value, BN_clear_free);
        CheckCrypto(builder && value && OSSL_PARAM_BLD_push_BN(builder.get(), name, value) == 1,
                    "read a key");
    }
    // This copies the numbers into the result, so `values` has to live until here but no longer.
    return Own<OSSL_PARAM_free>(builder ? OSSL_PARAM_BLD_to_param(builder.get()) : nullptr);
}

Bytes RunPadded(EVP_PKEY* key, decltype(&EVP_PKEY_encrypt_init) begin, decltype(&EVP_PKEY_encrypt) run,
                ByteView input, std::string_view action) {
    if (!key)
        throw InvalidOperationError("No RSA key has been imported.");
    const auto context = Own<EVP_PKEY_CTX_free>(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    // The modulus length is the upper bound for either direction: 256 bytes for a 2048-bit key. A
    // ciphertext fills it, while a decrypted message is shorter and is cut to `size` below.
    Bytes output(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
    std::size_t size = output.size();
    // The order matters: `begin` selects the operation that the padding settings apply to, and
    // `run` must see them all. OAEP with SHA-1 takes up 42 bytes, so a 256-byte modulus leaves 214
    // for the message.
    CheckCrypto(context && size > 0 && begin(context.get()) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) == 1 &&
                    EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha1()) == 1 &&
                    EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha1()) == 1 &&
                    run(context.get(), output.data(), &size, input.data(), input.size()) == 1,
                action);
    output.resize(size);
    return output;
}

} // namespace

RsaNumbers RsaKey::Generate(int bits) {
    const auto key =
        Own<EVP_PKEY_free>(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(bits)));
    CheckCrypto(key != nullptr, "generate a key");
    RsaNumbers numbers;
    for (const auto& [name, member] : Numbers) {
        // Starting from null makes OpenSSL allocate the number, which is then ours to free.
        BIGNUM* found = nullptr;
        CheckCrypto(EVP_PKEY_get_bn_param(key.get(), name, &found) == 1, "write a key");
        const auto value = Own<BN_clear_free>(found);
        (numbers.*member).resize(static_cast<std::size_t>(BN_num_bytes(value.get())));
        // Written big-endian without leading zeros, so an exponent of 65537 becomes the three
        // bytes 01 00 01.
        BN_bn2bin(value.get(), (numbers.*member).data());
    }
    return numbers;
}

void RsaKey::Import(const RsaNumbers& numbers) {
    const auto parameters = ToParameters(numbers);
    const auto context = Own<EVP_PKEY_CTX_free>(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    // The private exponent alone decides whether the numbers are imported as a key pair or as a
    // public key.
    const int parts = numbers.d.empty() ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEYPAIR;
    EVP_PKEY* key = nullptr;
    CheckCrypto(parameters && context && EVP_PKEY_fromdata_init(context.get()) == 1 &&
                    EVP_PKEY_fromdata(context.get(), &key, parts, parameters.get()) == 1,
                "read a key");
    // Reached only on success, so a failed import leaves the earlier key in place. Copies of this
    // object made before keep the key they share.
    m_Key.reset(key, EVP_PKEY_free);
}

Bytes RsaKey::Encrypt(ByteView message) const {
    return RunPadded(m_Key.get(), EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, message, "encrypt");
}

Bytes RsaKey::Decrypt(ByteView ciphertext) const {
    return RunPadded(m_Key.get(), EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, ciphertext, "decrypt");
}

} // namespace Base
