// Ripples over a square that follows the camera. Pass 0 draws the pushes of the contacts into a map; a kernel of
// Hidden/Pelagord/Ocq/DynamicWavesStep makes one step of the wave equation from the last two heights, each moved to
// where the square now lies, and pass 1 draws the slopes. The rain's keyword, on this shader's material, is the
// kernel's alone: the passes here declare it not, so that rain makes no programs of their own.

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

#pragma pass Slopes
#pragma depth off
#include "FullScreen.glsl"
#include "Water/RippleStep.glsl"

#ifdef FRAGMENT
uniform vec4 Oc_AreaOffset;
uniform float Oc_InteractiveWavesAreaSize;
out vec4 o_Normal;

// The slopes of the last heights, for the water's shader.
void main() {
    vec2 size = vec2(textureSize(u_Source, 0));
    vec4 around = HeightsAround(u_Source, gl_FragCoord.xy / size + Oc_AreaOffset.xz, 1.0 / size);
    o_Normal = vec4(-RippleSlope(around, Oc_InteractiveWavesAreaSize / size.x), 0.0, 1.0);
}
#endif
