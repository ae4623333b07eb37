// The shadows of the shore's foam: fewer and larger particles than are seen, drawn only into the sun's map.

#pragma pass Depth
#pragma cull off
#include "Water/FoamParticles.glsl"

#ifdef VERTEX
void main() { PlaceParticle(); }
#else
void main() {
    if (FoamBlob() < 0.5)
        discard;
}
#endif
