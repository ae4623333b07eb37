#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Base {

/// An exact decimal number of up to 28 places and 96 bits of digits, for sums in which 0.1 + 0.2 must be 0.3.
///
/// A result with more digits than fit is rounded, halves away from zero. One whose whole part does not fit
/// throws `OverflowError`. Trailing zeros are not kept.
class Decimal {
public:
    Decimal() = default;

    /// Digits with an optional sign and point; nothing for any other text.
    static std::optional<Decimal> TryParse(std::string_view text);

    std::string ToString() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const { return *this + -other; }
    Decimal operator*(const Decimal& other) const;
    /// Throws `DivideByZeroError`.
    Decimal operator/(const Decimal& other) const;
    bool operator==(const Decimal&) const = default;

private:
    struct Wide;

    Decimal(Wide digits, int scale, bool isNegative);

    /// The digits, followed by as many zeros as it takes to have `scale` places.
    Wide DigitsAt(int scale) const;

    std::array<std::uint32_t, 3> m_Digits{};
    std::uint8_t m_Scale = 0;
    bool m_IsNegative = false;
};

} // namespace Base
