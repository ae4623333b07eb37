#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Names one version of a bundle. The default value is all zero.
struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    /// Takes exactly 32 hexadecimal digits, in either case.
    static std::optional<Hash128> TryParse(std::string_view text);

    /// The all-zero value for any other text.
    static Hash128 Parse(std::string_view text) { return TryParse(text).value_or(Hash128()); }

    /// 32 lower-case digits, and so always safe in a path.
    std::string ToString() const;

    bool operator==(const Hash128&) const = default;
};

} // namespace Engine
