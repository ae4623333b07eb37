/*
 * Reads and writes RSA keys as XML, and encrypts or decrypts with a key given as such text. One
 * table of elements drives it all: reading looks names up in it, writing walks it, and the key
 * checks count which of its entries were found. Each operation parses its key anew and keeps
 * nothing between calls.
 */
#include "qor/network/crypto/Rsa.h"

#include "base/Error.h"
#include "base/text/Base64.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"

#include <pugixml.hpp>

#include <array>

namespace Crypto {

using namespace Base;

namespace {

struct Element {
    std::string_view name;
    Bytes RsaNumbers::* number;
    /// The modulus's width over this number's. Strict readers insist on the full width; 0 leaves it free.
    std::size_t widthDivisor;
};

constexpr std::string_view RootName = "RSAKeyValue";
// The order matters: the first two entries are the public part, the rest the private one, and an
// entry's index is also its place in `KeyText::found`.
constexpr Element Elements[] = {
    {"Modulus", &RsaNumbers::modulus, 1},
    {"Exponent", &RsaNumbers::exponent, 0},
    {"P", &RsaNumbers::p, 2},
    {"Q", &RsaNumbers::q, 2},
    {"DP", &RsaNumbers::dp, 2},
    {"DQ", &RsaNumbers::dq, 2},
    {"InverseQ", &RsaNumbers::inverseQ, 2},
    {"D", &RsaNumbers::d, 1},
};
constexpr auto PublicElements = std::span(Elements).first<2>();
constexpr auto PrivateElements = std::span(Elements).subspan<2>();

/// A key's numbers, and which of its elements the text has, be they empty or not.
struct KeyText {
    RsaNumbers numbers;
    std::array<bool, std::size(Elements)> found{};

    // Finds each index by pointer distance, so `elements` must be a view into `Elements` itself,
    // not a copy.
    std::size_t CountFound(std::span<const Element> elements) const {
        return static_cast<std::size_t>(std::ranges::count_if(elements, [&](const Element& each) {
            return found[static_cast<std::size_t>(&each - Elements)];
        }));
    }
};

/// Nothing when the root is of another name.
std::optional<KeyText> ReadKey(std::string_view text) {
    pugi::xml_document document; // It never follows an external entity.
    if (const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size()); !result)
        throw InvalidDataError(Format("The RSA key is not well-formed XML: {0}", result.description()));
    const pugi::xml_node root = document.document_element();
    // Another root name is not an error here: the key checks answer false for it, while
    // `fromXmlString` throws.
    if (root.name() != RootName)
        return std::nullopt;

    KeyText key;
    for (const pugi::xml_node child : root.children()) {
        // Unknown elements are skipped, and their order in the text is free. When one occurs
        // twice, the last wins.
        const auto element = std::ranges::find(Elements, std::string_view(child.name()), &Element::name);
        if (element == std::end(Elements))
            continue;
        key.numbers.*element->number = FromBase64(child.text().get());
        key.found[static_cast<std::size_t>(element - std::begin(Elements))] = true;
    }
    return key;
}

std::string WriteKey(const RsaNumbers& numbers, std::span<const Element> elements) {
    std::string children;
    for (const auto& [name, number, divisor] : elements) {
        // A copy, so that the padding does not touch the caller's numbers.
        Bytes value = numbers.*number;
        // Restores leading zeros that a number may lack. With a 128-byte modulus, a `D` of 127
        // bytes gets one zero in front, and a `P` is filled up to 64 bytes. The exponent's divisor
        // of 0 gives width 0, hence no padding.
        if (const std::size_t width = divisor ? numbers.modulus.size() / divisor : 0; value.size() < width)
            value.insert(value.begin(), width - value.size(), 0);
        children += Format("<{0}>{1}</{0}>", name, ToBase64(value));
    }
    return Format("<{0}>{1}</{0}>", RootName, children);
}

// Parses the key and runs the operation under one guard, so a bad key and a failed operation both
// end as false.
bool TryWithKey(std::string_view key, Bytes (RsaKey::*operation)(ByteView) const, ByteView data,
                Bytes& result) {
    Bytes output;
    const bool succeeded = Engine::RunGuarded([&] {
        RsaKey rsa;
        RsaExtention::fromXmlString(rsa, key);
        output = (rsa.*operation)(data);
    });
    // Assigned on failure too, which clears whatever the caller had in `result`. As the operation
    // is over by now, `data` may be a view of the old `result`.
    result = std::move(output);
    return succeeded;
}

} // namespace

bool Rsa::Encrypt(std::string_view publicKey, ByteView data, Bytes& result) {
    return TryWithKey(publicKey, &RsaKey::Encrypt, data, result);
}

bool Rsa::Decrypt(std::string_view privateKey, ByteView data, Bytes& result) {
    return TryWithKey(privateKey, &RsaKey::Decrypt, data, result);
}

// A private key's text holds the public elements as well, so finding those is not enough: the
// private ones must be absent.
bool Rsa::CheckIsPub(std::string_view key) {
    const std::optional<KeyText> text = ReadKey(key);
    return text && text->CountFound(PublicElements) == PublicElements.size() &&
           text->CountFound(PrivateElements) == 0;
}

bool Rsa::CheckIsKey(std::string_view key) {
    const std::optional<KeyText> text = ReadKey(key);
    return text && text->CountFound(Elements) == std::size(Elements);
}

RsaKeyPair Rsa::GenerateKeyPair(int bits) {
    const RsaNumbers numbers = RsaKey::Generate(bits);
    // The second text holds all eight elements and so serves for both operations; the first holds
    // just the modulus and the exponent.
    return {WriteKey(numbers, PublicElements), WriteKey(numbers, Elements)};
}

void RsaExtention::fromXmlString(RsaKey& rsa, std::string_view xmlString) {
    const std::optional<KeyText> text = ReadKey(xmlString);
    if (!text)
        throw InvalidDataError("Invalid XML RSA key.");
    // Elements that the text lacks arrive here as empty numbers; only the root name has been
    // checked.
    rsa.Import(text->numbers);
}

} // namespace Crypto
