// Ripples over a square that follows the camera. Pass 0 draws the pushes of the contacts into a map, pass 1 makes
// one step of the wave equation from the last two heights, each moved to where the square now lies.

#pragma keywords Oc_USE_RAIN_EFFECT

#pragma pass Contacts
#pragma blend add
#pragma cull off
#pragma depth off
#include "Vertex.glsl"

VARYING vec3 v_Corner;
VARYING float v_Force;

#ifdef VERTEX
void main() {
    v_Corner = a_Uv0;
    v_Force = a_Uv1.x;
    gl_Position = vec4(a_Position.xy * 2.0 - 1.0, 0.0, 1.0);
}
#else
out vec4 o_Color;

void main() {
    // 0 at the triangle's centre and 1 on the circle within it, so that each push is round.
    vec3 fromCentre = v_Corner - 1.0 / 3.0;
    float r = sqrt(6.0 * dot(fromCentre, fromCentre));
    o_Color = vec4(r < 1.0 ? v_Force * (0.5 + 0.5 * cos(3.14159265 * r)) : 0.0, 0.0, 0.0, 1.0);
}
#endif

#pragma pass Step
#pragma depth off
#include "FullScreen.glsl"
#include "View.glsl"
#include "Noise.glsl"

#ifdef FRAGMENT
uniform sampler2D _PrevTex, Oc_DynamicObjectsMap;
uniform vec4 Oc_AreaOffset, Oc_LastAreaOffset;
uniform float Oc_InteractiveWavesPixelSpeed, Oc_InteractiveWavesAreaSize;
uniform float Oc_DynamicWavesRainThreshold, Oc_DynamicWavesRainStrength;
layout(location = 0) out vec4 o_Height;
layout(location = 1) out vec4 o_Normal;

const float Damping = 0.985;
const float EdgeTexels = 16.0; // Over which waves die out, rather than bounce back from the square's edge.

// Outside the square that it covered, a step's heights are calm.
float HeightIn(sampler2D heights, vec2 uv) {
    bool isInside = all(greaterThanEqual(uv, vec2(0))) && all(lessThanEqual(uv, vec2(1)));
    return isInside ? texture(heights, uv).r : 0.0;
}

void main() {
    vec2 size = vec2(textureSize(u_Source, 0));
    vec2 texel = 1.0 / size;
    vec2 uv = gl_FragCoord.xy * texel;
    vec2 here = uv + Oc_AreaOffset.xz;
    float h = HeightIn(u_Source, here);
    float east = HeightIn(u_Source, here + vec2(texel.x, 0)), west = HeightIn(u_Source, here - vec2(texel.x, 0));
    float north = HeightIn(u_Source, here + vec2(0, texel.y)), south = HeightIn(u_Source, here - vec2(0, texel.y));
    float older = HeightIn(_PrevTex, uv + Oc_LastAreaOffset.xz);

    float speed = clamp(Oc_InteractiveWavesPixelSpeed, 0.0, 0.5);
    float next = (2.0 * h - older + speed * (east + west + north + south - 4.0 * h)) * Damping;
    next -= texture(Oc_DynamicObjectsMap, uv).r;
#ifdef Oc_USE_RAIN_EFFECT
    vec2 drop = gl_FragCoord.xy + vec2(1913.0, 2741.0) * floor(mod(u_Time * 60.0, 4096.0));
    if (Hash(drop) > Oc_DynamicWavesRainThreshold)
        next -= Oc_DynamicWavesRainStrength;
#endif
    vec2 edge = min(gl_FragCoord.xy, size - gl_FragCoord.xy);
    next *= Saturate(min(edge.x, edge.y) / EdgeTexels);

    float metresPerTexel = Oc_InteractiveWavesAreaSize / size.x;
    vec2 slope = vec2(east - west, north - south) / (2.0 * max(metresPerTexel, 1e-6));
    o_Height = vec4(next, 0.0, 0.0, 1.0);
    o_Normal = vec4(-slope, 0.0, 1.0);
}
#endif
