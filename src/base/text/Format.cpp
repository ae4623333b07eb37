#include "base/text/Format.h"

#include "base/Error.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"
#include "base/text/Unicode.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace Base {
namespace {

[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw ConversionError(fmt::format("\"{}\" is not a format for this number.", format));
}

[[noreturn]] void ThrowBadPattern(std::string_view pattern) {
    throw ConversionError(fmt::format("The pattern \"{}\" is malformed or lacks an argument.", pattern));
}

int Precision(std::string_view format, int fallback) {
    if (format.size() == 1)
        return fallback;
    const auto precision = ParseNumber<std::uint8_t>(format.substr(1));
    if (!precision)
        ThrowBadFormat(format);
    return *precision;
}

template <class Integer>
std::string FormatInteger(Integer value, std::size_t size, std::string_view format) {
    if (format.empty())
        return fmt::to_string(value);
    const std::uint64_t bits = static_cast<std::uint64_t>(value) & (~std::uint64_t{0} >> (64 - 8 * size));
    switch (format[0]) {
    case 'D':
    case 'd': return fmt::format("{:0{}}", value, Precision(format, 1) + (value < Integer{0} ? 1 : 0));
    case 'X': return fmt::format("{:0{}X}", bits, Precision(format, 1));
    case 'x': return fmt::format("{:0{}x}", bits, Precision(format, 1));
    default: return Detail::FloatText(static_cast<double>(value), format);
    }
}

template <class Float>
std::string FormatFloat(Float value, std::string_view format) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (format.empty())
        return ToUpper(fmt::format("{}", value));
    if (format[0] != 'F' && format[0] != 'f')
        ThrowBadFormat(format);
    return fmt::format("{:.{}f}", value, Precision(format, 2));
}

/// Cuts `text` at the first `separator` and returns what followed it.
std::optional<std::string_view> CutAt(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == text.npos)
        return std::nullopt;
    return std::exchange(text, text.substr(0, at)).substr(at + 1);
}

/// `place` is what stands between the braces.
bool AppendPlace(std::string& result, std::string_view place, std::span<const FormatArgument> arguments) {
    const std::string_view format = CutAt(place, ':').value_or("");
    const auto width = ParseNumber<std::int16_t>(Trim(CutAt(place, ',').value_or("0")));
    const auto index = Detail::ParseWhole<std::size_t>(TrimEnd(place));
    if (!width || !index || *index >= arguments.size())
        return false;

    const std::string text = arguments[*index].Text(format);
    const auto wanted = static_cast<std::size_t>(std::abs(*width));
    const std::size_t padding = wanted == 0 ? 0 : wanted - std::min(wanted, Utf16Length(text));
    result.append(*width > 0 ? padding : 0, ' ').append(text).append(*width < 0 ? padding : 0, ' ');
    return true;
}

} // namespace

std::string Detail::IntegerText(std::int64_t value, std::size_t size, std::string_view format) {
    return FormatInteger(value, size, format);
}

std::string Detail::IntegerText(std::uint64_t value, std::size_t size, std::string_view format) {
    return FormatInteger(value, size, format);
}

std::string Detail::FloatText(float value, std::string_view format) {
    return FormatFloat(value, format);
}

std::string Detail::FloatText(double value, std::string_view format) {
    return FormatFloat(value, format);
}

std::string Detail::CharacterText(char32_t value) {
    return EncodeUtf8(value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char next = pattern[at];
        if (next != '{' && next != '}') {
            result += next;
        } else if (at + 1 < pattern.size() && pattern[at + 1] == next) {
            result += pattern[++at];
        } else {
            const std::size_t close = pattern.find('}', at);
            if (next == '}' || close == pattern.npos ||
                !AppendPlace(result, pattern.substr(at + 1, close - at - 1), arguments))
                ThrowBadPattern(pattern);
            at = close;
        }
    }
    return result;
}

} // namespace Base
