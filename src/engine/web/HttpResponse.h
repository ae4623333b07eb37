#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace HttpStatus {
inline constexpr int Ok = 200;
inline constexpr int PartialContent = 206;
inline constexpr int RangeNotSatisfiable = 416;
} // namespace HttpStatus

/// What "Content-Range" says. A part that is missing, starred or malformed is empty.
struct ContentRange {
    std::optional<std::uint64_t> first;
    std::optional<std::uint64_t> total;
};

/// The status and headers of the answer that a transfer ends on, after any redirects.
struct HttpResponse {
    int status = 0; ///< 0 until all the headers have arrived.
    std::vector<std::pair<std::string, std::string>> headers;

    /// The first header of this name, in any case.
    std::optional<std::string> Header(std::string_view name) const;

    std::optional<std::uint64_t> ContentLength() const;
    ContentRange Range() const;
};

/// Decimal digits and nothing else, within 64 bits.
std::optional<std::uint64_t> ParseByteCount(std::string_view text);

} // namespace Engine
