#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace Base {

namespace Detail {

template <class T, class... Options>
std::optional<T> ParseWhole(std::string_view text, Options... options) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, options...);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

} // namespace Detail

/// The whole text as a decimal number with an optional sign, whatever the locale. Nothing for white space,
/// anything left over or a value that `T` cannot hold. Floats also take an exponent, "NaN" and "Infinity".
template <class T>
    requires std::integral<T> || std::floating_point<T>
std::optional<T> ParseNumber(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    if constexpr (std::floating_point<T>) {
        const std::string_view magnitude = text.substr(text.starts_with('-') ? 1 : 0);
        if (magnitude.find_first_of("0123456789.") != 0 && magnitude != "Infinity" && text != "NaN")
            return std::nullopt;
    }
    return Detail::ParseWhole<T>(text);
}

/// The whole text as hexadecimal digits of either case, with no sign and no prefix.
template <std::unsigned_integral T>
std::optional<T> ParseHex(std::string_view text) {
    return Detail::ParseWhole<T>(text, 16);
}

} // namespace Base
