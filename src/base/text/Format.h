#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Base {

namespace Detail {

std::string IntegerText(std::int64_t value, std::size_t size, std::string_view format);
std::string IntegerText(std::uint64_t value, std::size_t size, std::string_view format);
std::string FloatText(float value, std::string_view format);
std::string FloatText(double value, std::string_view format);
std::string CharacterText(char32_t value);

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <class T>
concept PlainText = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_null_pointer_v<T> ||
                    std::convertible_to<const T&, std::string_view> || HasToString<T>;

} // namespace Detail

/// What `ToText` takes: a number, enum, text, anything with `ToString()`, or a pointer to or optional of one.
template <class T>
concept Printable = Detail::PlainText<T> || requires(const T& value) {
    static_cast<bool>(value);
    requires Detail::PlainText<std::remove_cvref_t<decltype(*value)>>;
};

/// A value as text, whatever the locale: "True" and "False"; the shortest digits that read back as the same
/// float, or "NaN", "Infinity" and "-Infinity"; 8-bit integers and enums as numbers; null as empty text.
///
/// Numbers take the formats "F2" (decimals), "D3" (least digits) and "X8" or "x8" (hexadecimal), and throw
/// ConversionError for others. A type with `ToString(format)` is handed the format; the rest ignore it.
template <Printable T>
std::string ToText(const T& value, std::string_view format = {}) {
    if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::same_as<T, char16_t> || std::same_as<T, char32_t>) {
        return Detail::CharacterText(value);
    } else if constexpr (std::integral<T>) {
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        return Detail::IntegerText(static_cast<Wide>(value), sizeof(T), format);
    } else if constexpr (std::floating_point<T>) {
        return Detail::FloatText(value, format);
    } else if constexpr (std::is_enum_v<T>) {
        return ToText(+static_cast<std::underlying_type_t<T>>(value), format);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (Detail::HasToString<T>) {
        if constexpr (requires { value.ToString(format); }) {
            if (!format.empty())
                return std::string(value.ToString(format));
        }
        return std::string(value.ToString());
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value)
                return {};
        }
        return std::string(std::string_view(value));
    } else {
        return value ? ToText(*value, format) : std::string();
    }
}

/// Refers to a printable value of any type, which must outlive it.
class FormatArgument {
public:
    template <Printable T>
    FormatArgument(const T& value)
        : m_Value(std::addressof(value)), m_Print([](const void* erased, std::string_view format) {
              return ToText(*static_cast<const T*>(erased), format);
          }) {}

    std::string Text(std::string_view format = {}) const { return m_Print(m_Value, format); }

private:
    const void* m_Value;
    std::string (*m_Print)(const void*, std::string_view);
};

/// `Format` for arguments that are gathered at run time.
std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills the places "{index[,width][:format]}" of a pattern. A positive width pads on the left, a negative
/// one on the right; "{{" and "}}" are braces. Throws ConversionError for a bad pattern or a missing
/// argument.
///
///     Format("{0,-10} {1:F1} {2:HH:mm}", name, 0.25, DateTime::Now())
template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    return FormatList(pattern, std::array<FormatArgument, sizeof...(Args)>{FormatArgument(arguments)...});
}

} // namespace Base
