// A tile's normals, and in alpha how far its surface is squeezed together, which is where it foams.

#pragma pass Normals
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _DispTex;
uniform float Oc_FFTDomainSize;
uniform float _SizeLog;
uniform float _WindSpeed;
out vec4 o_Color;

vec3 Tangent(ivec2 axis) {
    int size = 16 << int(_SizeLog);
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 change = texelFetch(_DispTex, (texel + axis) & (size - 1), 0).xyz -
                  texelFetch(_DispTex, (texel - axis) & (size - 1), 0).xyz;
    return vec3(axis.x, 0, axis.y) + change * float(size) / (2.0 * Oc_FFTDomainSize);
}

void main() {
    vec3 normal = cross(Tangent(ivec2(0, 1)), Tangent(ivec2(1, 0)));
    float area = normal.y;
    float breaking = mix(0.7, 0.92, clamp((_WindSpeed - 3.0) / 9.0, 0.0, 1.0));
    o_Color = vec4(normalize(vec3(normal.x, max(area, 0.2), normal.z)), clamp((breaking - area) * 5.0, 0.0, 1.0));
}
#endif
