// A tile's normals with its foam in alpha: fresh on squeezed crests, and fading where it was in the last step.

#pragma pass Foam
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _Displacement;
uniform sampler2D _Bump;
uniform sampler2D _FoamTexture;
uniform float _Fade;
out vec4 o_Color;

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 surface = texelFetch(_Bump, texel, 0);
    float fresh = surface.a * smoothstep(-0.1, 0.3, texelFetch(_Displacement, texel, 0).y);
    float old = texelFetch(_FoamTexture, texel, 0).a * (1.0 - 0.08 * clamp(_Fade, 0.0, 12.5));
    o_Color = vec4(surface.xyz, max(fresh, old));
}
#endif
