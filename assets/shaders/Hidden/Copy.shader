#pragma pass Copy
#pragma depth off
#include "FullScreen.glsl"

#ifdef FRAGMENT
out vec4 o_Color;

void main() { o_Color = texture(u_Source, v_Uv); }
#endif
