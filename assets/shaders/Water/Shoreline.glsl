// Waves that roll in and break along a shore, from the maps that the shoreline bakes of its area. Each map texel
// tells which wave covers that place (where inside the wave it lies, the wave's angle and its cover) and how
// the wave runs (its height scale and time offset). The waves themselves are one flip-book of 14 by 15 frames,
// in the wave's own frame: x across it, y up, z along the way it runs, in metres. Without maps nothing moves.

#include "Water/Waves.glsl"

// The shoreline packs its textures, so that the water's stages keep within the samplers of a phone's GPU: the
// maps as tiles (the two of where waves lie, then the two of how they run), and the two books side by side.
#include "Water/Tiles.glsl"

uniform sampler2D Oc_ShorelineWaveMaps, Oc_ShorelineWaveBooks, Oc_ShorelineDepthTex;
uniform vec4 Oc_ShorelineWaveMapsNearest;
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

const int SHORE_DISPLACEMENT = 0;
const int SHORE_NORMAL = 1;

vec4 ShoreFrame(int book, vec2 inside, float frame) {
    vec2 books = SHORE_BOOK * vec2(2, 1);
    vec2 cell = vec2(mod(frame, SHORE_BOOK.x) + float(book) * SHORE_BOOK.x, floor(frame / SHORE_BOOK.x));
    vec2 margin = 0.5 * books / vec2(textureSize(Oc_ShorelineWaveBooks, 0)); // Half a texel, so frames do not bleed.
    return textureLod(Oc_ShorelineWaveBooks, (cell + clamp(inside, margin, 1.0 - margin)) / books, 0.0);
}

// The flip-book at a place inside a wave, between the two frames around its phase.
vec4 ShoreBook(int book, vec2 inside, float phase) {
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

// `index` 0 or 1: the first or second of the overlapping waves.
void AddShoreWave(inout ShoreSurface surface, int index, vec2 uv, float depth) {
    vec4 wave = TileLod(Oc_ShorelineWaveMaps, ivec2(2), index, uv, Oc_ShorelineWaveMapsNearest[index] > 0.5);
    if (wave.a < 1e-3)
        return;
    vec2 run = TileLod(Oc_ShorelineWaveMaps, ivec2(2), index + 2, uv, Oc_ShorelineWaveMapsNearest[index + 2] > 0.5).xy;
    float phase = ShoreWavePhase(run.y);
    float angle = radians(wave.z * 360.0);
    vec3 across = vec3(cos(angle), 0, -sin(angle));
    vec3 along = vec3(-sin(angle), 0, -cos(angle));
    // A wave runs out where the ground rises above the water.
    float strength = wave.a * run.x * smoothstep(-0.6, 0.4, depth);

    vec4 moved = ShoreBook(SHORE_DISPLACEMENT, wave.xy, phase);
    surface.displacement += (across * moved.x + vec3(0, moved.y, 0) + along * moved.z) * strength;
    vec3 normal = ShoreBook(SHORE_NORMAL, wave.xy, phase).xyz;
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
    AddShoreWave(surface, 0, uv, depth);
    AddShoreWave(surface, 1, uv, depth);
    return surface;
}
