#pragma pass Overlay
#pragma blend alpha
#pragma cull off
#pragma depth off
#include "Vertex.glsl"

VARYING vec4 v_Color;
VARYING vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Color = a_Color;
    v_Uv = a_Uv0.xy;
    gl_Position = vec4((a_Position.xy / u_TargetSize - 0.5) * vec2(2, -2), 0.0, 1.0);
}
#else
uniform sampler2D u_Source;
out vec4 o_Color;

void main() { o_Color = v_Color * texture(u_Source, v_Uv); }
#endif
