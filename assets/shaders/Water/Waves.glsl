// The two slots of wave tiles, repeated over the world's x and z.

#pragma keywords DETAIL_LEVEL_1 DETAIL_LEVEL_2 ROTATE_TEX REALTIME_WAVE USE_MULTIPLE_SIMULATIONS
#pragma default Oc_NormTex_LOD1 0 1 0 0
#pragma default Oc_NormTex_LOD2 0 1 0 0
#pragma default Oc_FFTDomainSize_LOD1 50
#pragma default Oc_FFTDomainSize_LOD2 100

uniform sampler2D Oc_DispTex_LOD1, Oc_DispTex_LOD2, Oc_NormTex_LOD1, Oc_NormTex_LOD2, Oc_FoamTex_LOD2;
uniform float Oc_FFTDomainSize_LOD1, Oc_FFTDomainSize_LOD2, Oc_Time, _WaveTexRot;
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
// A lean is a normal's x and z over its y, so that leans can be added. Seen at a low angle, a pixel covers a long
// strip of water; the bias keeps the waves across that strip from being averaged away.
vec2 Lean(sampler2D normals, vec2 uv) {
    vec3 normal = texture(normals, uv, -1.5).xyz;
    return normal.xz / max(normal.y, 0.1);
}

vec2 SlotLeans(vec2 place) {
    vec2 lean = vec2(0);
#ifdef DETAIL_LEVEL_1
    lean += Lean(Oc_NormTex_LOD1, SlotUv1(place));
#endif
#ifdef DETAIL_LEVEL_2
    lean += Lean(Oc_NormTex_LOD2, SlotUv2(place));
#endif
    return lean * WorldToTile();
}

// The tiles again at other scales give ripples nearby, and far away a swell that hides how they repeat.
vec2 WaveLean(vec2 place, float range) {
    vec2 lean = SlotLeans(place);
#ifdef USE_MULTIPLE_SIMULATIONS
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    lean += SlotLeans(turn * place * 4.7) * turn * 0.6;
    lean += SlotLeans(place * turn * 13.0) * 0.4;
    lean += SlotLeans(place * turn * 0.23) * (0.6 * smoothstep(40.0, 250.0, range));
#endif
    return lean;
}

// Baked waves carry their foam in the normals.
float WaveFoam(vec2 place) {
#if defined(REALTIME_WAVE) && defined(DETAIL_LEVEL_2)
    return texture(Oc_FoamTex_LOD2, SlotUv2(place)).a;
#elif defined(REALTIME_WAVE)
    return texture(Oc_FoamTex_LOD2, SlotUv1(place)).a;
#elif defined(DETAIL_LEVEL_2)
    return texture(Oc_NormTex_LOD2, SlotUv2(place)).a;
#else
    return 0.0;
#endif
}
#endif
