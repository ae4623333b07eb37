/*
 * Finds the keys on either side of a time and joins them with a cubic that meets both values and
 * both slopes.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace Engine {

float Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    // Strictly later, so `span` below is above 0 even when keys share a time; at that time the
    // last of them counts.
    const auto next = std::ranges::find_if(keys, [&](const CurveKey& key) { return key.time > time; });
    if (next == keys.begin())
        return next->value;
    const CurveKey& previous = *std::prev(next);
    if (next == keys.end())
        return previous.value;

    const float span = next->time - previous.time;
    const float t = (time - previous.time) / span;
    // With level slopes this is the whole curve: from 0 to 10, halfway, 10 * 0.25 * 2 = 5. The
    // slope term below is 0 at both keys, so it bends the line without moving its ends.
    const float rise = (next->value - previous.value) * t * t * (3 - 2 * t);
    return previous.value + rise + span * t * (1 - t) * (previous.slopeOut * (1 - t) - next->slopeIn * t);
}

} // namespace Engine
