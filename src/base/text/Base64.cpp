#include "base/text/Base64.h"

#include "base/Error.h"

#include <algorithm>

namespace Base {
namespace {

constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string ToBase64(ByteView bytes) {
    std::string text;
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? bytes[start + i] : 0);
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count ? Digits[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

Bytes FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const bool isWholeGroups = digits.size() % 4 == 0;
    for (int i = 0; i < 2 && digits.ends_with('='); ++i)
        digits.pop_back();
    if (!isWholeGroups || digits.find_first_not_of(Digits) != digits.npos)
        throw ConversionError("The text is not base64.");

    Bytes bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char digit : digits) {
        bits = bits << 6 | static_cast<std::uint32_t>(Digits.find(digit));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return bytes;
}

} // namespace Base
