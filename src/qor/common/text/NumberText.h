#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>

namespace Qor {

/// A number's digits, on the stack.
class NumberText {
public:
    explicit NumberText(std::integral auto value) { Put(value); }

    /// `whole`, a point, and `fraction` padded with zeros to `places` digits. No point when there are no
    /// places.
    NumberText(bool isNegative, std::uint64_t whole, std::uint64_t fraction, int places) {
        if (isNegative)
            Put("-");
        Put(whole);
        if (places <= 0)
            return;
        Put(".");
        for (int zeros = places - CountDigits(fraction); zeros > 0; --zeros)
            Put("0");
        Put(fraction);
    }

    static int CountDigits(std::uint64_t value) {
        int count = 1;
        for (; value >= 10; value /= 10)
            ++count;
        return count;
    }

    /// False for NaN, and for a magnitude whose whole part 64 bits cannot hold.
    static bool FitsInteger(double magnitude) { return magnitude < 0x1p64; }

    std::string_view View() const { return {m_Text.data(), m_Length}; }

private:
    void Put(std::string_view text) { m_Length += text.copy(m_Text.data() + m_Length, text.size()); }
    void Put(std::integral auto value) {
        char* const start = m_Text.data();
        m_Length = std::to_chars(start + m_Length, start + m_Text.size(), value).ptr - start;
    }

    std::array<char, 48> m_Text;
    std::size_t m_Length = 0;
};

} // namespace Qor
