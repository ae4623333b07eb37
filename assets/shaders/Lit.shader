// A matt, opaque surface: the colour times the texture times the vertex colour.

#pragma default _Color 1 1 1 1
#pragma default _Texture 1 1 1 1

#pragma pass Forward
#include "Lighting.glsl"
#include "Vertex.glsl"

VARYING vec3 v_Position;
VARYING vec3 v_Normal;
VARYING vec3 v_Color;
VARYING vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Position = ToWorld(a_Position);
    v_Normal = NormalToWorld(a_Normal);
    v_Color = a_Color.rgb;
    v_Uv = a_Uv0.xy;
    gl_Position = ToClip(v_Position);
}
#else
uniform vec4 _Color;
uniform sampler2D _Texture;
out vec4 o_Color;

void main() {
    vec3 color = ToLinear(_Color.rgb * texture(_Texture, v_Uv).rgb * v_Color);
    o_Color = vec4(Shade(color, v_Position, normalize(v_Normal)), 1.0);
}
#endif
