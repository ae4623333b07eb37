#include "base/text/Text.h"

#include "base/Error.h"
#include "base/text/Parse.h"
#include "base/text/Unicode.h"

namespace Base {
namespace {

// Stray bytes get numbers above every character, so that two different ones never compare equal.
constexpr char32_t FirstStrayByte = 0x110000;

enum class Case { Lower, Upper };

template <Case Wanted>
char32_t NextInCase(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        constexpr unsigned First = Wanted == Case::Upper ? 'a' : 'A';
        return lead - First < 26 ? lead ^ 0x20 : lead;
    }
    if (const auto character = TryDecodeUtf8(text, position))
        return Wanted == Case::Upper ? ToUpper(*character) : ToLower(*character);
    ++position;
    return FirstStrayByte + lead;
}

template <Case Wanted>
std::string InCase(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = NextInCase<Wanted>(text, position);
        if (character < 0x80 || character >= FirstStrayByte)
            result += static_cast<char>(character & 0xFF);
        else
            AppendUtf8(result, character);
    }
    return result;
}

/// How many bytes at the start of `text` match `prefix`. The two cases of a letter can differ in length.
std::optional<std::size_t> MatchIgnoreCase(std::string_view text, std::string_view prefix) {
    std::size_t inText = 0;
    for (std::size_t inPrefix = 0; inPrefix < prefix.size();) {
        if (inText == text.size() ||
            NextInCase<Case::Upper>(text, inText) != NextInCase<Case::Upper>(prefix, inPrefix))
            return std::nullopt;
    }
    return inText;
}

/// Where the last character of a text that is not empty starts.
std::size_t LastCharacter(std::string_view text) {
    for (std::size_t length = 2; length <= std::min<std::size_t>(4, text.size()); ++length) {
        std::size_t position = text.size() - length;
        if (TryDecodeUtf8(text, position) && position == text.size())
            return text.size() - length;
    }
    return text.size() - 1;
}

} // namespace

std::string ToLower(std::string_view text) {
    return InCase<Case::Lower>(text);
}

std::string ToUpper(std::string_view text) {
    return InCase<Case::Upper>(text);
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    return left == right || MatchIgnoreCase(left, right) == left.size();
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return MatchIgnoreCase(text, prefix).has_value();
}

std::size_t HashIgnoreCase(std::string_view text) {
    // Most such keys are short ASCII names, which are put in upper case on the stack and hashed a word at a
    // time. No other character maps to or from ASCII, so an ASCII key can only equal one of its own length,
    // and any other key is hashed one character at a time, as its upper case.
    char upper[128];
    if (text.size() <= sizeof upper) {
        unsigned char seen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            seen |= byte;
            upper[i] = static_cast<char>(byte - 'a' < 26u ? byte ^ 0x20 : byte);
        }
        if (seen < 0x80)
            return TextHash{}(std::string_view(upper, text.size()));
    }
    std::uint64_t hash = 0xCBF29CE484222325; // FNV-1a
    for (std::size_t position = 0; position < text.size();)
        hash = (hash ^ NextInCase<Case::Upper>(text, position)) * 0x100000001B3;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
        pieces.emplace_back(text.substr(0, end));
    pieces.emplace_back(text);
    return pieces;
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string_view TrimStart(std::string_view text) {
    for (std::size_t next = 0; !text.empty() && IsWhiteSpace(DecodeUtf8(text, next)); next = 0)
        text.remove_prefix(next);
    return text;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty()) {
        const std::size_t last = LastCharacter(text);
        if (std::size_t position = last; !IsWhiteSpace(DecodeUtf8(text, position)))
            break;
        text = text.substr(0, last);
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;
         text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    result.append(text);
    return result;
}

std::string ToHex(ByteView bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes)
        text += {Digits[byte >> 4], Digits[byte & 15]};
    return text;
}

Bytes FromHex(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (; !text.empty(); text.remove_prefix(2)) {
        const auto byte = ParseHex<std::uint8_t>(text.substr(0, 2));
        if (!byte || text.size() < 2)
            throw ConversionError("The text is not pairs of hexadecimal digits.");
        bytes.push_back(*byte);
    }
    return bytes;
}

} // namespace Base
