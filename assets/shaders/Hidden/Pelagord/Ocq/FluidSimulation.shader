// The passes of the fluid simulation that draw; Hidden/Pelagord/Ocq/FluidsStep steps it. This shader's material
// holds the step's values and keywords, which only the step reads: the passes here declare none, so that turning
// them on and off makes no programs of their own.

#include "FullScreen.glsl"

#pragma pass Foam
#pragma depth off

#ifdef FRAGMENT
out vec4 o_Color;

void main() { o_Color = vec4(texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0).z, 0.0, 0.0, 1.0); }
#endif

#pragma pass Save
#pragma depth off

#ifdef FRAGMENT
out vec4 o_Color;

// Half floats for the file; what they cannot hold becomes still, empty water.
void main() {
    vec4 state = texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0);
    o_Color = clamp(mix(state, vec4(0, 0, 0, 1), isnan(state)), -60000.0, 60000.0);
}
#endif
