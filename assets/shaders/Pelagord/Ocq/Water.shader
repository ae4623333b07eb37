// The water's surface. A vertex's red lets the waves lift it, and its blue lets them move it sideways.

#pragma queue 2999
#pragma keywords RECEIVE_SHADOW
#pragma pass Forward
#include "Vertex.glsl"
#include "Water/Waves.glsl"
#include "Water/Shoreline.glsl"
#include "Water/DynamicWaves.glsl"

uniform int Ocq_IsCustomMesh;
VARYING vec3 v_Position;
VARYING vec3 v_Normal; // Of the mesh, without waves.
VARYING vec3 v_Rest;   // Where the point lies without waves, with its wave's height in y.

#ifdef VERTEX
uniform vec2 _WaveHeightCamRange;
uniform vec3 Oc_WaterPosition;

// Far away the mesh is too coarse for waves, and from high above they do not show.
float WaveStrength(vec3 rest) {
    float above = u_CameraPosition.y - Oc_WaterPosition.y - _WaveHeightCamRange.x;
    float tooHigh = Saturate(above / max(_WaveHeightCamRange.y - _WaveHeightCamRange.x, 1e-3));
    return (1.0 - tooHigh) * (1.0 - smoothstep(150.0, 600.0, distance(rest.xz, u_CameraPosition.xz)));
}

void main() {
    vec3 rest = ToWorld(a_Position);
    vec3 freedom = Ocq_IsCustomMesh == 1 ? vec3(1) : a_Color.brb;
    vec3 moved = WaveDisplacement(rest.xz) * freedom * WaveStrength(rest);
    moved += ShoreSurfaceAt(rest.xz).displacement * freedom;
    v_Position = rest + moved + vec3(0, DynamicWaveHeight(rest.xz) * freedom.y, 0);
    v_Normal = NormalToWorld(a_Normal);
    v_Rest = vec3(rest.x, moved.y, rest.z);
    gl_Position = ToClip(v_Position);
}
#else
#include "Water/Body.glsl"
#include "Water/Foam.glsl"
#include "Water/Reflection.glsl"
#include "Water/Flow.glsl"
#include "Water/Fluids.glsl"

uniform float Oc_WaterFarDistance, Oc_WindSpeed, _WaterFadeMulti;
out vec4 o_Color;

void main() {
    float range = distance(u_CameraPosition, v_Position);
    float viewRange = Oc_WaterFarDistance > 0.0 ? Oc_WaterFarDistance : 2000.0;
    vec3 toEye = (u_CameraPosition - v_Position) / range;
    vec2 uv = gl_FragCoord.xy / u_TargetSize;
    vec3 toGround = ToGround(uv, v_Position);

    float isTop = Saturate(v_Normal.y);
    vec2 lean = (WaveLean(v_Rest.xz, range) + DynamicWaveLean(v_Rest.xz)) * isTop;
    lean += DriftedLeanChange(v_Rest.xz, range, FlowMapDrift(v_Rest.xz) + FluidsDrift(v_Rest.xz)) * isTop;
    ShoreSurface shore = ShoreSurfaceAt(v_Rest.xz);
    lean += shore.lean * isTop;
    vec3 normal = normalize(v_Normal + vec3(lean.x, 0, lean.y));
    float facing = dot(normal, toEye); // No visible slope faces away from the eye.
    normal = normalize(normal + toEye * (sqrt(facing * facing + 0.03) - facing) * 0.5);
    float roughness = Saturate(Oc_WindSpeed / 7.0) * (0.02 + 0.11 * range / (range + 120.0));
#ifdef RECEIVE_SHADOW
    float sun = Sunlight(v_Position, v_Normal);
#else
    float sun = 1.0;
#endif

    vec2 calm = CalmLean(v_Rest.xz) * isTop + shore.lean * isTop;
    vec3 calmNormal = normalize(v_Normal + vec3(calm.x, 0, calm.y));
    vec3 color = BodyLight(uv, v_Position, toGround, lean, ScatteredLight(calmNormal, toEye, v_Rest.y, sun));
    color = AddReflection(color, normal, toEye, roughness) + SunGlint(normal, toEye, roughness) * sun;

    float foam = CrestFoam(v_Rest.xz, WaveFoam(v_Rest.xz), v_Rest.y, range / viewRange) + EdgeFoam(abs(toGround.y));
    foam += FluidsFoam(v_Rest.xz);
    foam += shore.foam;
    color = mix(color, FoamLight(sun), FoamCover(v_Rest.xz, foam) * isTop);
    color = mix(textureLod(u_OpaqueColor, uv, 0.0).rgb, color, Saturate(length(toGround) * 12.0 * _WaterFadeMulti));
    o_Color = vec4(AddHaze(color, toEye, range, viewRange), 1.0);
}
#endif
