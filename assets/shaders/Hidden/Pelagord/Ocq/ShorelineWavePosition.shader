// Bakes the shore's waves, each a quad, into two maps: where inside its wave a place lies, with the wave's angle
// and cover; and the wave's height scale and time offset. The quads lie on the area in world space.

#pragma pass Bake
#pragma cull off
#pragma depth off
#include "Vertex.glsl"

VARYING vec2 v_Inside;
VARYING vec2 v_Metre; // One metre, as a share of the wave's width and depth.
VARYING vec2 v_Run;
VARYING float v_Angle;

#ifdef VERTEX
uniform vec4 Oc_ShorelineAreaPos;
uniform float Oc_ShorelineAreaSize;

void main() {
    v_Inside = a_Uv0.xy;
    v_Metre = a_Uv1.xy;
    v_Run = a_Uv2.xy;
    v_Angle = a_Uv3.x;
    gl_Position = vec4((a_Position.xz - Oc_ShorelineAreaPos.xz) / max(Oc_ShorelineAreaSize, 1e-3) * 2.0, 0, 1);
}
#else
layout(location = 0) out vec4 o_Wave;
layout(location = 1) out vec4 o_Run;

void main() {
    // The cover fades over the outer three metres, or quarter of a small wave, so that filtering across an edge
    // shows no seam.
    vec2 fromEdge = min(v_Inside, 1.0 - v_Inside) / clamp(v_Metre * 3.0, 1e-4, 0.25);
    o_Wave = vec4(v_Inside, v_Angle, smoothstep(0.0, 1.0, min(fromEdge.x, fromEdge.y)));
    o_Run = vec4(v_Run, 0, 1);
}
#endif
