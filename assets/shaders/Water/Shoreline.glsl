// Waves that roll in and break along a shore, from the maps that the shoreline bakes of its area. Each map texel
// tells which wave covers that place (where inside the wave it lies, the wave's angle and its cover) and how
// the wave runs (its height scale and time offset). The waves themselves are one flip-book of 14 by 15 frames,
// in the wave's own frame: x across it, y up, z along the way it runs, in metres. Without maps nothing moves.

#include "Water/Waves.glsl"

uniform sampler2D Oc_BakedWaves1_UV_Angle_Alpha, Oc_BakedWaves2_UV_Angle_Alpha;
uniform sampler2D Oc_BakedWaves1_TimeOffset_Scale, Oc_BakedWaves2_TimeOffset_Scale;
uniform sampler2D Oc_ShorelineWaveDisplacement, Oc_ShorelineWaveNormal, Oc_ShorelineDepthTex;
uniform vec4 Oc_ShorelineAreaPos, Oc_ShorelineDepth_Near_Far_Dist;
uniform float Oc_WavesMapSize, Oc_ShorelineDepthOrthoSize;
uniform float Oc_GlobalTimeOffsetMultiplier, Oc_GlobalTimeSpeedMultiplier;

const vec2 SHORE_BOOK = vec2(14.0, 15.0);
const float SHORE_FRAMES = 210.0;
const float SHORE_WAVE_SECONDS = 9.0; // From a wave's rise offshore to its last foam on the beach.

// Where a wave stands in its run, from 0 to 1.
float ShoreWavePhase(float timeOffset) {
    return fract((Oc_Time * Oc_GlobalTimeSpeedMultiplier + timeOffset * Oc_GlobalTimeOffsetMultiplier) /
                 SHORE_WAVE_SECONDS);
}

vec4 ShoreFrame(sampler2D book, vec2 inside, float frame) {
    vec2 cell = vec2(mod(frame, SHORE_BOOK.x), floor(frame / SHORE_BOOK.x));
    vec2 margin = 0.5 * SHORE_BOOK / vec2(textureSize(book, 0)); // Half a texel, so frames do not bleed.
    return textureLod(book, (cell + clamp(inside, margin, 1.0 - margin)) / SHORE_BOOK, 0.0);
}

// The flip-book at a place inside a wave, between the two frames around its phase.
vec4 ShoreBook(sampler2D book, vec2 inside, float phase) {
    float frame = phase * SHORE_FRAMES;
    float first = floor(frame);
    return mix(ShoreFrame(book, inside, first), ShoreFrame(book, inside, mod(first + 1.0, SHORE_FRAMES)),
               frame - first);
}

// Metres from the water's level down to the ground; far down outside the depth map of the area.
float ShoreDepth(vec2 place) {
    vec2 uv = (place - Oc_ShorelineAreaPos.xz) / max(Oc_ShorelineDepthOrthoSize, 1e-3) + 0.5;
    if (Oc_ShorelineDepthOrthoSize <= 0.0 || any(lessThan(uv, vec2(0))) || any(greaterThan(uv, vec2(1))))
        return 1e4;
    float depth = textureLod(Oc_ShorelineDepthTex, uv, 0.0).r;
    return depth * Oc_ShorelineDepth_Near_Far_Dist.z + Oc_ShorelineDepth_Near_Far_Dist.x;
}

struct ShoreSurface {
    vec3 displacement;
    vec2 lean; // As the open sea's: the normal's x and z over its y.
    float foam;
};

void AddShoreWave(inout ShoreSurface surface, sampler2D waves, sampler2D values, vec2 uv, float depth) {
    vec4 wave = textureLod(waves, uv, 0.0);
    if (wave.a < 1e-3)
        return;
    vec2 run = textureLod(values, uv, 0.0).xy;
    float phase = ShoreWavePhase(run.y);
    float angle = radians(wave.z * 360.0);
    vec3 across = vec3(cos(angle), 0, -sin(angle));
    vec3 along = vec3(-sin(angle), 0, -cos(angle));
    // A wave runs out where the ground rises above the water.
    float strength = wave.a * run.x * smoothstep(-0.6, 0.4, depth);

    vec4 moved = ShoreBook(Oc_ShorelineWaveDisplacement, wave.xy, phase);
    surface.displacement += (across * moved.x + vec3(0, moved.y, 0) + along * moved.z) * strength;
    vec3 normal = ShoreBook(Oc_ShorelineWaveNormal, wave.xy, phase).xyz;
    normal = across * normal.x + vec3(0, normal.y, 0) + along * normal.z;
    surface.lean += normal.xz / max(normal.y, 0.2) * strength;
    // Breaking waves leave more foam where the water is shallow.
    float shallow = 1.0 + Saturate(1.0 - depth / 2.0);
    surface.foam = max(surface.foam, Saturate(moved.w * shallow) * wave.a);
}

ShoreSurface ShoreSurfaceAt(vec2 place) {
    ShoreSurface surface = ShoreSurface(vec3(0), vec2(0), 0.0);
    vec2 uv = (place - Oc_ShorelineAreaPos.xz) / max(Oc_WavesMapSize, 1e-3) + 0.5;
    if (Oc_WavesMapSize <= 0.0 || any(lessThan(uv, vec2(0))) || any(greaterThan(uv, vec2(1))))
        return surface;
    float depth = ShoreDepth(place);
    AddShoreWave(surface, Oc_BakedWaves1_UV_Angle_Alpha, Oc_BakedWaves1_TimeOffset_Scale, uv, depth);
    AddShoreWave(surface, Oc_BakedWaves2_UV_Angle_Alpha, Oc_BakedWaves2_TimeOffset_Scale, uv, depth);
    return surface;
}
