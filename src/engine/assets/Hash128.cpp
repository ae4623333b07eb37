/*
 * Turns 16 bytes into 32 hexadecimal digits and back, two digits for each byte, in order.
 */
#include "engine/assets/Hash128.h"

#include <fmt/format.h>

#include <charconv>

namespace Engine {

std::optional<Hash128> Hash128::TryParse(std::string_view text) {
    Hash128 hash;
    if (text.size() != 2 * hash.bytes.size())
        return std::nullopt;
    for (std::uint8_t& byte : hash.bytes) {
        // Both digits must be consumed: "4g" stops after the 4 and is refused.
        if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2)
            return std::nullopt;
        text.remove_prefix(2);
    }
    return hash;
}

std::string Hash128::ToString() const {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

} // namespace Engine
