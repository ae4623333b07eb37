// A current painted into a flow map, which carries the waves' detail along. The map is centred on the water.

#pragma default Oc_FlowMapTex 0.5 0.5 0.5 1
#include "Water/Waves.glsl"

uniform sampler2D Oc_FlowMapTex;
uniform float Oc_FlowMapAreaSize;
uniform vec3 Oc_WaterPosition;

// Metres a second at the map's full range.
const float FlowMapTopSpeed = 2.0;

vec2 FlowMapDrift(vec2 place) {
    vec2 uv = (place - Oc_WaterPosition.xz) / max(Oc_FlowMapAreaSize, 1e-3) + 0.5;
    bool isInside = Oc_FlowMapAreaSize > 0.0 && all(greaterThanEqual(uv, vec2(0))) && all(lessThanEqual(uv, vec2(1)));
    return isInside ? (texture(Oc_FlowMapTex, uv).rg - 0.5) * (2.0 * FlowMapTopSpeed) : vec2(0);
}

#ifdef FRAGMENT
// What drifting does to the leans of the waves: two copies, each carried for a while and then set back, fade into
// each other so that neither is seen to jump. Added to the leans, it leaves whatever else bent them.
vec2 DriftedLeanChange(vec2 place, float range, vec2 drift) {
    if (dot(drift, drift) < 1e-6)
        return vec2(0);
    const float period = 3.0;
    float phase = fract(Oc_Time / period);
    vec2 first = WaveLean(place - drift * (phase * period), range);
    vec2 second = WaveLean(place - drift * (fract(phase + 0.5) * period), range);
    return mix(second, first, 1.0 - abs(2.0 * phase - 1.0)) - WaveLean(place, range);
}
#endif
