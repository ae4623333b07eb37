#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// What the module's ways of vibrating share.
namespace Vibration::Device::Requests {

/// Towards zero, stopping at the ends of the type. Not-a-number gives 0.
template <class Integer>
Integer Truncate(float value) {
    using Limits = std::numeric_limits<Integer>;
    constexpr auto Bound = -static_cast<float>(Limits::min());
    if (std::abs(value) < Bound)
        return static_cast<Integer>(value);
    return std::isnan(value) ? 0 : value > 0 ? Limits::max() : Limits::min();
}

/// In floats on purpose: widened to a double, 0.7 s would be 699 ms.
inline std::int64_t ToMilliseconds(float seconds) {
    return Truncate<std::int64_t>(seconds * 1000.0f);
}

bool IsAndroid();
void LogRequest(float seconds, float intensity, float sharpness);

} // namespace Vibration::Device::Requests
