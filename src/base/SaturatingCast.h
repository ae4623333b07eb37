#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Base {

/// Cuts toward zero, and stops at the ends of the type. Not-a-number gives 0.
template <std::signed_integral Integer>
Integer SaturatingCast(double value) {
    using Limits = std::numeric_limits<Integer>;
    constexpr auto Bound = -static_cast<double>(Limits::min());
    if (std::abs(value) < Bound)
        return static_cast<Integer>(value);
    return std::isnan(value) ? 0 : value > 0 ? Limits::max() : Limits::min();
}

} // namespace Base
