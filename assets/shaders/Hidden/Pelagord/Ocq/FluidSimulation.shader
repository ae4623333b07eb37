// Currents and foam that drift over one square of water. The square follows the camera, so each step first finds
// where its texels were in the last one. Data texels hold the velocity along x and z in metres a second, the foam,
// and how open the water is (0 on land); the foam target holds the foam alone, for the water's shader.

#pragma keywords CAN_USE_NEXT_LOD Oc_FLUIDS_PREBAKE_SIM
#pragma default Oc_FluidsDepthTex 1 1 1 1
#include "FullScreen.glsl"

#pragma pass Step
#pragma depth off

#ifdef FRAGMENT
#include "Water/Flow.glsl"

uniform sampler2D _FluidsNextLod, Oc_FluidsPrebaked, Oc_FluidsDepthTex;
uniform float _FlowSpeed, _AreaSize, _FoamTexelOffset;
uniform vec4 _CurrentPositionOffset, _CurrentFluidMapWorldPos, Oc_FluidsMapWorldPosition_lod1;
uniform float Oc_FluidsMapAreaSize_lod1, Oc_FluidsRequiredReadPrebakedSim, Oc_FluidsDepthOrthoSize;
uniform vec4 Oc_FluidsDepth_Near_Far_Dist, Oc_FluidsDepthPos;
layout(location = 0) out vec4 o_Data;
layout(location = 1) out vec4 o_Foam;

// A step is taken in every frame.
const float StepSeconds = 1.0 / 30.0;

vec2 WorldAt(vec2 uv) { return _CurrentFluidMapWorldPos.xz + (uv - 0.5) * _AreaSize; }
bool IsInside(vec2 uv) { return all(greaterThanEqual(uv, vec2(0))) && all(lessThanEqual(uv, vec2(1))); }
vec2 DepthMapUv(vec2 place) { return (place - Oc_FluidsDepthPos.xz) / max(Oc_FluidsDepthOrthoSize, 1e-3) + 0.5; }

// From the water's surface down to the bottom that the depth map saw; deep wherever it saw none.
float WaterDepth(vec2 place) {
    vec2 uv = DepthMapUv(place);
    if (Oc_FluidsDepthOrthoSize <= 0.0 || !IsInside(uv))
        return 1e3;
    float distance = Oc_FluidsDepth_Near_Far_Dist.x + texture(Oc_FluidsDepthTex, uv).r * Oc_FluidsDepth_Near_Far_Dist.z;
    return Oc_WaterPosition.y - (Oc_FluidsDepthPos.y - distance);
}

// Beyond the square: the larger one around it, or else the painted current.
vec4 Boundary(vec2 place) {
#ifdef CAN_USE_NEXT_LOD
    vec2 uv = (place - Oc_FluidsMapWorldPosition_lod1.xz) / max(Oc_FluidsMapAreaSize_lod1, 1e-3) + 0.5;
    if (IsInside(uv))
        return texture(_FluidsNextLod, uv);
#endif
    return vec4(FlowMapDrift(place), 0.0, 1.0);
}

// The prebaked state covers the depth map's area, or this square when there is no depth map.
vec4 Prebaked(vec2 place) {
    vec2 uv = Oc_FluidsDepthOrthoSize > 0.0 ? DepthMapUv(place) : (place - _CurrentFluidMapWorldPos.xz) / _AreaSize + 0.5;
    return IsInside(uv) ? texture(Oc_FluidsPrebaked, uv) : Boundary(place);
}

// The last step's state at what is now `uv`.
vec4 Previous(vec2 uv) {
#ifndef Oc_FLUIDS_PREBAKE_SIM
    if (Oc_FluidsRequiredReadPrebakedSim > 0.5)
        return Prebaked(WorldAt(uv));
#endif
    vec2 then = uv + _CurrentPositionOffset.xz;
    return IsInside(then) ? texture(u_Source, then) : Boundary(WorldAt(uv));
}

void main() {
    vec2 place = WorldAt(v_Uv);
    // What is here now was upstream a step ago.
    vec2 upstream = v_Uv - Previous(v_Uv).xy * (_FlowSpeed * StepSeconds / _AreaSize);
    vec4 state = Previous(upstream);
    vec2 velocity = state.xy;

    float depth = WaterDepth(place);
    float open = smoothstep(0.0, 0.3, depth);
    float shore = open * (1.0 - smoothstep(0.0, 1.5, depth));
    if (Oc_FlowMapAreaSize > 0.0)
        velocity = mix(velocity, FlowMapDrift(place), 0.04);
    velocity *= open * (1.0 - 0.1 * shore) * 0.998;

    // Foam rises where the current runs together and along the water's edge, and fades as it drifts.
    vec2 reach = _FoamTexelOffset / vec2(textureSize(u_Source, 0));
    float gathering = Previous(v_Uv - vec2(reach.x, 0)).x - Previous(v_Uv + vec2(reach.x, 0)).x +
                      Previous(v_Uv - vec2(0, reach.y)).y - Previous(v_Uv + vec2(0, reach.y)).y;
    float foam = state.z * 0.985 + max(gathering, 0.0) * 0.05 + shore * (0.01 + 0.02 * length(velocity));
    foam = clamp(foam * open, 0.0, 1.0);

    velocity = any(isnan(velocity)) ? vec2(0) : clamp(velocity, -50.0, 50.0);
    foam = isnan(foam) ? 0.0 : foam;
    o_Data = vec4(velocity, foam, open);
    o_Foam = vec4(foam, 0.0, 0.0, 1.0);
}
#endif

#pragma pass Save
#pragma depth off

#ifdef FRAGMENT
out vec4 o_Color;

// Half floats for the file; what they cannot hold becomes still, empty water.
void main() {
    vec4 state = texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0);
    o_Color = clamp(mix(state, vec4(0, 0, 0, 1), isnan(state)), -60000.0, 60000.0);
}
#endif
