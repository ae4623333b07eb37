#pragma once

#include "base/SaturatingCast.h"

#include <cstdint>

/// What the module's ways of vibrating share.
namespace Vibration::Device::Requests {

/// In floats on purpose: widened to a double, 0.7 s would be 699 ms.
inline std::int64_t ToMilliseconds(float seconds) {
    return Base::SaturatingCast<std::int64_t>(seconds * 1000.0f);
}

bool IsAndroid();
void LogRequest(float seconds, float intensity, float sharpness);

} // namespace Vibration::Device::Requests
