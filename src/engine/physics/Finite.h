#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

/// One NaN in the solver spreads to every body in contact, so whatever enters it is checked with this.
inline bool IsFinite(Vec3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

} // namespace Engine
