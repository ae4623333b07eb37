/*
 * Does decimal arithmetic on a whole number of up to 96 bits, a count of places and a sign. The
 * operators widen their operands to 320-bit integers through DigitsAt, compute on those, and pass
 * the result to the private constructor, which alone rounds and brings it to its shortest form.
 * Equal values thus have equal fields, which the defaulted comparison relies on.
 */
#include "base/Decimal.h"

#include "base/Error.h"

#include <algorithm>

namespace Base {
namespace {

constexpr int MaxScale = 28;

[[noreturn]] void ThrowOverflow() {
    throw OverflowError("The number is too large or too small for System.Decimal.");
}

} // namespace

/// An unsigned integer with room for any intermediate result; 32-bit targets have no built-in one.
struct Decimal::Wide {
    static constexpr std::size_t Size = 10;
    std::array<std::uint32_t, Size> words{}; // The least significant first.

    bool FitsIn(std::size_t count) const {
        return std::all_of(words.begin() + count, words.end(), [](std::uint32_t word) { return word == 0; });
    }
    bool IsZero() const { return FitsIn(0); }
    bool operator<(const Wide& other) const {
        return std::lexicographical_compare(words.rbegin(), words.rend(), other.words.rbegin(),
                                            other.words.rend());
    }

    // The carry cannot overflow, as (2^32 - 1)^2 plus a carry below 2^32 is less than 2^64. What
    // leaves the top word is lost, so callers must keep values small enough.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& word : words) {
            carry += std::uint64_t{word} * factor;
            word = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }

    /// Divides by ten and gives the remainder.
    std::uint32_t DropDigit() {
        std::uint64_t rest = 0;
        for (std::size_t i = Size; i-- > 0;) {
            rest = rest << 32 | words[i];
            words[i] = static_cast<std::uint32_t>(rest / 10);
            rest %= 10;
        }
        return static_cast<std::uint32_t>(rest);
    }

    /// Adds `other` times `sign`, which is 1 or -1. The result must not be negative.
    Wide Plus(const Wide& other, int sign) const {
        Wide sum;
        std::int64_t carry = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            carry += words[i] + std::int64_t{other.words[i]} * sign;
            sum.words[i] = static_cast<std::uint32_t>(carry);
            // The shift keeps the sign, so a borrow travels on as -1: 2^32 - 1 gives a low word of
            // 0xFFFFFFFF and a next word of 1 - 1 = 0.
            carry >>= 32;
        }
        return sum;
    }

    Wide Times(const Wide& other) const {
        Wide product;
        for (std::size_t i = Size; i-- > 0;) {
            // Takes the other factor from its top word down, moving the product up a word (times
            // 2^32) before each addition. The shift leaves the old lowest word in place, so it is
            // cleared.
            std::shift_right(product.words.begin(), product.words.end(), 1);
            product.words[0] = 0;
            Wide part = *this;
            part.MultiplyAdd(other.words[i], 0);
            product = product.Plus(part, 1);
        }
        return product;
    }

    // Binary long division, top bit first. The rest is below the divisor before each step, so one
    // subtraction is enough. The divisor must not be zero.
    Wide Over(const Wide& divisor) const {
        Wide quotient;
        Wide rest;
        for (std::size_t bit = Size * 32; bit-- > 0;) {
            rest.MultiplyAdd(2, words[bit / 32] >> bit % 32 & 1);
            const bool fits = !(rest < divisor);
            if (fits)
                rest = rest.Plus(divisor, -1);
            quotient.MultiplyAdd(2, fits ? 1 : 0);
        }
        return quotient;
    }
};

Decimal::Decimal(Wide digits, int scale, bool isNegative) {
    Wide rounded = digits;
    for (; scale > MaxScale || !rounded.FitsIn(m_Digits.size()); --scale) {
        if (scale == 0)
            ThrowOverflow();
        // Digits leave the unrounded value and rounding starts afresh, since rounding twice goes
        // wrong: 449 becomes 44, then 4, whereas 45 would have become 5.
        const bool roundsUp = digits.DropDigit() >= 5;
        rounded = digits;
        rounded.MultiplyAdd(1, roundsUp ? 1 : 0);
    }
    // 1.50 and 1.5 must be stored alike, and zero must end at scale 0.
    for (Wide shorter = rounded; scale > 0 && shorter.DropDigit() == 0; --scale)
        rounded = shorter;

    std::copy_n(rounded.words.begin(), m_Digits.size(), m_Digits.begin());
    m_Scale = static_cast<std::uint8_t>(scale);
    // Zero has no sign, or -0 would differ from 0.
    m_IsNegative = isNegative && !rounded.IsZero();
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    const bool isNegative = text.starts_with('-');
    text.remove_prefix(isNegative || text.starts_with('+') ? 1 : 0);
    const std::string_view whole = text.substr(0, text.find('.'));
    const std::string_view fraction = text.substr(std::min(whole.size() + 1, text.size()));
    const std::string all = std::string(whole).append(fraction);
    if (all.empty() || all.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;

    // One place beyond the last that is kept decides the rounding.
    const std::size_t scale = std::min<std::size_t>(fraction.size(), MaxScale + 1);
    Wide digits;
    for (const char digit : all.substr(0, whole.size() + scale)) {
        digits.MultiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
        // While the tenth word is empty, the next multiplication by ten cannot overflow.
        if (!digits.FitsIn(Wide::Size - 1))
            ThrowOverflow();
    }
    return Decimal(digits, static_cast<int>(scale), isNegative);
}

std::string Decimal::ToString() const {
    std::string reversed;
    Wide digits = DigitsAt(m_Scale);
    // Runs at least to the ones place, so 5 at scale 2 yields 5, 0, the point and 0, which
    // reversed is 0.05.
    for (int place = -m_Scale; place <= 0 || !digits.IsZero(); ++place) {
        reversed += static_cast<char>('0' + digits.DropDigit());
        if (place == -1)
            reversed += '.';
    }
    if (m_IsNegative)
        reversed += '-';
    return {reversed.rbegin(), reversed.rend()};
}

Decimal Decimal::operator-() const {
    return {DigitsAt(m_Scale), m_Scale, !m_IsNegative};
}

Decimal Decimal::operator+(const Decimal& other) const {
    const int scale = std::max(m_Scale, other.m_Scale);
    const Wide mine = DigitsAt(scale);
    const Wide theirs = other.DigitsAt(scale);
    const int sign = m_IsNegative == other.m_IsNegative ? 1 : -1;
    // With unlike signs the smaller is taken from the larger, whose sign wins: 1.5 + -2 is 20 - 15
    // = 5 at scale 1, negative, so -0.5.
    if (mine < theirs)
        return {theirs.Plus(mine, sign), scale, other.m_IsNegative};
    return {mine.Plus(theirs, sign), scale, m_IsNegative};
}

Decimal Decimal::operator*(const Decimal& other) const {
    return {DigitsAt(m_Scale).Times(other.DigitsAt(other.m_Scale)), m_Scale + other.m_Scale,
            m_IsNegative != other.m_IsNegative};
}

Decimal Decimal::operator/(const Decimal& other) const {
    if (other == Decimal())
        throw DivideByZeroError("Attempted to divide by zero.");
    const int scale = MaxScale + 1;
    // The extra places leave the quotient with 29, the last for rounding: 1 / 0.5 is 10^30 / 5 = 2
    // * 10^29, which the constructor shortens to 2.
    return {DigitsAt(scale + other.m_Scale).Over(other.DigitsAt(other.m_Scale)), scale,
            m_IsNegative != other.m_IsNegative};
}

Decimal::Wide Decimal::DigitsAt(int scale) const {
    Wide digits;
    std::ranges::copy(m_Digits, digits.words.begin());
    for (int place = m_Scale; place < scale; ++place)
        digits.MultiplyAdd(10, 0);
    return digits;
}

} // namespace Base
