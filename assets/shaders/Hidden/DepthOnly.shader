#pragma pass Depth
#pragma cull off
#include "Vertex.glsl"

void main() {
#ifdef VERTEX
    gl_Position = ToClip(ToWorld(a_Position));
#endif
}
