// The passes of the fluid simulation that draw; Hidden/Pelagord/Ocq/FluidsStep steps it. The keywords are the
// step's, set on this shader's material, which holds the step's values.

#pragma keywords CAN_USE_NEXT_LOD Oc_FLUIDS_PREBAKE_SIM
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
