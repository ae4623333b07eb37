// The heights of the tile around the origin, seen from above.

#pragma pass Heights
#pragma cull off
#pragma depth off
#include "Vertex.glsl"
#include "Water/Waves.glsl"

VARYING float v_Height;

#ifdef VERTEX
uniform float Oc_FFT_DomainScale;

void main() {
    vec3 moved = WaveDisplacement(a_Position.xz * Oc_FFT_DomainScale);
    v_Height = moved.y;
    gl_Position = vec4((a_Position.xz + moved.xz / Oc_FFT_DomainScale) * 2.0, 0.0, 1.0);
}
#else
out vec4 o_Color;

void main() { o_Color = vec4(v_Height, 0.0, 0.0, 1.0); }
#endif
