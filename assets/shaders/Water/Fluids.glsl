// The simulated currents and foam near the camera: a near square, inside a larger one that reaches further.

#pragma default Oc_FluidsFoamTex 1 1 1 1

#include "Water/Tiles.glsl"

// The simulation packs its four targets, so that the water keeps within the samplers of a phone's GPU: the
// data of the near square and of the far one, then their foam.
uniform sampler2D Oc_FluidsMaps, Oc_FluidsFoamTex;
uniform vec4 Oc_FluidsMapWorldPosition_lod0, Oc_FluidsMapWorldPosition_lod1;
uniform float Oc_FluidsMapAreaSize_lod0, Oc_FluidsMapAreaSize_lod1, Oc_FluidsVelocityAreaScale;

// Where a square is, and how much it counts: fully inside, fading over its outer tenth.
vec3 FluidsSquare(vec2 place, vec4 center, float size) {
    vec2 uv = (place - center.xz) / max(size, 1e-3) + 0.5;
    vec2 edge = min(uv, 1.0 - uv);
    return vec3(uv, size > 0.0 ? Saturate(min(edge.x, edge.y) * 10.0) : 0.0);
}

vec4 FluidsTile(int tile, vec2 uv) { return TileLod(Oc_FluidsMaps, ivec2(2), tile, uv, false); }

vec2 FluidsDrift(vec2 place) {
    vec3 near = FluidsSquare(place, Oc_FluidsMapWorldPosition_lod0, Oc_FluidsMapAreaSize_lod0);
    vec3 far = FluidsSquare(place, Oc_FluidsMapWorldPosition_lod1, Oc_FluidsMapAreaSize_lod1);
    vec2 velocity = mix(FluidsTile(1, far.xy).xy * far.z, FluidsTile(0, near.xy).xy, near.z);
    return velocity * Oc_FluidsVelocityAreaScale;
}

// Foam broken up by the foam texture, which drifts with the current.
float FluidsFoam(vec2 place) {
    vec3 near = FluidsSquare(place, Oc_FluidsMapWorldPosition_lod0, Oc_FluidsMapAreaSize_lod0);
    vec3 far = FluidsSquare(place, Oc_FluidsMapWorldPosition_lod1, Oc_FluidsMapAreaSize_lod1);
    float amount = mix(FluidsTile(3, far.xy).r * far.z, FluidsTile(2, near.xy).r, near.z);
    float look = texture(Oc_FluidsFoamTex, place * 0.07 - FluidsDrift(place) * (Oc_Time * 0.07)).r;
    return amount * mix(0.35, 1.0, look) * 1.5;
}
