// Edits a flow map, whose red and green are the drift along x and z around 0.5. The source is the map itself.

#pragma pass Paint
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
uniform vec4 _MousePos;
uniform vec2 _Direction;
uniform float _Size, _BrushStrength, isErase;
out vec4 o_Color;

void main() {
    vec4 old = texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0);
    // The brush's edge is where this reaches 0.75; nothing beyond it changes.
    float reach = length(v_Uv - _MousePos.xy) * _Size;
    float amount = clamp((1.0 - smoothstep(0.0, 0.75, reach)) * _BrushStrength, 0.0, 1.0);
    vec4 painted = vec4(clamp(old.rg + _Direction * (0.5 * amount), 0.0, 1.0), old.ba);
    o_Color = isErase > 0.5 ? mix(old, vec4(0.5), amount) : painted;
}
#endif

#pragma pass Resample
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
uniform float _UvScale;
out vec4 o_Color;

// The map's area grows by the scale about its centre; what was outside the old area does not flow.
void main() {
    vec2 from = (v_Uv - 0.5) * _UvScale + 0.5;
    bool isInside = all(greaterThanEqual(from, vec2(0))) && all(lessThanEqual(from, vec2(1)));
    o_Color = isInside ? texture(u_Source, from) : vec4(0.5);
}
#endif
