#pragma once

#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float slopeIn = 0;
    float slopeOut = 0;
};

/// A smooth line through keys, which stays level before the first and after the last.
struct Curve {
    std::vector<CurveKey> keys; ///< In the order of their times.

    static Curve Constant(float start, float end, float value) { return {{{start, value}, {end, value}}}; }

    /// 0 when there are no keys.
    float Evaluate(float time) const;
};

} // namespace Engine
