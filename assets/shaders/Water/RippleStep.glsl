// What the ripples' step and their slopes share.

// Outside the square that it covered, a step's heights are calm.
float HeightIn(sampler2D heights, vec2 uv) {
    bool isInside = all(greaterThanEqual(uv, vec2(0))) && all(lessThanEqual(uv, vec2(1)));
    return isInside ? texture(heights, uv).r : 0.0;
}

// East, west, north and south of a place, a texel away.
vec4 HeightsAround(sampler2D heights, vec2 here, vec2 texel) {
    return vec4(HeightIn(heights, here + vec2(texel.x, 0)), HeightIn(heights, here - vec2(texel.x, 0)),
                HeightIn(heights, here + vec2(0, texel.y)), HeightIn(heights, here - vec2(0, texel.y)));
}

vec2 RippleSlope(vec4 around, float metresPerTexel) {
    return vec2(around.x - around.y, around.z - around.w) / (2.0 * max(metresPerTexel, 1e-6));
}
