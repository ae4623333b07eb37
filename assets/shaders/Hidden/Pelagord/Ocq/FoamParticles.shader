// The foam of the shore's waves, lit by the sun, and shadowed by what stands in its way when asked.

#pragma queue 3000
#pragma keywords FOAM_RECEIVE_SHADOWS
#pragma pass Forward
#pragma blend alpha
#pragma cull off
#pragma depth test
#include "Water/FoamParticles.glsl"

#ifdef VERTEX
void main() { PlaceParticle(); }
#else
#include "Lighting.glsl"

out vec4 o_Color;

void main() {
    float cover = FoamBlob();
    if (cover < 0.01)
        discard;
#ifdef FOAM_RECEIVE_SHADOWS
    float sun = Sunlight(v_World, vec3(0, 1, 0));
#else
    float sun = 1.0;
#endif
    vec3 light = AmbientLight(vec3(0, 1, 0)) + u_SunColor * (0.55 * sun);
    o_Color = vec4(ToLinear(vec3(0.93, 0.95, 0.96)) * light, cover * 0.75);
}
#endif
