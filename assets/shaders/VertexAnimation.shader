// A matt, faceted surface whose vertices follow baked frames. docs/formats.md has the texture's layout.

#pragma default _Color 1 1 1 1
#pragma default _Texture 1 1 1 1

#include "Vertex.glsl"

#ifdef VERTEX
uniform sampler2D _AnimTexture;
uniform float _AnimGlobalTime;
uniform vec4 _AnimationData; // The clock at the clip's start and at its stop, its length, its share of the rows.
uniform float _AnimSampleOffset;
uniform vec4 _BoundMin;
uniform vec4 _BoundRange;

// Rows are mixed by hand, because float textures need not be filterable.
vec3 BakedPosition() {
    float seconds = min(_AnimGlobalTime, _AnimationData.y) - _AnimationData.x;
    float phase = fract(max(seconds, 0.0) / max(_AnimationData.z, 1e-6));
    int rows = textureSize(_AnimTexture, 0).y;
    float row = (_AnimSampleOffset + phase * _AnimationData.w) * float(rows);
    vec3 from = texelFetch(_AnimTexture, ivec2(gl_VertexID, min(int(row), rows - 1)), 0).xyz;
    vec3 to = texelFetch(_AnimTexture, ivec2(gl_VertexID, min(int(row) + 1, rows - 1)), 0).xyz;
    return _BoundMin.xyz + _BoundRange.xyz * mix(from, to, fract(row));
}
#endif

#pragma pass Forward
#include "Lighting.glsl"

VARYING vec3 v_Position;
VARYING vec3 v_Color;
VARYING vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Position = ToWorld(BakedPosition());
    v_Color = a_Color.rgb;
    v_Uv = a_Uv0.xy;
    gl_Position = ToClip(v_Position);
}
#else
uniform vec4 _Color;
uniform sampler2D _Texture;
out vec4 o_Color;

void main() {
    // The mesh's normals fit only its rest pose.
    vec3 normal = normalize(cross(dFdy(v_Position), dFdx(v_Position)));
    vec3 color = ToLinear(_Color.rgb * texture(_Texture, v_Uv).rgb * v_Color);
    o_Color = vec4(Shade(color, v_Position, normal), 1.0);
}
#endif

#pragma pass Depth
#pragma cull off

void main() {
#ifdef VERTEX
    gl_Position = ToClip(ToWorld(BakedPosition()));
#endif
}
