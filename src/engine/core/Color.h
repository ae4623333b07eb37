#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// Red, green, blue and opacity, 0 to 1, as a display shows them. Shaders that light a colour make it linear
/// first.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    Vec4 ToVector() const { return {r, g, b, a}; }
    static Color FromVector(Vec4 value) { return {value.x, value.y, value.z, value.w}; }

    bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
} // namespace Colors

} // namespace Engine
