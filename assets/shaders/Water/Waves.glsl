// The two slots of wave tiles, repeated over the world's x and z.

#pragma keywords DETAIL_LEVEL_1 DETAIL_LEVEL_2 ROTATE_TEX REALTIME_WAVE USE_MULTIPLE_SIMULATIONS
#pragma default Oc_NormTex_LOD1 0 1 0 0
#pragma default Oc_NormTex_LOD2 0 1 0 0
#pragma default Oc_FFTDomainSize_LOD1 50
#pragma default Oc_FFTDomainSize_LOD2 100
#pragma default Oc_NormMipCount_LOD1 8
#pragma default Oc_NormMipCount_LOD2 8
#pragma default Oc_FFT_Size_Normalized 0.75
#pragma default Oc_NormalScattering_Lod 3
#pragma default Oc_WaveDir 0 0 1
#pragma default Oc_WaveSpeed 1
#include "View.glsl"

uniform sampler2D Oc_DispTex_LOD1, Oc_DispTex_LOD2, Oc_NormTex_LOD1, Oc_NormTex_LOD2, Oc_FoamTex_LOD2;
uniform float Oc_FFTDomainSize_LOD1, Oc_FFTDomainSize_LOD2, Oc_Time, _WaveTexRot;
uniform float Oc_NormMipCount_LOD1, Oc_NormMipCount_LOD2, Oc_FFT_Size_Normalized, Oc_NormalScattering_Lod;
uniform float Oc_WaveSpeed;
uniform vec3 Oc_WaveDir;
uniform vec2 _BaseUVOffDir, _SpecialUVOffDir;

mat2 WorldToTile() {
#ifdef ROTATE_TEX
    float angle = radians(_WaveTexRot);
    return mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
#else
    return mat2(1);
#endif
}

vec2 SlotUv1(vec2 place) { return WorldToTile() * place / Oc_FFTDomainSize_LOD1 + _BaseUVOffDir * Oc_Time; }
vec2 SlotUv2(vec2 place) { return WorldToTile() * place / Oc_FFTDomainSize_LOD2 + _SpecialUVOffDir * Oc_Time; }

vec3 WaveDisplacement(vec2 place) {
    vec3 sum = vec3(0);
#ifdef DETAIL_LEVEL_1
    sum += textureLod(Oc_DispTex_LOD1, SlotUv1(place), 0.0).xyz;
#endif
#ifdef DETAIL_LEVEL_2
    sum += textureLod(Oc_DispTex_LOD2, SlotUv2(place), 0.0).xyz;
#endif
    sum.xz = sum.xz * WorldToTile();
    return sum;
}

#ifdef FRAGMENT
// The level of detail for a tile texture of `texels` a side: the footprint of the pixel, sharpened by `bias`, and
// kept below the last level, where a tile's waves have averaged out to nothing.
float TileLevel(vec2 uv, float texels, float mipCount, float bias) {
    vec2 dx = dFdx(uv) * texels, dy = dFdy(uv) * texels;
    float level = 0.5 * log2(max(max(dot(dx, dx), dot(dy, dy)), 1e-12)) + bias;
    return clamp(level, 0.0, max(mipCount - 1.0, 0.0));
}

// A lean is a normal's x and z over its y, so that leans can be added. Seen at a low angle, a pixel covers a long
// strip of water; the bias keeps the waves across that strip from being averaged away. A level of zero or more
// replaces that choice.
vec2 Lean(sampler2D normals, vec2 uv, float mipCount, float level) {
    if (level < 0.0)
        level = TileLevel(uv, float(textureSize(normals, 0).x), mipCount, -1.5);
    vec3 normal = textureLod(normals, uv, level).xyz;
    return normal.xz / max(normal.y, 0.1);
}

vec2 SlotLeans(vec2 place, float level) {
    vec2 lean = vec2(0);
#ifdef DETAIL_LEVEL_1
    lean += Lean(Oc_NormTex_LOD1, SlotUv1(place), Oc_NormMipCount_LOD1, level);
#endif
#ifdef DETAIL_LEVEL_2
    lean += Lean(Oc_NormTex_LOD2, SlotUv2(place), Oc_NormMipCount_LOD2, level);
#endif
    return lean * WorldToTile();
}

vec2 SlotLeans(vec2 place) { return SlotLeans(place, -1.0); }

// The slopes with the finest waves blurred away, which light scattered under the surface follows.
vec2 CalmLean(vec2 place) { return SlotLeans(place, Oc_NormalScattering_Lod); }

// The tiles again at other scales give ripples nearby, and far away a swell that hides how they repeat.
vec2 WaveLean(vec2 place, float range) {
    vec2 lean = SlotLeans(place);
#ifdef USE_MULTIPLE_SIMULATIONS
    // The ripples run before the wind, faster than the tiles that they are made of.
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    vec2 drift = normalize(Oc_WaveDir.xz + vec2(0, 1e-6)) * (Oc_WaveSpeed * u_Time);
    lean += SlotLeans(turn * (place - drift * 0.6) * 4.7) * turn * 0.6;
    lean += SlotLeans((place - drift * 0.35) * turn * 13.0) * 0.4;
    lean += SlotLeans(place * turn * 0.23) * (0.6 * smoothstep(40.0, 250.0, range));
#endif
    return lean;
}

// Baked waves carry their foam in the normals.
float WaveFoam(vec2 place) {
#if defined(REALTIME_WAVE)
    // The simulated foam has a texel for each cell of the wave grid: 32 cells at 0, 512 at 1.
    float cells = exp2(5.0 + 4.0 * Oc_FFT_Size_Normalized);
#endif
#if defined(REALTIME_WAVE) && defined(DETAIL_LEVEL_2)
    vec2 uv = SlotUv2(place);
    return textureLod(Oc_FoamTex_LOD2, uv, TileLevel(uv, cells, Oc_NormMipCount_LOD2, 0.0)).a;
#elif defined(REALTIME_WAVE)
    vec2 uv = SlotUv1(place);
    return textureLod(Oc_FoamTex_LOD2, uv, TileLevel(uv, cells, Oc_NormMipCount_LOD1, 0.0)).a;
#elif defined(DETAIL_LEVEL_2)
    return texture(Oc_NormTex_LOD2, SlotUv2(place)).a;
#else
    return 0.0;
#endif
}
#endif
