#pragma once

#include "base/Bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace Base {

/// Case is mapped one character at a time by Unicode's rules, whatever the locale. No other character turns
/// into an ASCII letter, and bytes that are not UTF-8 are kept.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

/// Equal for any two texts that `EqualsIgnoreCase` accepts.
std::size_t HashIgnoreCase(std::string_view text);

/// With this, a table keyed by `std::string` is searched with a view:
///
///     std::unordered_map<std::string, int, TextHash, std::equal_to<>> ages;
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Empty pieces are kept, so there is always one more piece than there are separators.
std::vector<std::string> Split(std::string_view text, char separator);

template <class Range = std::initializer_list<std::string_view>>
std::string Join(const Range& pieces, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& piece : pieces) {
        joined.append(before).append(piece);
        before = separator;
    }
    return joined;
}

/// Drop Unicode white space. The result points into `text`.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

/// One pass from the left; replacements are not searched again. An empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Two lower-case digits a byte.
std::string ToHex(ByteView bytes);

/// Takes either case. Throws ConversionError for anything but whole pairs of digits.
Bytes FromHex(std::string_view text);

} // namespace Base
